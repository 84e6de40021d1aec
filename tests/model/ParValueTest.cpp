/*
 * Pins down the behaviour of a value that is empty, a number of one of four kinds or a text. The
 * tests go from telling the kinds apart, through equality and copying, to conversions into double,
 * 32-bit integer and text. Where no number can be had, the conversions differ: AsDouble answers
 * 0.0 for a text, while ToInt32 answers nullopt for texts, NaN and values out of range.
 */
#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "model/ParValue.h"

namespace paramorph {
namespace {

TEST(ParValue, KindsStayDistinguishable) {
    EXPECT_EQ(ParValue().Kind(), ParValueKind::Empty);
    EXPECT_EQ(ParValue::Int16(1).Kind(), ParValueKind::Int16);
    EXPECT_EQ(ParValue::Int32(1).Kind(), ParValueKind::Int32);
    EXPECT_EQ(ParValue::Float32(1).Kind(), ParValueKind::Float32);
    EXPECT_EQ(ParValue::Float64(1).Kind(), ParValueKind::Float64);
    EXPECT_EQ(ParValue::Text("1").Kind(), ParValueKind::Text);
    EXPECT_TRUE(ParValue().IsEmpty());
    EXPECT_TRUE(ParValue::Float32(1).IsNumber());
    EXPECT_FALSE(ParValue::Text("1").IsNumber());
    // An empty text is still a text and differs from having no value.
    EXPECT_TRUE(ParValue::Text("").IsText());
    EXPECT_FALSE(ParValue::Text("").IsEmpty());
}

// Numbers are compared by value, whatever their kind. A text does not equal a number even if it
// spells it, and the empty value equals neither 0 nor "".
TEST(ParValue, EqualityComparesNumbersAcrossKinds) {
    EXPECT_EQ(ParValue::Int16(5), ParValue::Float64(5.0));
    EXPECT_EQ(ParValue::Int32(5), ParValue::Float32(5.0f));
    EXPECT_NE(ParValue::Float32(0.1f), ParValue::Float64(0.1));  // widened as stored
    EXPECT_EQ(ParValue::Text("a"), ParValue::Text("a"));
    EXPECT_NE(ParValue::Text("a"), ParValue::Text("A"));
    EXPECT_NE(ParValue::Text("5"), ParValue::Int32(5));
    EXPECT_NE(ParValue(), ParValue::Int32(0));
    EXPECT_NE(ParValue(), ParValue::Text(""));
    EXPECT_EQ(ParValue(), ParValue());
}

// Texts are kept outside the value: copies must own their own text, and assignments between
// texts and numbers must leave each value whole.
TEST(ParValue, CopiesAndAssignmentsKeepTheirOwnText) {
    ParValue original = ParValue::Text("Eingabe fehlerhaft, bitte prüfen");
    ParValue copy = original;
    original = ParValue::Text("other");
    EXPECT_EQ(copy.TextValue(), "Eingabe fehlerhaft, bitte prüfen");
    EXPECT_EQ(original.TextValue(), "other");

    ParValue number = ParValue::Int32(7);
    number = copy;  // number -> text
    EXPECT_EQ(number.AsText(), "Eingabe fehlerhaft, bitte prüfen");
    copy = ParValue::Float64(1.5);  // text -> number
    EXPECT_EQ(copy.AsDouble(), 1.5);
    EXPECT_EQ(number.TextValue(), "Eingabe fehlerhaft, bitte prüfen");

    // Going through a reference avoids the compiler warning that a plain number = number can
    // raise.
    const ParValue& same = number;
    number = same;  // assignment to itself keeps the text
    EXPECT_EQ(number.TextValue(), "Eingabe fehlerhaft, bitte prüfen");

    ParValue moved = std::move(number);
    EXPECT_EQ(moved.TextValue(), "Eingabe fehlerhaft, bitte prüfen");
    EXPECT_EQ(ParValue::Text("").AsText(), "");
    // TextValue gives "" for a number, whereas AsText would write its digits.
    EXPECT_EQ(ParValue::Int16(3).TextValue(), "");
}

TEST(ParValue, Conversions) {
    EXPECT_EQ(ParValue().AsDouble(), 0.0);
    EXPECT_EQ(ParValue::Text("5").AsDouble(), 0.0);
    EXPECT_EQ(ParValue::Float32(0.1f).AsDouble(), static_cast<double>(0.1f));
    EXPECT_EQ(ParValue().ToInt32(), 0);
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    EXPECT_EQ(ParValue::Float64(2.5).ToInt32(), 2);
    EXPECT_EQ(ParValue::Float64(3.5).ToInt32(), 4);
    EXPECT_EQ(ParValue::Float64(-2.5).ToInt32(), -2);
    EXPECT_EQ(ParValue::Float64(-2.6).ToInt32(), -3);
    // The range applies to the rounded value: 2147483647.4 rounds down to the largest 32-bit
    // integer, while 2147483647.5 would become 2147483648 and is refused.
    EXPECT_EQ(ParValue::Float64(2147483647.4).ToInt32(), 2147483647);
    EXPECT_EQ(ParValue::Float64(2147483647.5).ToInt32(), std::nullopt);
    EXPECT_EQ(ParValue::Float64(-2147483648.0).ToInt32(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(ParValue::Float64(std::numeric_limits<double>::quiet_NaN()).ToInt32(), std::nullopt);
    EXPECT_EQ(ParValue::Text("1").ToInt32(), std::nullopt);
}

TEST(ParValue, AsText) {
    EXPECT_EQ(ParValue().AsText(), "");
    EXPECT_EQ(ParValue::Int16(-7).AsText(), "-7");
    EXPECT_EQ(ParValue::Float64(0.1).AsText(), "0.1");
    // A float is written with its own shortest digits; widened to double first, it would show as
    // 0.100000001490116 at 15 digits.
    EXPECT_EQ(ParValue::Float32(0.1f).AsText(), "0.1");
    // Small values are written out in full, while 1e300 would need 301 digits and keeps its
    // exponent.
    EXPECT_EQ(ParValue::Float64(1e-7).AsText(), "0.0000001");
    EXPECT_EQ(ParValue::Float64(1e300).AsText(), "1e+300");
    EXPECT_EQ(ParValue::Text(" x ").AsText(), " x ");
    EXPECT_EQ(ParValue::Text("x").TextValue(), "x");
    EXPECT_EQ(ParValue::Int32(1).TextValue(), "");
}

}  // namespace
}  // namespace paramorph
