#include "description/DefaultFile.h"

#include <charconv>

#include "description/CodePage1252.h"
#include "model/ValueFormat.h"

namespace paramorph {
namespace {

std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
    if (line.size() < first) return {};
    return line.substr(first - 1, last - first + 1);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool ParseIntegerText(std::string_view text, int& value) {
    // Most fields are plain digits that fit: read them at once.
    if (!text.empty() && text.size() <= 9) {
        int digitsValue = 0;
        bool plain = true;
        for (const char c : text) {
            if (c < '0' || c > '9') {
                plain = false;
                break;
            }
            digitsValue = digitsValue * 10 + (c - '0');
        }
        if (plain) {
            value = digitsValue;
            return true;
        }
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
    if (error != std::errc() || end != digits.data() + digits.size() || magnitude < 0) return false;
    const long long signedValue = negative ? -magnitude : magnitude;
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
    if (!ParseIntegerText(Columns(line, 1, 4), out.number)) {
        return DefaultLineStatus::NumberNotNumeric;
    }
    if (!ParseIntegerText(Columns(line, 6, 8), out.index))
        return DefaultLineStatus::IndexNotNumeric;
    Cp1252ToUtf8(TrimSpaces(Columns(line, 13, 28)), out.defaultText);
    return DefaultLineStatus::Ok;
}

}  // namespace paramorph
