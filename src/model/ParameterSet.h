#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "model/CParameterKR3.h"
#include "model/CParameterKR4.h"
#include "model/RecordMemory.h"

namespace paramorph {

// Keyed, ordered collection of parameter records: load order is kept, addresses stay stable
// (conversion records and source lists point at them), lookup by the record's key().
// Records moved in with Emplace live in large blocks owned by the collection (one allocation
// for a whole loaded set when Reserve was called with its size); records handed over with
// Add keep their own allocation.
template <class T>
class KeyedCollection {
public:
    KeyedCollection() = default;
    ~KeyedCollection() { Clear(); }
    KeyedCollection(const KeyedCollection&) = delete;
    KeyedCollection& operator=(const KeyedCollection&) = delete;
    KeyedCollection(KeyedCollection&& other) noexcept
        : items_(std::move(other.items_)),
          slots_(std::move(other.slots_)),
          owned_(std::move(other.owned_)),
          blocks_(std::move(other.blocks_)),
          reserved_(other.reserved_) {
        other.Forget();
    }
    KeyedCollection& operator=(KeyedCollection&& other) noexcept {
        if (this != &other) {
            Clear();
            items_ = std::move(other.items_);
            slots_ = std::move(other.slots_);
            owned_ = std::move(other.owned_);
            blocks_ = std::move(other.blocks_);
            reserved_ = other.reserved_;
            other.Forget();
        }
        return *this;
    }

    // Adds under item->key(). False (and the item is dropped) for nullptr or a key that
    // is already present.
    bool Add(std::unique_ptr<T> item) {
        if (!item) return false;
        std::size_t slot = 0;
        std::uint32_t hash = 0;
        if (!FreeSlotFor(item->key(), slot, hash)) return false;
        items_.push_back(item.get());
        owned_.push_back(std::move(item));
        slots_[slot] = Slot{hash, static_cast<std::uint32_t>(items_.size())};
        return true;
    }

    // Moves `value` into the collection under value.key() and returns the stored record;
    // nullptr (and `value` untouched) when the key is already present.
    T* Emplace(T&& value) {
        if (Contains(value.key())) return nullptr;
        return EmplaceWith([](T&) {}, std::move(value));
    }

    // Builds a record in its place in the collection from `args`, lets `fill` complete it and
    // adds it under its key(); nullptr (and the record gone again) when the key is already
    // present. Saves the move of a record built elsewhere.
    template <class Fill, class... Args>
    T* EmplaceWith(Fill&& fill, Args&&... args) {
        if (blocks_.empty() || blocks_.back().used == blocks_.back().capacity) {
            const std::size_t wanted = reserved_ > items_.size() ? reserved_ - items_.size() : 0;
            const std::size_t last = blocks_.empty() ? 0 : blocks_.back().capacity;
            NewBlock(std::max<std::size_t>({wanted, last * 2, 64}));
        }
        Block& block = blocks_.back();
        T* made = new (block.data + block.used) T(std::forward<Args>(args)...);
        std::size_t slot = 0;
        std::uint32_t hash = 0;
        try {
            fill(*made);
            if (!FreeSlotFor(made->key(), slot, hash)) {
                made->~T();
                return nullptr;
            }
            items_.push_back(made);
        } catch (...) {
            made->~T();
            throw;
        }
        ++block.used;
        slots_[slot] = Slot{hash, static_cast<std::uint32_t>(items_.size())};
        return made;
    }

    // The record with this key, nullptr when absent.
    T* Find(std::string_view key) const {
        const std::size_t position = PositionOf(key);
        return position < items_.size() ? items_[position] : nullptr;
    }
    // The record's position in load order (as At takes it), Count() when the key is absent.
    std::size_t PositionOf(std::string_view key) const {
        if (slots_.empty()) return items_.size();
        const std::uint32_t hash = Hash(key);
        for (std::size_t slot = hash & (slots_.size() - 1); slots_[slot].position != 0;
             slot = (slot + 1) & (slots_.size() - 1)) {
            const Slot& s = slots_[slot];
            if (s.hash == hash && items_[s.position - 1]->key() == key) return s.position - 1;
        }
        return items_.size();
    }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    std::size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    // Position in load order, 0-based; no range check beyond the vector's.
    T& At(std::size_t i) const { return *items_[i]; }
    void Clear() {
        slots_.clear();
        items_.clear();
        owned_.clear();
        for (Block& block : blocks_) {
            for (std::size_t i = 0; i < block.used; ++i) block.data[i].~T();
            FreeRecordMemory(block.data, block.capacity * sizeof(T));
        }
        blocks_.clear();
        reserved_ = 0;
    }
    // Room for `n` records in all: the index is sized for them, and the next block that
    // Emplace needs takes all that are still missing.
    void Reserve(std::size_t n) {
        items_.reserve(n);
        reserved_ = std::max(reserved_, n);
        if (n * 4 > slots_.size() * 3) Grow(n);
    }

    class iterator {
    public:
        using Base = typename std::vector<T*>::const_iterator;
        using value_type = T;
        using reference = T&;
        using pointer = T*;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;
        iterator() = default;
        explicit iterator(Base b) : base_(b) {}
        T& operator*() const { return **base_; }
        T* operator->() const { return *base_; }
        iterator& operator++() {
            ++base_;
            return *this;
        }
        iterator operator++(int) {
            iterator t = *this;
            ++base_;
            return t;
        }
        friend bool operator==(const iterator& a, const iterator& b) { return a.base_ == b.base_; }

    private:
        Base base_{};
    };
    iterator begin() const { return iterator(items_.cbegin()); }
    iterator end() const { return iterator(items_.cend()); }

private:
    // The index is an open-addressing table (linear probing, at most three quarters full) of
    // positions in items_ with the hash of the key beside them: no node and no copy of the key
    // per record, and a probe that mostly stays within one cache line.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t position = 0;  // 1-based position in items_; 0 = free
    };

    // FNV-1a: keys are short decimal texts.
    static std::uint32_t Hash(std::string_view key) noexcept {
        std::uint32_t h = 2166136261u;
        for (const char c : key) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        return h ^ (h >> 15);
    }

    // Room for at least `count` keys; the table is rebuilt from the stored hashes.
    void Grow(std::size_t count) {
        std::size_t size = 16;
        while (size * 3 < count * 4) size *= 2;
        if (size <= slots_.size()) return;
        std::vector<Slot> grown(size);
        for (const Slot& s : slots_) {
            if (s.position == 0) continue;
            std::size_t slot = s.hash & (size - 1);
            while (grown[slot].position != 0) slot = (slot + 1) & (size - 1);
            grown[slot] = s;
        }
        slots_ = std::move(grown);
    }

    // A free slot for `key`, with its hash; false when the key is present.
    bool FreeSlotFor(std::string_view key, std::size_t& slot, std::uint32_t& hash) {
        if ((items_.size() + 1) * 4 > slots_.size() * 3) Grow(items_.size() + 1);
        hash = Hash(key);
        for (slot = hash & (slots_.size() - 1); slots_[slot].position != 0;
             slot = (slot + 1) & (slots_.size() - 1)) {
            const Slot& s = slots_[slot];
            if (s.hash == hash && items_[s.position - 1]->key() == key) return false;
        }
        return true;
    }

    struct Block {
        T* data = nullptr;
        std::size_t capacity = 0;
        std::size_t used = 0;
    };

    void NewBlock(std::size_t capacity) {
        blocks_.reserve(blocks_.size() + 1);
        T* data = static_cast<T*>(AllocateRecordMemory(capacity * sizeof(T)));
        blocks_.push_back(Block{data, capacity, 0});
    }

    // After a move: nothing left to destroy.
    void Forget() noexcept {
        items_.clear();
        slots_.clear();
        owned_.clear();
        blocks_.clear();
        reserved_ = 0;
    }

    std::vector<T*> items_;  // load order
    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<T>> owned_;  // records handed over with Add
    std::vector<Block> blocks_;              // records moved in with Emplace
    std::size_t reserved_ = 0;
};

using ColKR3Set = KeyedCollection<CParameterKR3>;
using ColKR4Set = KeyedCollection<CParameterKR4>;

}  // namespace paramorph
