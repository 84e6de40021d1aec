#pragma once

namespace paramorph::cli {

// A conversion touches some tens of megabytes of fresh heap, and on virtual machines each
// first touch of a 4 KiB page is expensive. On Linux with glibc the program therefore restarts
// itself once, before doing anything else, with glibc's malloc asked to back its heap with
// transparent huge pages (GLIBC_TUNABLES glibc.malloc.hugetlb=1): a third of the page faults
// and about half the time of a 20,000-record conversion. Elsewhere, under the sanitizers, when
// the user set that tunable himself, or when the restart fails, it returns and nothing changes.
void RestartWithHugePageHeap(char** argv);

}  // namespace paramorph::cli
