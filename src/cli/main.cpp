// paramorph-cli: batch conversion of KORVEL 3 parameter files without a window.

#include <clocale>
#include <iostream>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "cli/HeapTuning.h"

int main(int argc, char** argv) {
    paramorph::cli::RestartWithHugePageHeap(argv);
    // Dates, times and the decimal separator follow the user's locale, as in the desktop
    // program.
    std::setlocale(LC_ALL, "");
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return paramorph::cli::RunCli(args, std::cout, std::cerr);
}
