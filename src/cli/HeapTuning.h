#pragma once

namespace paramorph::cli {

// A conversion touches some tens of megabytes of fresh heap, and on virtual machines every
// first touch of a 4 KiB page is expensive. On Linux with glibc the heap is therefore set up,
// once at the start, to grow in one large step that the kernel is advised to back with
// transparent huge pages (madvise), and large blocks come from that heap too instead of
// mappings of their own. Nothing else changes: no restart, no environment. Elsewhere, and
// under the sanitizers (which bring their own allocator), it does nothing.
void PrepareHeap();

}  // namespace paramorph::cli
