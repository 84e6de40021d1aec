/*
 * Cuts fields out of DNL lines by column and turns them into numbers and drive lines. The
 * functions keep no state, and the readers answer unusable input with an empty view or nullopt.
 * Returned views point into the caller's line and live no longer than its characters.
 */
#include "files/DnlFormat.h"

#include <charconv>

#include "model/DriveLine.h"
#include "model/RecordKey.h"

namespace paramorph {
namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string_view ColumnText(std::string_view line, std::size_t column, std::size_t width) {
    // Keeps the start inside the line, since substr throws for a start past the end; a width that
    // runs over is just shortened.
    if (column == 0 || line.size() < column) return {};
    return line.substr(column - 1, width);
}

std::optional<std::int32_t> ReadFixedNumber(std::string_view line, std::size_t column,
                                            std::size_t width) {
    // The whole field must be there: the index field (column 6, width 3) needs at least 8
    // characters.
    if (column == 0 || line.size() < column - 1 + width) return std::nullopt;
    std::string_view field = line.substr(column - 1, width);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    if (field.empty()) return std::nullopt;
    std::int32_t value = 0;
    for (const char c : field) {
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');  // at most four digits: no overflow
    }
    return value;
}

std::string_view TextAfterValueField(std::string_view line) {
    // 13 - 1 + 16 = 28, so a line of exactly 28 characters has no text after the field.
    constexpr std::size_t fieldEnd = kDnlValueColumn - 1 + kDnlValueWidth;
    return line.size() > fieldEnd ? line.substr(fieldEnd) : std::string_view{};
}

std::optional<std::int32_t> ReadWholeNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // from_chars accepts a minus but no plus.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    const bool negative = text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    if (digits.empty()) return std::nullopt;
    for (const char c : digits) {
        if (!IsDigit(c)) return std::nullopt;
    }
    std::int32_t value = 0;
    // The minus is parsed with the digits, so -2147483648 fits while 2147483648 is out of range
    // and gives nullopt.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string ParameterKey(std::int32_t number, std::int32_t index) {
    return RecordKey(number, index);
}

int DriveLineOfDriveType(std::int32_t driveType) {
    if (driveType == kDriveTypeStandard) return DriveLineStandard;
    if (driveType == kDriveTypeVector) return DriveLineVector;
    return DriveLineNone;
}

bool IsVersionText(std::string_view text) {
    return text.size() == 3 && IsDigit(text[0]) && IsDigit(text[1]) && IsDigit(text[2]);
}

}  // namespace paramorph
