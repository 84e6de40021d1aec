/*
 * Checks the way of a parameter value to its text and back, steered by a numeric format code.
 * FormatValue writes the text, ParseValueSource and ParseValueTarget read it with a given decimal
 * separator, and CompareWithLimits places a value against its bounds. Target parsing also delivers
 * a normalised text, which has to agree with what FormatValue makes of the parsed value. The rest
 * covers the bit helpers behind the bit texts and link words, parameter references, the mapping
 * between codes and decimals, and trimming.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "ModelTestSupport.h"
#include "model/CParameterKR4.h"
#include "model/Locale.h"
#include "model/ValueFormat.h"

namespace paramorph {
namespace {

// ---------------------------------------------------------------- FormatValue

struct FormatCase {
    // Code 1 is the plain number, codes 2 to 6 have one to five decimals, 7 is a text and 8 a bit
    // text.
    int dataType;
    ParValue value;
    const char* text;
    // False where the value does not fit the code: infinity under a decimal code, a number under
    // code 7, or 1e12 under code 8.
    bool ok;
};

TEST(FormatValue, ByFormatCode) {
    // Some expectations rest on how doubles are stored. 2.675 is held as about 2.6749999999999998,
    // so rounding the stored value would give 2.67; rounding its shortest text gives 2.68. 7.0 /
    // 50 * 100 comes out slightly above 14, and 15 significant digits drop that excess. With 9.96
    // and one decimal, the 6 rounds up and carries through both nines to 10.0.
    const FormatCase cases[] = {
        // empty value: empty text, success under every code
        {1, ParValue(), "", true},
        {3, ParValue(), "", true},
        {7, ParValue(), "", true},
        {8, ParValue(), "", true},
        // code 1: integers plainly, floats shortest and exact, no exponent
        {1, ParValue::Int16(-32768), "-32768", true},
        {1, ParValue::Int32(2147483647), "2147483647", true},
        {1, ParValue::Float64(2.5), "2.5", true},
        {1, ParValue::Float64(0.1), "0.1", true},
        {1, ParValue::Float32(0.1f), "0.1", true},
        {1, ParValue::Float64(1e15), "1000000000000000", true},
        // At most 15 significant digits, as the standard number-to-text conversion gives them.
        {1, ParValue::Float64(7.0 / 50 * 100), "14", true},
        {1, ParValue::Float64(0.1 + 0.2), "0.3", true},
        {1, ParValue::Float64(1.0 / 3), "0.333333333333333", true},
        {1, ParValue::Float64(-2.0 / 3), "-0.666666666666667", true},
        {1, ParValue::Float64(123456789012345678.0), "123456789012346000", true},
        {1, ParValue::Float64(0.000123456789012345678), "0.000123456789012346", true},
        {1, ParValue::Float64(9.9999999999999999e22), "100000000000000000000000", true},
        {1, ParValue::Float64(1e300), "1e+300", true},
        {1, ParValue::Float64(-1.5e-300), "-1.5e-300", true},
        {1, ParValue::Float32(16777217.0f), "16777216", true},  // a float keeps its own digits
        {1, ParValue::Float64(-0.0), "0", true},
        {1, ParValue::Text(" 12 "), "12", true},
        {1, ParValue::Text(" Setting on KR4 not possible "), "Setting on KR4 not possible",
         true},  // messages show as themselves
        // decimal codes: pattern 0.0 .. 0.00000, rounded
        {4, ParValue::Int32(7), "7.000", true},
        {3, ParValue::Float64(3.14159), "3.14", true},
        {2, ParValue::Float64(0.05), "0.1", true},
        {3, ParValue::Float64(2.675), "2.68",
         true},  // rounds the value as written, not its binary neighbour
        {3, ParValue::Float64(-2.675), "-2.68", true},  // half away from zero
        {3, ParValue::Float64(-0.001), "0.00", true},   // no negative zero
        {2, ParValue::Float64(9.96), "10.0", true},     // carry into a new digit
        {6, ParValue::Float64(0.000004), "0.00000", true},
        {6, ParValue::Float64(0.000005), "0.00001", true},
        {2, ParValue::Float64(1234567.89), "1234567.9", true},
        {3, ParValue::Float32(1.005f), "1.01", true},  // the float's own shortest text 1.005
        {2, ParValue::Int16(-5), "-5.0", true},
        {3, ParValue::Text("1.5"), "1.50", true},
        {3, ParValue::Text("x"), "x", true},
        {3, ParValue::Float64(std::numeric_limits<double>::infinity()), "", false},
        // our decimal codes for 0, 6 and 7 decimals
        {FormatDecimal0, ParValue::Float64(1234.5), "1235", true},
        {FormatDecimal0, ParValue::Float64(0.4), "0", true},
        {FormatDecimal6, ParValue::Float64(0.1234565), "0.123457", true},
        {FormatDecimal7, ParValue::Float64(1.0), "1.0000000", true},
        // code 7: texts only
        {7, ParValue::Text(" 722:0 "), "722:0", true},
        {7, ParValue::Int32(5), "", false},
        // code 8: bit texts
        {8, ParValue::Int32(5), "0000000000000101", true},
        {8, ParValue::Int32(-1), "1111111111111111", true},
        {8, ParValue::Float64(4.5), "0000000000000100", true},  // half to even
        {8, ParValue::Text(" 0101 "), "0101", true},
        {8, ParValue::Float64(1e12), "", false},
        // code 0 and unknown codes
        {0, ParValue::Int32(5), "", true},
        {42, ParValue::Float64(1.5), "", true},
    };
    for (const auto& c : cases) {
        // The old content shows whether the text is replaced: it has to come back empty after a
        // failure and under an unknown code as well.
        std::string text = "stale";
        const bool ok = FormatValue(c.dataType, c.value, text);
        EXPECT_EQ(ok, c.ok) << "code " << c.dataType << " value " << c.value.AsText();
        EXPECT_EQ(text, c.text) << "code " << c.dataType << " value " << c.value.AsText();
    }
}

// FormatValue takes no separator, unlike the parse functions, so its texts carry the full stop.
TEST(FormatValue, FullStopWhateverTheSeparator) {
    std::string text;
    ASSERT_TRUE(FormatValue(3, ParValue::Float64(3.14159), text));
    EXPECT_EQ(text, "3.14");
    ASSERT_TRUE(FormatValue(1, ParValue::Float64(2.5), text));
    EXPECT_EQ(text, "2.5");
}

// ---------------------------------------------------------------- ParseValue (source)

struct SourceParseCase {
    // Only the first character is passed on as the separator.
    const char* separator;
    int dataType;
    const char* text;
    bool ok;
    // The empty value goes both with refused texts and with accepted ones that carry no value,
    // such as "" or any text under code 0, so ok has to be read along with it.
    ParValue value;
};

// Code 1 refuses decimals, stray characters and integers beyond 32 bits: 2147483647 passes and
// 2147483648 does not. Decimal codes take a full stop under either separator but a comma only
// where it is the separator: "2,5" gives 2.5 with "," and is refused with ".".
TEST(ParseValueSource, ByFormatCodeAndSeparator) {
    const SourceParseCase cases[] = {
        {".", 1, "", true, ParValue()},
        {".", 1, "25", true, ParValue::Int32(25)},
        {".", 1, "-25", true, ParValue::Int32(-25)},
        {".", 1, "+25", true, ParValue::Int32(25)},
        {".", 1, "2147483647", true, ParValue::Int32(2147483647)},
        {".", 1, "-2147483648", true, ParValue::Int32(std::numeric_limits<std::int32_t>::min())},
        {".", 1, "2147483648", false, ParValue()},
        {".", 1, "-2147483649", false, ParValue()},
        {".", 1, "99999999999999999999", false, ParValue()},
        {".", 1, "2.5", false, ParValue()},  // contains the decimal separator
        {".", 1, "12x", false, ParValue()},
        {".", 1, "1 2", false, ParValue()},
        {".", 1, "-", false, ParValue()},
        {",", 1, "1,5", false, ParValue()},  // contains the decimal separator
        {",", 1, "1.5", false, ParValue()},  // no digit grouping: not 15
        {".", 2, "2.5", true, ParValue::Float64(2.5)},
        {".", 2, "-0.5", true, ParValue::Float64(-0.5)},
        {".", 2, "7", true, ParValue::Float64(7)},
        {".", 2, "2,5", false, ParValue()},  // the comma is no separator here, and no grouping
        {",", 2, "2.5", true, ParValue::Float64(2.5)},
        {",", 2, "2,5", true, ParValue::Float64(2.5)},
        {".", 3, "abc", false, ParValue()},
        {".", 3, ".5", true, ParValue::Float64(0.5)},
        {".", 3, "5.", true, ParValue::Float64(5)},
        {".", 3, ".", false, ParValue()},
        {".", 7, "755:1", true, ParValue::Text("755:1")},
        {".", 0, "1.5", true, ParValue()},
        {".", 8, "101", true, ParValue()},  // source records have no bit format
        {".", FormatDecimal0, "12.5", true, ParValue::Float64(12.5)},
    };
    for (const auto& c : cases) {
        // Starting with a text shows that the output is overwritten even on failure, where it
        // becomes empty. ParseValueTarget differs here and leaves the caller's value alone.
        ParValue out = ParValue::Text("stale");
        const bool ok = ParseValueSource(c.dataType, c.text, out, c.separator[0]);
        EXPECT_EQ(ok, c.ok) << "sep " << c.separator << " code " << c.dataType << " text "
                            << c.text;
        EXPECT_EQ(out, c.value) << "sep " << c.separator << " code " << c.dataType << " text "
                                << c.text;
        // Int32(25) equals Float64(25) under ==, so the kind needs a check of its own.
        EXPECT_EQ(out.Kind(), c.value.Kind()) << "code " << c.dataType << " text " << c.text;
    }
}

// ---------------------------------------------------------------- ParseValue (target)

struct TargetParseCase {
    const char* separator;
    int dataType;
    const char* text;
    bool ok;
    std::optional<ParValue> value;  // nullopt: no value delivered
    // Decimal codes round this text to their number of decimals and code 8 pads it to at least 16
    // bits. Otherwise, and after a failure, it is the input unchanged.
    const char* normalised;
};

// Only the text is rounded, not the value: "1.555" under code 3 gives the value 1.555 and the text
// "1.56". Code 8 delivers a number here, which source parsing does not: "101" is 4 + 1 = 5.
TEST(ParseValueTarget, ByFormatCodeAndSeparator) {
    const TargetParseCase cases[] = {
        {",", 2, "2.5", true, ParValue::Float64(2.5), "2.5"},
        {",", 2, "2,5", true, ParValue::Float64(2.5), "2.5"},
        {".", 2, "2.5", true, ParValue::Float64(2.5), "2.5"},
        {".", 1, "2.5", false, std::nullopt, "2.5"},
        {".", 3, "1.5", true, ParValue::Float64(1.5), "1.50"},
        {",", 3, "1,5", true, ParValue::Float64(1.5), "1.50"},
        {".", 3, "1.555", true, ParValue::Float64(1.555), "1.56"},
        {".", 3, "x", false, std::nullopt, "x"},
        {".", 1, "0012", true, ParValue::Int32(12), "0012"},  // integer text stays as given
        {".", 1, "", true, std::nullopt, ""},
        {".", 3, "", true, std::nullopt, ""},
        {".", 0, "anything", true, std::nullopt, "anything"},
        {".", 99, "anything", true, std::nullopt, "anything"},
        {".", 7, "722:0", true, ParValue::Text("722:0"), "722:0"},
        {".", 8, "101", true, ParValue::Int32(5), "0000000000000101"},
        {".", 8, "1000000000000000", true, ParValue::Int32(32768), "1000000000000000"},
        {".", 8, "11111111111111111", true, ParValue::Int32(131071), "11111111111111111"},
        {".", FormatDecimal0, "1500.4", true, ParValue::Float64(1500.4), "1500"},
        {".", FormatDecimal7, "0.5", true, ParValue::Float64(0.5), "0.5000000"},
    };
    for (const auto& c : cases) {
        // Starts without a value, so nullopt after the call means that none was delivered.
        std::optional<ParValue> out;
        std::string normalised = "stale";
        const bool ok = ParseValueTarget(c.dataType, c.text, out, normalised, c.separator[0]);
        SCOPED_TRACE(std::string("sep ") + c.separator + " code " + std::to_string(c.dataType) +
                     " text " + c.text);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(normalised, c.normalised);
        // Has to stop the test on a mismatch, because the checks below read both optionals.
        ASSERT_EQ(out.has_value(), c.value.has_value());
        if (out) {
            EXPECT_EQ(*out, *c.value);
            EXPECT_EQ(out->Kind(), c.value->Kind());
        }
    }
}

// The normalised text of a decimal input is rounded from the input's own digits where they
// are few enough; it must be exactly what formatting the parsed value gives.
TEST(ParseValueTarget, DecimalTextIsTheFormattedValue) {
    // In "99.995" the last 5 rounds up and carries through the nines to "100.00", one digit longer
    // than the input's whole part. "-0.001" rounds to zero and loses its sign. The inputs with 17
    // digits, with many leading zeros or with an exponent go beyond a simple run of a few digits
    // and still have to give the same text as FormatValue.
    const struct {
        const char* text;
        int dataType;
        const char* normalised;
    } cases[] = {
        {"2.675", 3, "2.68"},
        {"-2.675", 3, "-2.68"},
        {"99.995", 3, "100.00"},
        {"-0.00", 3, "0.00"},
        {"-0.001", 3, "0.00"},
        {"0.005", 3, "0.01"},
        {"000123.4500", 4, "123.450"},
        {"+1.5", 3, "1.50"},
        {".5", 2, "0.5"},
        {"5.", 2, "5.0"},
        {"0", FormatDecimal0, "0"},
        {"0.4999", FormatDecimal0, "0"},
        {"0.5", FormatDecimal0, "1"},
        {"1500.4", FormatDecimal0, "1500"},
        {"123456789012345", 2, "123456789012345.0"},
        {"1234567890123456.5", 2, "1234567890123456.5"},  // more digits than a double holds
        {"0.00000000000000000000001", 3, "0.00"},
        {"1e3", 3, "1000.00"},
        {"9.9999999", FormatDecimal7, "9.9999999"},
        {"9.99999995", FormatDecimal7, "10.0000000"},
    };
    // The texts use the full stop, which is accepted under the comma too, so both rounds expect
    // the same results.
    for (const char* separator : {".", ","}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string("sep ") + separator + " text " + c.text);
            std::optional<ParValue> out;
            std::string normalised;
            ASSERT_TRUE(ParseValueTarget(c.dataType, c.text, out, normalised, separator[0]));
            ASSERT_TRUE(out.has_value());
            std::string formatted;
            ASSERT_TRUE(FormatValue(c.dataType, *out, formatted));
            // The first comparison shows that both ways of rounding agree, the second that what
            // they agree on is right.
            EXPECT_EQ(normalised, formatted);
            EXPECT_EQ(normalised, c.normalised);
        }
    }
}

// An empty text returns true and an invalid one false, yet both leave 77 in place. A caller that
// reuses the optional therefore cannot tell from it alone whether a value was delivered.
TEST(ParseValueTarget, LeavesCallersValueWhenNoValueIsDelivered) {
    std::optional<ParValue> out = ParValue::Int32(77);
    std::string normalised;
    EXPECT_TRUE(ParseValueTarget(1, "", out, normalised, '.'));
    EXPECT_EQ(out, ParValue::Int32(77));
    EXPECT_FALSE(ParseValueTarget(1, "7x", out, normalised, '.'));
    EXPECT_EQ(out, ParValue::Int32(77));
}

// ---------------------------------------------------------------- limits

struct LimitCase {
    int dataType;
    ParValue value;
    // The bounds may be of another kind than the value, such as Int32 bounds around a Float64,
    // because the comparison goes by numeric value.
    ParValue lower;
    ParValue upper;
    LimitCheck expected;
};

// Both bounds belong to the range: for 0 to 100, the values 0 and 100 are within, -1 is below and
// 100.5 above. An empty value counts as 0, so it passes from 0 but is below a minimum of 10. The
// limit 0.1f widens to about 0.1000000015, which puts the double 0.1 below it. Codes 0, 7 and 8
// give NotChecked even for a number outside the bounds.
TEST(CompareWithLimits, InclusiveNumericBounds) {
    const LimitCase cases[] = {
        {2, ParValue::Float64(0), ParValue::Int32(0), ParValue::Int32(100), LimitCheck::Within},
        {2, ParValue::Float64(100), ParValue::Int32(0), ParValue::Int32(100), LimitCheck::Within},
        {2, ParValue::Float64(-1), ParValue::Int32(0), ParValue::Int32(100), LimitCheck::BelowMin},
        {2, ParValue::Float64(100.5), ParValue::Int32(0), ParValue::Int32(100),
         LimitCheck::AboveMax},
        {1, ParValue(), ParValue::Int32(0), ParValue::Int32(100), LimitCheck::Within},
        {1, ParValue(), ParValue::Int32(10), ParValue::Int32(100), LimitCheck::BelowMin},
        {3, ParValue::Float64(0.1), ParValue::Float32(0.1f), ParValue::Int32(1),
         LimitCheck::BelowMin},  // float limit widened as stored
        {FormatDecimal0, ParValue::Float64(101), ParValue::Int32(0), ParValue::Int32(100),
         LimitCheck::AboveMax},
        {7, ParValue::Text("1:1"), ParValue::Int32(5), ParValue::Int32(6), LimitCheck::NotChecked},
        {8, ParValue::Int32(-1), ParValue::Int32(0), ParValue::Int32(5), LimitCheck::NotChecked},
        {0, ParValue::Int32(-1), ParValue::Int32(0), ParValue::Int32(5), LimitCheck::NotChecked},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareWithLimits(c.dataType, c.value, c.lower, c.upper), c.expected)
            << "code " << c.dataType << " value " << c.value.AsText();
    }
}

// ---------------------------------------------------------------- bit helpers

TEST(BitHelpers, IsBitSetWithSignExtendedWords) {
    // The word is negative as a 16-bit integer and is widened to 0xFFFF8001, so bits 16 to 31
    // repeat bit 15.
    const std::int16_t word = static_cast<std::int16_t>(0x8001);
    EXPECT_TRUE(IsBitSet(word, 0));
    EXPECT_FALSE(IsBitSet(word, 1));
    EXPECT_TRUE(IsBitSet(word, 15));
    EXPECT_TRUE(IsBitSet(word, 31));  // sign-extended
    EXPECT_TRUE(IsBitSet(std::numeric_limits<std::int32_t>::min(), 31));
    EXPECT_FALSE(IsBitSet(std::numeric_limits<std::int32_t>::max(), 31));
    // All bits of -1 are set, yet positions outside 0 to 31 answer false. Shifting a 32-bit value
    // by 32 or by -1 is undefined in C++, so such positions need a case of their own.
    EXPECT_FALSE(IsBitSet(-1, 32));
    EXPECT_FALSE(IsBitSet(-1, -1));
}

TEST(BitHelpers, GetBitField) {
    const std::int16_t linkWord = static_cast<std::int16_t>(0xA000);  // bits 13 and 15
    // The word widens to 0xFFFFA000. Its bits 15, 14 and 13 are 1, 0 and 1, which moved down to
    // bit 0 make 5; the repeated sign bits above them must be masked off.
    EXPECT_EQ(GetBitField(linkWord, 13, 15), 5);
    EXPECT_EQ(GetBitField(0x1234, 0, 7), 0x34);
    // The full width is an edge case: a mask made by shifting a 32-bit 1 by the field's width
    // would shift by 32.
    EXPECT_EQ(GetBitField(-1, 0, 31), -1);
    // A single bit gives 1, not -1 as an arithmetic shift of the negative number would.
    EXPECT_EQ(GetBitField(std::numeric_limits<std::int32_t>::min(), 31, 31), 1);
    EXPECT_EQ(GetBitField(0xFF, 4, 3), 0);  // invalid order
    EXPECT_EQ(GetBitField(0xFF, 0, 32), 0);
}

// The answer is a position from 0 to 30, or -1 where none of these bits is set, as for 0. 255
// fills bits 0 to 7 and gives 7; -1 gives 30 because the sign bit is passed over.
TEST(BitHelpers, HighestBit) {
    const std::pair<std::int32_t, int> cases[] = {
        {0, -1},          {1, 0},
        {255, 7},         {32768, 15},
        {0x40000000, 30}, {std::numeric_limits<std::int32_t>::min(), -1},  // bit 31 not counted
        {-1, 30},
    };
    for (const auto& [v, bit] : cases) EXPECT_EQ(HighestBit(v), bit) << v;
}

// The text has sixteen characters with bit 15 first, so 5 is written with thirteen leading zeros.
// The upper half of the value is dropped, which is why -1 and 65535 give the same text.
TEST(BitHelpers, IntToBitString) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {5, "0000000000000101"},       {-1, "1111111111111111"},    {-32768, "1000000000000000"},
        {32767, "0111111111111111"},   {32768, "1000000000000000"}, {65535, "1111111111111111"},
        {0x18001, "1000000000000001"},  // low 16 bits
        {0, "0000000000000000"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(IntToBitString(v), text) << v;
}

// The last character is bit 0. Only a text of 32 characters reaches the sign bit: 32 ones give -1,
// whereas a one followed by 15 zeros is 32768 and not -32768. In "x0" the x counts as a one in bit
// 1, which makes 2.
TEST(BitHelpers, BitStringToLong) {
    const std::pair<std::string, std::int32_t> cases[] = {
        {"101", 5},
        {"1" + std::string(31, '0'), std::numeric_limits<std::int32_t>::min()},
        {"1" + std::string(15, '0'), 32768},
        {std::string(32, '1'), -1},
        {"1" + std::string(32, '0'), 0},  // only the last 32 characters count
        {"", 0},
        {"x0", 2},  // any character other than "0" is a set bit
    };
    for (const auto& [text, v] : cases) EXPECT_EQ(BitStringToLong(text), v) << text;
}

// The round trip holds for 0 to 65535, the range of 16 bits read without a sign. A negative number
// does not come back: -1 is written as sixteen ones, which read as 65535.
TEST(BitHelpers, SixteenBitPatternsSurviveARoundTrip) {
    for (std::int32_t v : {0, 1, 5, 255, 32767, 32768, 40000, 65535}) {
        EXPECT_EQ(BitStringToLong(IntToBitString(v)), v) << v;
    }
}

// Bit 31 gives the smallest 32-bit integer, since 2147483648 does not fit. A position outside 0 to
// 31 gives 0, which changes nothing when it is combined into a word with a bitwise or.
TEST(BitHelpers, BitValue) {
    EXPECT_EQ(BitValue(0), 1);
    EXPECT_EQ(BitValue(15), 32768);
    EXPECT_EQ(BitValue(30), 0x40000000);
    EXPECT_EQ(BitValue(31), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(BitValue(32), 0);
    EXPECT_EQ(BitValue(-1), 0);
}

// Either the record's indexed mark or the second argument adds the index after a colon. The result
// has the same "number:index" form as the texts of code 7, such as "722:0".
TEST(ParRefText, IndexOnlyWhenIndexedOrAsked) {
    CParameterKR4 plain;
    plain.SetIdentity(722, 0);
    EXPECT_EQ(ParRefText(plain, false), "722");
    EXPECT_EQ(ParRefText(plain, true), "722:0");
    CParameterKR4 indexed;
    indexed.SetIdentity(2000, 3);
    indexed.SetIsIndexed(true);
    EXPECT_EQ(ParRefText(indexed, false), "2000:3");
}

// ---------------------------------------------------------------- decimal formats

TEST(DecimalFormats, CodesAndDecimals) {
    // The two functions have to undo each other for zero to seven decimals. One to five decimals
    // use codes 2 to 6, while zero, six and seven have the FormatDecimal codes.
    for (int d = 0; d <= 7; ++d) EXPECT_EQ(DecimalsOfFormat(DecimalFormatFor(d)), d) << d;
    EXPECT_EQ(DecimalFormatFor(1), 2);
    EXPECT_EQ(DecimalFormatFor(5), 6);
    // Eight decimals have no code, so the answer is FormatNone.
    EXPECT_EQ(DecimalFormatFor(8), FormatNone);
    // The answer is -1 and not 0 for codes without fixed decimals, because 0 is a valid count and
    // belongs to FormatDecimal0. Code 1 is among them although it is numeric.
    for (int code : {0, 1, 7, 8, 12}) EXPECT_EQ(DecimalsOfFormat(code), -1) << code;
    EXPECT_TRUE(IsNumericFormat(1));
    EXPECT_TRUE(IsNumericFormat(FormatDecimal7));
    EXPECT_FALSE(IsNumericFormat(7));
    EXPECT_FALSE(IsNumericFormat(8));
}

// Blanks inside the text stay, and tabs stay even at the ends, unlike with a trim based on
// isspace.
TEST(TrimSpaces, OnlyBlanks) {
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    EXPECT_EQ(TrimSpaces("   "), "");
    EXPECT_EQ(TrimSpaces("\ta\t"), "\ta\t");
}

}  // namespace
}  // namespace paramorph
