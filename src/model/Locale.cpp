#include "model/Locale.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>

namespace paramorph {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string TwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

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

std::string FormatDateTimePattern(const std::tm& time, std::string_view pattern) {
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'') {
            const std::size_t end = pattern.find('\'', i + 1);
            const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
            out.append(pattern.substr(i + 1, stop - i - 1));
            i = stop == pattern.size() ? stop : stop + 1;
            continue;
        }
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        switch (c) {
            case 'd':
                out += run >= 2 ? TwoDigits(time.tm_mday) : std::to_string(time.tm_mday);
                break;
            case 'M':
                out += run >= 2 ? TwoDigits(time.tm_mon + 1) : std::to_string(time.tm_mon + 1);
                break;
            case 'y':
                out += run >= 3 ? std::to_string(time.tm_year + 1900)
                                : TwoDigits((time.tm_year + 1900) % 100);
                break;
            case 'H':
                out += run >= 2 ? TwoDigits(time.tm_hour) : std::to_string(time.tm_hour);
                break;
            case 'h': {
                const int h12 = time.tm_hour % 12 == 0 ? 12 : time.tm_hour % 12;
                out += run >= 2 ? TwoDigits(h12) : std::to_string(h12);
                break;
            }
            case 'm':
                out += run >= 2 ? TwoDigits(time.tm_min) : std::to_string(time.tm_min);
                break;
            case 's':
                out += run >= 2 ? TwoDigits(time.tm_sec) : std::to_string(time.tm_sec);
                break;
            case 't':
                out += time.tm_hour < 12 ? (run >= 2 ? "AM" : "A") : (run >= 2 ? "PM" : "P");
                break;
            default:
                out.append(run, c);
                break;
        }
        i += run;
    }
    return out;
}

FixedLocale::FixedLocale(char decimalSeparator, std::string datePattern, std::string timePattern)
    : decimalSeparator_(decimalSeparator),
      datePattern_(std::move(datePattern)),
      timePattern_(std::move(timePattern)) {}

std::optional<double> FixedLocale::TextToDouble(std::string_view text) const {
    return ParseLocaleNumber(text, decimalSeparator_, decimalSeparator_ == ',' ? '.' : ',');
}

std::string FixedLocale::ShortDate(const std::tm& time) const {
    return FormatDateTimePattern(time, datePattern_);
}

std::string FixedLocale::ShortTime(const std::tm& time) const {
    return FormatDateTimePattern(time, timePattern_);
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
