#include "model/RecordMemory.h"

#include <atomic>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace paramorph {

namespace {

#if defined(__linux__)
// From this size on a block gets its own mapping with the huge-page advice.
constexpr std::size_t kOwnMapping = std::size_t{2} << 20;
#endif

std::atomic<std::size_t> inUse{0};

}  // namespace

std::size_t RecordMemoryInUse() noexcept { return inUse.load(std::memory_order_relaxed); }

void* AllocateRecordMemory(std::size_t bytes) {
#if defined(__linux__)
    if (bytes >= kOwnMapping) {
        void* memory =
            mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) throw std::bad_alloc();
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
#if !defined(__linux__)
    (void)bytes;  // every block came from operator new
#else
    if (bytes >= kOwnMapping) {
        inUse.fetch_sub(bytes, std::memory_order_relaxed);
        munmap(memory, bytes);
        return;
    }
#endif
    ::operator delete(memory);
}

}  // namespace paramorph
