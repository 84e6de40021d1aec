/*
 * Reads the fixed-column lines of default files and the integers in them. ParseDefaultLine sorts
 * out blank lines, takes the common all-digit layout directly and sends other lines through
 * ParseIntegerText, which tolerates surrounding blanks and a sign. Both routes cut the default
 * text from the same columns and decode it to UTF-8.
 */
#include "description/DefaultFile.h"

#include <charconv>

#include "description/CodePage1252.h"
#include "model/ValueFormat.h"

namespace paramorph {
namespace {

// Both bounds are 1-based and inclusive, and substr clips at the line end: for columns 13 to 28, a
// 20-byte line yields its last 8 bytes.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
    if (line.size() < first) return {};
    return line.substr(first - 1, last - first + 1);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool AllDigits(std::string_view text) {
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

// The value of a few decimal digits (checked by AllDigits).
int DigitsValue(std::string_view digits) {
    int value = 0;
    for (const char c : digits) value = value * 10 + (c - '0');
    return value;
}

}  // namespace

bool ParseIntegerText(std::string_view text, int& value) {
    // Most fields are plain digits that fit: read them at once.
    if (!text.empty() && text.size() <= 9 && AllDigits(text)) {
        // Nine digits reach at most 999999999, so the int cannot overflow.
        value = DigitsValue(text);
        return true;
    }
    std::size_t first = 0;
    while (first < text.size() && IsBlank(text[first])) ++first;
    std::size_t last = text.size();
    while (last > first && IsBlank(text[last - 1])) --last;
    std::string_view digits = text.substr(first, last - first);
    bool negative = false;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return false;
    long long magnitude = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // from_chars accepts a minus of its own, so "+-5" arrives here as -5 and is refused by the
    // sign test.
    if (error != std::errc() || end != digits.data() + digits.size() || magnitude < 0) return false;
    const long long signedValue = negative ? -magnitude : magnitude;
    // The check runs in long long, so -2147483648 passes although its magnitude exceeds an int.
    if (signedValue < -2147483648LL || signedValue > 2147483647LL) return false;
    value = static_cast<int>(signedValue);
    return true;
}

DefaultLineStatus ParseDefaultLine(std::string_view line, DefaultLine& out) {
    bool blank = true;
    for (const char c : line) {
        if (!IsBlank(c)) {
            blank = false;
            break;
        }
    }
    if (blank) return DefaultLineStatus::Blank;
    // The usual line: four digits, a blank, three digits.
    if (line.size() >= 8 && AllDigits(line.substr(0, 4)) && AllDigits(line.substr(5, 3))) {
        out.number = DigitsValue(line.substr(0, 4));
        out.index = DigitsValue(line.substr(5, 3));
        Cp1252ToUtf8(TrimSpaces(Columns(line, 13, 28)), out.defaultText);
        return DefaultLineStatus::Ok;
    }
    if (!ParseIntegerText(Columns(line, 1, 4), out.number)) {
        return DefaultLineStatus::NumberNotNumeric;
    }
    // A bad index still leaves the number just parsed in out; the default text is then untouched.
    if (!ParseIntegerText(Columns(line, 6, 8), out.index))
        return DefaultLineStatus::IndexNotNumeric;
    Cp1252ToUtf8(TrimSpaces(Columns(line, 13, 28)), out.defaultText);
    return DefaultLineStatus::Ok;
}

}  // namespace paramorph
