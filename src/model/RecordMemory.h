#pragma once

#include <cstddef>

namespace paramorph {

// Memory for blocks of parameter records. A conversion fills tens of megabytes of records at
// once, and every first touch of a 4 KiB page is a page fault; large blocks are therefore
// asked to be backed by transparent huge pages where the system offers them (Linux), which
// turns thousands of faults into a few. Smaller blocks, and other systems, take the ordinary
// heap. The memory is suitably aligned for any record type.
void* AllocateRecordMemory(std::size_t bytes);
void FreeRecordMemory(void* memory, std::size_t bytes) noexcept;

// For a program whose heap grows in large steps advised for huge pages (the command line sets
// it up so at its start): blocks of every size then come from the heap, where memory that
// earlier steps freed is used again and no block needs mappings of its own. Call it before any
// record memory is allocated; it cannot be undone.
void TakeRecordMemoryFromTheHeap() noexcept;

// Bytes of record memory held now in mappings of their own (for measurements: the C library's
// heap statistics do not count them; smaller blocks are part of those).
std::size_t RecordMemoryInUse() noexcept;

}  // namespace paramorph
