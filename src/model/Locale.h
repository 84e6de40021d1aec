#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace paramorph {

// The locale-dependent services the core needs: number text to double as the platform
// converts it, and the regional short date and short time texts.
class Locale {
public:
    virtual ~Locale() = default;

    // Converts text to a number the way the platform's locale-dependent conversion does:
    // optional sign, digits, the locale's decimal separator, optional exponent; the other
    // one of "," and "." is taken as digit grouping in the integer part and ignored
    // (so "5,3" reads 53 where the full stop is the decimal separator).
    // nullopt when the text is not a number.
    virtual std::optional<double> TextToDouble(std::string_view text) const = 0;

    // Regional short date / short time of the given broken-down time.
    virtual std::string ShortDate(const std::tm& time) const = 0;
    virtual std::string ShortTime(const std::tm& time) const = 0;
};

// The C library's current locale (decimal point from localeconv, %x and %X).
class CLocale : public Locale {
public:
    std::optional<double> TextToDouble(std::string_view text) const override;
    std::string ShortDate(const std::tm& time) const override;
    std::string ShortTime(const std::tm& time) const override;
};

// Shared number grammar of the locales: [sign] digits-with-grouping [sep digits] [e[sign]digits].
// Grouping characters are accepted only in the integer part. nullopt when not a number.
std::optional<double> ParseLocaleNumber(std::string_view text, char decimalSeparator,
                                        char groupSeparator);

}  // namespace paramorph
