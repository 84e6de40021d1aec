#include <iostream>

#include "DescriptionSource.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// clang-format off
#include <shellapi.h>
// clang-format on

#include <filesystem>
#include <string>
#include <vector>

#include "model/Utf8Path.h"

// File names in the arguments are taken from the wide command line as UTF-8: argv holds them
// in the ANSI code page.
int main() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 0; wide != nullptr && i < count; ++i)
        args.push_back(paramorph::PathText(std::filesystem::path(wide[i])));
    if (wide != nullptr) LocalFree(wide);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return paramorph::descgen::RunDescgen(static_cast<int>(args.size()), argv.data(), std::cerr);
}
#else
int main(int argc, char** argv) { return paramorph::descgen::RunDescgen(argc, argv, std::cerr); }
#endif
