#include "model/Locale.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>

namespace paramorph {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits of a number as they are read: the value of the significant digits while it is exact in a
// double, and how many of them stand after the decimal separator.
struct DecimalMantissa {
    std::uint64_t value = 0;
    int significant = 0;  // digits after the leading zeros
    int decimals = 0;

    void Add(char digit, bool afterSeparator) {
        if (value != 0 || digit != '0') ++significant;
        if (significant <= 19) value = value * 10 + static_cast<std::uint64_t>(digit - '0');
        if (afterSeparator) ++decimals;
    }

    // The value when it is the correctly rounded result without a general conversion: up to 15
    // significant digits are an exact double, and so is a power of ten up to 1e22, so one
    // division rounds once, as from_chars does.
    std::optional<double> Exact(bool negative) const {
        static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                             1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        if (significant > 15 || decimals > 22) return std::nullopt;
        const double magnitude = static_cast<double>(value) / kPowers[decimals];
        return negative ? -magnitude : magnitude;
    }
};

// The common form "[+-]digits[<separator>digits]" (no grouping, no exponent) read at once;
// nothing for any other form and for more digits than give an exact result.
std::optional<double> PlainDecimal(std::string_view text, char decimalSeparator) {
    DecimalMantissa mantissa;
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    bool anyDigit = false;
    bool afterSeparator = false;
    for (const char c : text) {
        if (IsDigit(c)) {
            mantissa.Add(c, afterSeparator);
            anyDigit = true;
        } else if (c == decimalSeparator && decimalSeparator != '\0' && !afterSeparator) {
            afterSeparator = true;
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit) return std::nullopt;
    return mantissa.Exact(negative);
}

}  // namespace

std::optional<double> ParseLocaleNumber(std::string_view text, char decimalSeparator,
                                        char groupSeparator) {
    // Surrounding blanks are tolerated, as the platform's conversion does.
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (const auto plainDecimal = PlainDecimal(text, decimalSeparator)) return plainDecimal;

    std::string plain;  // the number rewritten in the "C" form for from_chars
    plain.reserve(text.size());
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') plain.push_back('-');
        ++i;
    }
    bool anyDigit = false;
    bool lastWasGroup = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            plain.push_back(c);
            anyDigit = true;
            lastWasGroup = false;
        } else if (groupSeparator != '\0' && c == groupSeparator && anyDigit) {
            lastWasGroup = true;  // digit grouping is ignored
        } else {
            break;
        }
    }
    if (i < text.size() && text[i] == decimalSeparator && decimalSeparator != '\0') {
        ++i;
        plain.push_back('.');
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            plain.push_back(text[i]);
            anyDigit = true;
        }
        lastWasGroup = false;
    }
    if (!anyDigit || lastWasGroup) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            exponent.push_back(text[j]);
            ++j;
        }
        const std::size_t digitsStart = j;
        for (; j < text.size() && IsDigit(text[j]); ++j) exponent.push_back(text[j]);
        if (j == digitsStart) return std::nullopt;
        plain += exponent;
        i = j;
    }
    if (i != text.size()) return std::nullopt;

    double value = 0.0;
    const auto res = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> CLocale::TextToDouble(std::string_view text) const {
    const std::lconv* conv = std::localeconv();
    const char decimal =
        conv && conv->decimal_point && conv->decimal_point[0] ? conv->decimal_point[0] : '.';
    return ParseLocaleNumber(text, decimal, decimal == ',' ? '.' : ',');
}

std::string CLocale::ShortDate(const std::tm& time) const {
    char buf[128];
    const std::size_t n = std::strftime(buf, sizeof buf, "%x", &time);
    return std::string(buf, n);
}

std::string CLocale::ShortTime(const std::tm& time) const {
    char buf[128];
    const std::size_t n = std::strftime(buf, sizeof buf, "%X", &time);
    return std::string(buf, n);
}

}  // namespace paramorph
