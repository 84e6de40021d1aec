#include "model/RecordMemory.h"

#include <atomic>
#include <cstdint>
#include <new>

#include "model/AddressSanitizer.h"

// Blocks of their own mappings on Linux; not under the address sanitizer, which checks only
// blocks of the heap and whose leak check does not look for pointers in other mappings (the
// texts of records in such a block would be reported as leaked).
#if defined(__linux__) && !defined(PARAMORPH_ADDRESS_SANITIZER)
#define PARAMORPH_OWN_MAPPINGS 1
#include <sys/mman.h>
#endif

namespace paramorph {

namespace {

#if defined(PARAMORPH_OWN_MAPPINGS)
// From this size on a block gets its own mapping with the huge-page advice.
constexpr std::size_t kOwnMapping = std::size_t{2} << 20;
#endif

std::atomic<std::size_t> inUse{0};
std::atomic<bool> fromHeap{false};

}  // namespace

std::size_t RecordMemoryInUse() noexcept { return inUse.load(std::memory_order_relaxed); }

void TakeRecordMemoryFromTheHeap() noexcept { fromHeap.store(true, std::memory_order_relaxed); }

void* AllocateRecordMemory(std::size_t bytes) {
#if defined(PARAMORPH_OWN_MAPPINGS)
    if (bytes >= kOwnMapping && !fromHeap.load(std::memory_order_relaxed)) {
        // A huge page covers an aligned 2 MiB only: the mapping starts on such a boundary (the
        // extra room asked for is given back), else its first and last pieces would be
        // faulted in 4 KiB at a time.
        const std::size_t room = bytes + kOwnMapping;
        void* mapped =
            mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) throw std::bad_alloc();
        const auto start = reinterpret_cast<std::uintptr_t>(mapped);
        const std::uintptr_t aligned =
            (start + kOwnMapping - 1) & ~(std::uintptr_t{kOwnMapping} - 1);
        if (aligned > start) munmap(mapped, aligned - start);
        const std::uintptr_t end = aligned + bytes;
        const std::uintptr_t mappedEnd = start + room;
        if (mappedEnd > end) munmap(reinterpret_cast<void*>(end), mappedEnd - end);
        void* memory = reinterpret_cast<void*>(aligned);
        // Only advice: without huge pages the mapping works as it is.
        madvise(memory, bytes, MADV_HUGEPAGE);
        inUse.fetch_add(bytes, std::memory_order_relaxed);
        return memory;
    }
#endif
    return ::operator new(bytes);
}

void FreeRecordMemory(void* memory, std::size_t bytes) noexcept {
    if (memory == nullptr) return;
#if !defined(PARAMORPH_OWN_MAPPINGS)
    (void)bytes;  // every block came from operator new
#else
    if (bytes >= kOwnMapping && !fromHeap.load(std::memory_order_relaxed)) {
        inUse.fetch_sub(bytes, std::memory_order_relaxed);
        munmap(memory, bytes);
        return;
    }
#endif
    ::operator delete(memory);
}

}  // namespace paramorph
