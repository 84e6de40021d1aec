#pragma once

#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/CParameterKR3.h"
#include "model/CParameterKR4.h"

namespace paramorph {

// Keyed, ordered collection of parameter records: load order is kept, records are owned
// by unique_ptr so their addresses stay stable (conversion records and source lists point
// at them), lookup by the record's key().
template <class T>
class KeyedCollection {
public:
    KeyedCollection() = default;
    KeyedCollection(const KeyedCollection&) = delete;
    KeyedCollection& operator=(const KeyedCollection&) = delete;
    KeyedCollection(KeyedCollection&&) noexcept = default;
    KeyedCollection& operator=(KeyedCollection&&) noexcept = default;

    // Adds under item->key(). False (and the item is dropped) for nullptr or a key that
    // is already present.
    bool Add(std::unique_ptr<T> item) {
        if (!item) return false;
        auto [it, inserted] = index_.try_emplace(item->key(), item.get());
        if (!inserted) return false;
        items_.push_back(std::move(item));
        return true;
    }

    // The record with this key, nullptr when absent.
    T* Find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : it->second;
    }
    bool Contains(std::string_view key) const { return index_.find(key) != index_.end(); }

    std::size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    // Position in load order, 0-based; no range check beyond the vector's.
    T& At(std::size_t i) const { return *items_[i]; }
    void Clear() {
        index_.clear();
        items_.clear();
    }
    void Reserve(std::size_t n) {
        items_.reserve(n);
        index_.reserve(n);
    }

    class iterator {
    public:
        using Base = typename std::vector<std::unique_ptr<T>>::const_iterator;
        using value_type = T;
        using reference = T&;
        using pointer = T*;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;
        iterator() = default;
        explicit iterator(Base b) : base_(b) {}
        T& operator*() const { return **base_; }
        T* operator->() const { return base_->get(); }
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
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::vector<std::unique_ptr<T>> items_;
    std::unordered_map<std::string, T*, KeyHash, std::equal_to<>> index_;
};

using ColKR3Set = KeyedCollection<CParameterKR3>;
using ColKR4Set = KeyedCollection<CParameterKR4>;

}  // namespace paramorph
