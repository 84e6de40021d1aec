#include "cli/HeapTuning.h"

#include <cstdint>
#include <cstdlib>

#include "model/AddressSanitizer.h"
#include "model/RecordMemory.h"

#if defined(__linux__) && defined(__GLIBC__) && !defined(PARAMORPH_ADDRESS_SANITIZER)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define PARAMORPH_HEAP_TUNING 1
#endif

namespace paramorph::cli {

#ifdef PARAMORPH_HEAP_TUNING

void PrepareHeap() {
    constexpr std::size_t kStep = std::size_t{64} << 20;  // the heap grows by this much at once
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    // Blocks up to the step's size come from the heap, not from mappings of their own.
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(kStep / 2)) == 0) return;
    if (mallopt(M_TOP_PAD, static_cast<int>(kStep)) == 0) return;
    if (mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kStep)) == 0) return;
    // An allocation larger than what the heap holds before main makes it grow by the step; the
    // advice covers the whole of that.
    void* probe = std::malloc(std::size_t{1} << 20);
    if (probe == nullptr) return;
    const auto start = (reinterpret_cast<std::uintptr_t>(probe) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0)) & ~(kHugePage - 1);
    if (end > start && madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) == 0) {
        // Records share the heap: pages freed by the loading steps are used again.
        TakeRecordMemoryFromTheHeap();
    }
    std::free(probe);
}

#else

void PrepareHeap() {}

#endif

}  // namespace paramorph::cli
