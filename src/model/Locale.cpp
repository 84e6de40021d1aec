#include "model/Locale.h"

#include <charconv>
#include <clocale>
#include <cmath>

namespace paramorph {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> ParseLocaleNumber(std::string_view text, char decimalSeparator,
                                        char groupSeparator) {
    // Surrounding blanks are tolerated, as the platform's conversion does.
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);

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
