/*
 * Formats dates and times by fixed patterns and reads numbers with a fixed decimal separator,
 * whatever the system's regional settings are. ShortDate and ShortTime hand their stored pattern
 * to FormatDateTimePattern, which walks it once from left to right and takes either a quoted text
 * or a run of equal characters at each step.
 */
#include "support/FixedLocale.h"

#include <cstdio>

namespace paramorph {

namespace {

std::string TwoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

}  // namespace

std::string FormatDateTimePattern(const std::tm& time, std::string_view pattern) {
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'') {
            const std::size_t end = pattern.find('\'', i + 1);
            // Without a closing quote the rest of the pattern counts as quoted. Two quotes side by
            // side add nothing to the output.
            const std::size_t stop = end == std::string_view::npos ? pattern.size() : end;
            out.append(pattern.substr(i + 1, stop - i - 1));
            i = stop == pattern.size() ? stop : stop + 1;
            continue;
        }
        // The run length picks the form: "dd.MM.yyyy" falls into dd, a dot, MM, a dot and yyyy.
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
                // tm_year counts from 1900, so 125 gives "2025" for yyyy and "25" for yy or a
                // single y.
                out += run >= 3 ? std::to_string(time.tm_year + 1900)
                                : TwoDigits((time.tm_year + 1900) % 100);
                break;
            case 'H':
                out += run >= 2 ? TwoDigits(time.tm_hour) : std::to_string(time.tm_hour);
                break;
            case 'h': {
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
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
    // The last argument is the other mark, '.' beside a decimal comma and ',' otherwise, so the
    // two separators never coincide.
    return ParseLocaleNumber(text, decimalSeparator_, decimalSeparator_ == ',' ? '.' : ',');
}

std::string FixedLocale::ShortDate(const std::tm& time) const {
    return FormatDateTimePattern(time, datePattern_);
}

std::string FixedLocale::ShortTime(const std::tm& time) const {
    return FormatDateTimePattern(time, timePattern_);
}

}  // namespace paramorph
