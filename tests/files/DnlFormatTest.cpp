/*
 * Checks the helpers that read a DNL line by character columns, counted from 1, and turn its
 * fields into numbers, texts and keys. In the tables each row holds an input and its result, where
 * std::nullopt means that the field is refused as a whole, not read in part. The input is streamed
 * after the check, so a failure names its row.
 */
#include <gtest/gtest.h>

#include "files/DnlFormat.h"

namespace paramorph {
namespace {

TEST(DnlFormat, FixedNumberMustFillItsColumns) {
    struct Case {
        std::string_view line;
        std::size_t column, width;
        std::optional<std::int32_t> expected;
    };
    // Blanks may stand before the digits but not after them: "  5" gives 5, "5  " gives nothing. A
    // sign is refused here, unlike in ReadWholeNumber.
    const Case cases[] = {
        {"0700|000|00|", 1, 4, 700},
        {" 700|000|00|", 1, 4, 700},
        {"0112|000|00|", 1, 4, 112},
        {"112|000|00|", 1, 4, std::nullopt},  // the bar is inside the field
        {"    |000|", 1, 4, std::nullopt},
        {"07a0|000|", 1, 4, std::nullopt},
        {"-700|000|", 1, 4, std::nullopt},
        {"070", 1, 4, std::nullopt},  // line too short
        {"", 1, 4, std::nullopt},
        {"0700|012|00|", 6, 3, 12},
        {"0700|  5|00|", 6, 3, 5},
        {"0700|5  |00|", 6, 3, std::nullopt},
        {"0700|00", 6, 3, std::nullopt},
        {";Date", 1, 4, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadFixedNumber(c.line, c.column, c.width), c.expected) << c.line;
    }
}

TEST(DnlFormat, WholeNumber) {
    struct Case {
        std::string_view text;
        std::optional<std::int32_t> expected;
    };
    // 99999999999 is above 2147483647, the largest 32-bit value, and gives nothing instead of a
    // wrapped number.
    const Case cases[] = {
        {"5", 5},
        {"   6", 6},
        {"+7", 7},
        {"-3", -3},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"    ", std::nullopt},
        {"5.0", std::nullopt},
        {"5x", std::nullopt},
        {"- 5", std::nullopt},
        {"99999999999", std::nullopt},
        {"-", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadWholeNumber(c.text), c.expected) << c.text;
}

TEST(DnlFormat, ColumnTextAndKey) {
    // "0003|000|00|" takes 12 columns, so the value starts at 13. A line ending inside the field
    // gives what is there.
    EXPECT_EQ(ColumnText("0003|000|00|           50.00", 13, 16), "           50.00");
    EXPECT_EQ(ColumnText("0003|000|00|  1", 13, 16), "  1");
    EXPECT_EQ(ColumnText("0003|000|00|", 13, 16), "");
    EXPECT_EQ(ColumnText("0003", 13, 16), "");
    EXPECT_EQ(ParameterKey(700, 0), "700.0");
    EXPECT_EQ(ParameterKey(2000, 3), "2000.3");
}

TEST(DnlFormat, VersionTextIsThreeDigits) {
    EXPECT_TRUE(IsVersionText("104"));
    EXPECT_TRUE(IsVersionText("000"));
    EXPECT_FALSE(IsVersionText("10"));
    EXPECT_FALSE(IsVersionText("1044"));
    EXPECT_FALSE(IsVersionText("1.4"));
    EXPECT_FALSE(IsVersionText("../"));
    EXPECT_FALSE(IsVersionText(""));
}

}  // namespace
}  // namespace paramorph
