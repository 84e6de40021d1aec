// paramorph-cli: batch conversion of KORVEL 3 parameter files without a window.

#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "cli/HeapTuning.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdlib>

#include "model/Utf8Path.h"
#include "model/WindowsHeaders.h"
// clang-format off
#include <shellapi.h>  // after windows.h
// clang-format on

namespace {

// The arguments as UTF-8, from the wide command line: argv holds them in the ANSI code page,
// which cannot carry every file name.
std::vector<std::string> WideArguments() {
    std::vector<std::string> args;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return args;
    for (int i = 1; i < count; ++i) {
        args.push_back(paramorph::PathText(std::filesystem::path(wide[i])));
    }
    LocalFree(wide);
    return args;
}

UINT consoleCodePage = 0;

void RestoreConsoleCodePage() {
    if (consoleCodePage != 0) SetConsoleOutputCP(consoleCodePage);
}

}  // namespace
#endif

int main(int argc, char** argv) {
    paramorph::cli::PrepareHeap();
    // Dates, times and the decimal separator follow the user's locale, as in the desktop
    // program.
#ifdef _WIN32
    // Windows' C library takes the regional settings for ""; LC_ALL, when set, names the
    // locale as it does elsewhere, so that LC_ALL=C (or C.UTF-8) gives the same output on
    // every system.
    const std::string named = std::getenv("LC_ALL") != nullptr ? std::getenv("LC_ALL") : "";
    if (named == "C" || named == "POSIX" || named.rfind("C.", 0) == 0) {
        std::setlocale(LC_ALL, "C");
    } else if (named.empty() || std::setlocale(LC_ALL, named.c_str()) == nullptr) {
        std::setlocale(LC_ALL, "");
    }
#else
    std::setlocale(LC_ALL, "");
#endif
#ifdef _WIN32
    (void)argc;
    (void)argv;  // the arguments come as UTF-16 from the command line itself
    // Help and messages are UTF-8 text: the console shows them in that code page for as long
    // as the program runs. Output is written as it is, without LF turned into CR LF, so that
    // it has the same bytes as elsewhere.
    consoleCodePage = GetConsoleOutputCP();
    if (consoleCodePage != 0 && SetConsoleOutputCP(CP_UTF8)) std::atexit(RestoreConsoleCodePage);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const std::vector<std::string> args = WideArguments();
#else
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
    return paramorph::cli::RunCli(args, std::cout, std::cerr, paramorph::cli::AfterRun::Exit);
}
