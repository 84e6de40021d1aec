#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace paramorph::testing {

// A DNL parameter line: number and index zero-padded, "|00|", value right-aligned to
// column 28.
inline std::string ParameterLine(int number, int index, std::string_view value) {
    char start[32];
    std::snprintf(start, sizeof start, "%04d|%03d|00|", number, index);
    std::string line = start;
    if (value.size() < 16) line.append(16 - value.size(), ' ');
    line += value;
    return line;
}

// Lines joined with CR LF, each line ended.
inline std::string Lines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    return bytes;
}

// A complete generation-3 header (family at column 16, version at columns 18 to 21).
inline std::vector<std::string> Korvel3Header(std::string_view version = "10.4") {
    return {
        ";Date:\t01.02.2003\tTime:\t10:11:12",
        ";Device identification: no",
        ";Drive: Pump 1",
        ";Device type:  KORVEL 3 Standard",
        std::string(";Device version: ") + std::string(version),
        ";Comment six",
        ";Comment seven",
    };
}

}  // namespace paramorph::testing
