#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "model/Locale.h"

namespace paramorph {

// A locale pinned to a decimal separator and date/time patterns (the tests, benchmarks and fuzz
// targets). Patterns: d dd M MM yy yyyy H HH h hh m mm s ss tt (AM/PM); any other character is
// copied; text in single quotes is copied literally.
class FixedLocale : public Locale {
public:
    explicit FixedLocale(char decimalSeparator = '.', std::string datePattern = "dd.MM.yyyy",
                         std::string timePattern = "HH:mm:ss");

    char DecimalSeparatorChar() const { return decimalSeparator_; }

    std::optional<double> TextToDouble(std::string_view text) const override;
    std::string ShortDate(const std::tm& time) const override;
    std::string ShortTime(const std::tm& time) const override;

private:
    char decimalSeparator_;
    std::string datePattern_;
    std::string timePattern_;
};

// Formats a date/time with a pattern as FixedLocale describes.
std::string FormatDateTimePattern(const std::tm& time, std::string_view pattern);

}  // namespace paramorph
