#include "cli/HeapTuning.h"

#include <cstdlib>
#include <cstring>
#include <string>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace paramorph::cli {

#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)

void RestartWithHugePageHeap(char** argv) {
    static const char kTunable[] = "glibc.malloc.hugetlb";
    const char* old = std::getenv("GLIBC_TUNABLES");
    // Already restarted (or set by the user): keep it as it is. This also rules out a loop.
    if (old != nullptr && std::strstr(old, kTunable) != nullptr) return;
    if (argv == nullptr || argv[0] == nullptr) return;

    const std::string previous = old != nullptr ? old : "";
    const std::string tunables =
        (previous.empty() ? std::string() : previous + ":") + kTunable + "=1";
    if (setenv("GLIBC_TUNABLES", tunables.c_str(), 1) != 0) return;
    execv("/proc/self/exe", argv);
    // The restart failed: carry on in this process with the environment as it was.
    if (old != nullptr) {
        setenv("GLIBC_TUNABLES", previous.c_str(), 1);
    } else {
        unsetenv("GLIBC_TUNABLES");
    }
}

#else

void RestartWithHugePageHeap(char**) {}

#endif

}  // namespace paramorph::cli
