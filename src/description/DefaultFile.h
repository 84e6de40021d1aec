#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace paramorph {

// The platform's integer conversion as the default and DNL files need it: optional spaces (and
// tabs), an optional sign, decimal digits, optional spaces. False for anything else, also for the
// empty text and for a number outside 32 bits.
bool ParseIntegerText(std::string_view text, int& value);

// One line of a default file (.set), columns counted from 1 on the bytes of the line:
// 1 to 4 parameter number, 6 to 8 index, 13 to 28 default text (trimmed, decoded from
// Windows-1252). A line shorter than 28 characters gives a shorter default text.
struct DefaultLine {
    int lineNumber = 0;  // 1-based line of the file
    int number = 0;
    int index = 0;
    std::string defaultText;
};

enum class DefaultLineStatus {
    Ok,
    Blank,             // nothing but spaces: skipped by the loaders
    NumberNotNumeric,  // columns 1 to 4
    IndexNotNumeric,   // columns 6 to 8
};

DefaultLineStatus ParseDefaultLine(std::string_view line, DefaultLine& out);

}  // namespace paramorph
