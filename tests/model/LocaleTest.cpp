/*
 * Checks how numbers are read, and dates and times written, under a locale with a chosen decimal
 * separator. FixedLocale carries a set separator and patterns, so its expectations do not depend
 * on the settings of the machine. ParseLocaleNumber is compared bit by bit with std::from_chars on
 * random decimals. DetectDecimalSeparator runs against fixed locales and against the C library's
 * locale, and that last case changes the process-wide numeric locale and puts it back afterwards.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>
#include <random>
#include <string>

#include "ModelTestSupport.h"
#include "model/Locale.h"
#include "model/ValueFormat.h"
#include "support/FixedLocale.h"

namespace paramorph {
namespace {

struct LocaleNumberCase {
    char separator;
    const char* text;
    // nullopt means the text has to be refused as a whole, as for "1.2.3" or "1e", which is not
    // the same as reading 0.
    std::optional<double> value;
};

TEST(FixedLocale, NumberConversionLikeThePlatform) {
    const LocaleNumberCase cases[] = {
        {'.', "5,3", 53.0},  // the comma is digit grouping where the full stop separates decimals
        {',', "5,3", 5.3},
        {',', "5.3", 53.0},
        {'.', "1,234.5", 1234.5},
        {'.', "-2.5", -2.5},
        {'.', "+2", 2.0},
        {'.', " 7 ", 7.0},
        {'.', "1e3", 1000.0},
        {',', "1,5E-1", 0.15},
        {'.', "", std::nullopt},
        {'.', "abc", std::nullopt},
        {'.', ",5", std::nullopt},
        {'.', "5,", std::nullopt},
        {'.', "1.2.3", std::nullopt},
        {'.', "1e", std::nullopt},
        {'.', "1e999", std::nullopt},
        {'.', "nan", std::nullopt},
    };
    for (const auto& c : cases) {
        const FixedLocale locale(c.separator);
        EXPECT_EQ(locale.TextToDouble(c.text), c.value)
            << "sep " << c.separator << " text " << c.text;
    }
}

// Plain decimals are read without the general conversion when that gives the same double: the
// result must be the correctly rounded one in every case, short or long, with either separator.
TEST(ParseLocaleNumber, PlainDecimalsAreReadExactlyAsTheGeneralConversion) {
    // The fixed seed repeats the same texts on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> length(1, 24);
    for (int round = 0; round < 200000; ++round) {
        std::string digits;
        const int count = length(random);
        for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + digit(random));
        // The point may stand before the first digit, after the last or anywhere between: "123"
        // can become ".123", "1.23", "12.3" or "123.".
        const auto point = static_cast<std::size_t>(random() % (digits.size() + 1));
        const bool negative = random() % 4 == 0;
        const std::string c =
            (negative ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point);
        double expected = 0;
        // from_chars reads a full stop whatever the C locale is, so it runs on the text before the
        // point is swapped for a comma.
        const auto [end, error] = std::from_chars(c.data(), c.data() + c.size(), expected);
        ASSERT_EQ(error, std::errc()) << c;
        ASSERT_EQ(end, c.data() + c.size()) << c;
        std::string comma = c;
        comma[comma.find('.')] = ',';
        for (const auto& [text, separator] : {std::pair{c, '.'}, std::pair{comma, ','}}) {
            const auto read = ParseLocaleNumber(text, separator, '\0');
            ASSERT_TRUE(read.has_value()) << text;
            // Comparing the bits also tells -0.0 from 0.0, which == would treat as equal; a text
            // such as "-0." has to keep its sign.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(expected))
                << text;
        }
    }
}

TEST(DetectDecimalSeparator, FollowsTheLocale) {
    EXPECT_EQ(DetectDecimalSeparator(FixedLocale(',')), ',');
    EXPECT_EQ(DetectDecimalSeparator(FixedLocale('.')), '.');
}

TEST(DetectDecimalSeparator, CLibraryLocale) {
    // The "C" locale uses the full stop: "5,3" reads as 53 there.
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the returned text, so it is copied before the locale is
    // changed.
    const std::string saved = current ? current : "C";
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(DetectDecimalSeparator(CLocale()), '.');
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FixedLocale, DateAndTimePatterns) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 stand for March 2024.
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;  // March
    t.tm_mday = 7;
    t.tm_hour = 15;
    t.tm_min = 4;
    t.tm_sec = 9;
    const FixedLocale german(',', "dd.MM.yyyy", "HH:mm:ss");
    EXPECT_EQ(german.ShortDate(t), "07.03.2024");
    EXPECT_EQ(german.ShortTime(t), "15:04:09");
    // Single letters give no leading zero, and h counts in twelve hours: 15:04 becomes "3:04 PM".
    const FixedLocale us('.', "M/d/yy", "h:mm tt");
    EXPECT_EQ(us.ShortDate(t), "3/7/24");
    EXPECT_EQ(us.ShortTime(t), "3:04 PM");
    // The y between the quotes is copied as it stands and not taken as a year field.
    EXPECT_EQ(FormatDateTimePattern(t, "yyyy'y'MM"), "2024y03");
}

}  // namespace
}  // namespace paramorph
