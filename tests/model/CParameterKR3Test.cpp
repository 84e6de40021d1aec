/*
 * Exercises how a source record takes its value format from the default text and reads and writes
 * values by that format. SetSDefault therefore comes first in each test that sets a value. Setting
 * a value text keeps the trimmed text, parses it into the typed value, compares that with the
 * default and flags a text the format refuses, while the typed writers go the other way and
 * produce the text.
 */
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "model/CParameterKR3.h"

namespace paramorph {
namespace {

TEST(CParameterKR3, DataTypeFromDefaultText) {
    // A colon decides for 7 before decimals are looked at, as "a:b.5" shows. Otherwise the
    // characters after the first point are counted and one to five of them give that count plus
    // one: "50.00" has two and gives 3, and "1.2.3" has the three characters "2.3" and gives 4. A
    // bare point or six decimals give 0.
    const std::pair<const char*, int> cases[] = {
        {"722:0", 7},    {"a:b.5", 7}, {"0", 1},     {"", 1},       {"-5", 1},
        {"0.0", 2},      {"50.00", 3}, {"1.000", 4}, {"1.0000", 5}, {"1.00000", 6},
        {"1.000000", 0}, {"5.", 0},    {"1.2.3", 4},
    };
    for (const auto& [text, code] : cases) {
        CParameterKR3 p;
        p.SetSDefault(text);
        EXPECT_EQ(p.DataType(), code) << text;
    }
}

TEST(CParameterKR3, IntegerValueAndIsDefault) {
    CParameterKR3 p;
    p.SetSDefault("0");
    p.SetSValue("25");
    EXPECT_EQ(p.DataType(), 1);
    EXPECT_EQ(p.Value(), ParValue::Int32(25));
    EXPECT_EQ(p.Value().Kind(), ParValueKind::Int32);
    EXPECT_FALSE(p.IsDefault());
    EXPECT_FALSE(p.BadValue());
    p.SetSValue("0");
    EXPECT_TRUE(p.IsDefault());
}

TEST(CParameterKR3, DecimalTextIsNotReformatted) {
    CParameterKR3 p;
    p.SetSDefault("50.00");
    p.SetSValue("12.5");
    EXPECT_EQ(p.DataType(), 3);
    EXPECT_EQ(p.Value(), ParValue::Float64(12.5));
    EXPECT_EQ(p.Value().Kind(), ParValueKind::Float64);
    EXPECT_EQ(p.SValue(), "12.5");
    EXPECT_FALSE(p.IsDefault());
    EXPECT_EQ(p.Default(), ParValue::Float64(50));
}

TEST(CParameterKR3, ConnectorText) {
    CParameterKR3 p;
    p.SetSDefault("722:0");
    p.SetSValue("755:1");
    EXPECT_EQ(p.DataType(), 7);
    EXPECT_EQ(p.Value(), ParValue::Text("755:1"));
}

TEST(CParameterKR3, SixDecimalDefaultLeavesNoFormat) {
    CParameterKR3 p;
    p.SetSDefault("1.000000");
    EXPECT_EQ(p.DataType(), 0);
    p.SetSValue("3.5");
    // Without a format the text is not parsed, which counts as no value rather than as a bad one.
    EXPECT_TRUE(p.Value().IsEmpty());
    EXPECT_FALSE(p.BadValue());
    EXPECT_EQ(p.SValue(), "3.5");
}

TEST(CParameterKR3, RefusedTextIsKeptAndFlagged) {
    CParameterKR3 p;
    p.SetSDefault("0");
    p.SetSValue("0");
    ASSERT_TRUE(p.IsDefault());
    // The integer format refuses the decimal, but the trimmed text still replaces the old one.
    // Text and typed value can thus disagree while BadValue is set.
    p.SetSValue(" 1.5 ");
    EXPECT_TRUE(p.Value().IsEmpty());
    EXPECT_TRUE(p.BadValue());
    EXPECT_EQ(p.SValue(), "1.5");
    EXPECT_TRUE(p.IsDefault());  // keeps its previous value on failure
    p.SetSValue("3");
    EXPECT_FALSE(p.BadValue());
}

TEST(CParameterKR3, EmptyValueText) {
    struct Case {
        const char* def;
        const char* value;
        bool isDefault;
    };
    // An empty value is not taken as zero, so it differs from the default "0" and equals only an
    // empty default.
    const Case cases[] = {{"0", "", false}, {"0", "    ", false}, {"", "  ", true}};
    for (const auto& c : cases) {
        CParameterKR3 p;
        p.SetSDefault(c.def);
        p.SetSValue(c.value);
        EXPECT_TRUE(p.Value().IsEmpty()) << c.def << "|" << c.value;
        EXPECT_FALSE(p.BadValue());
        EXPECT_EQ(p.SValue(), "");
        EXPECT_EQ(p.IsDefault(), c.isDefault) << c.def << "|" << c.value;
    }
}

TEST(CParameterKR3, ValueWriterFormats) {
    CParameterKR3 text;
    text.SetSDefault("722:0");
    text.SetValue(ParValue::Int32(5));
    EXPECT_EQ(text.SValue(), "");
    EXPECT_TRUE(text.BadValue());

    CParameterKR3 dec;
    dec.SetSDefault("1.00");
    dec.SetValue(ParValue::Float64(3.14159));
    // Two decimals in the default text give two decimals in the written value, so 3.14159 becomes
    // "3.14".
    EXPECT_EQ(dec.SValue(), "3.14");
    EXPECT_FALSE(dec.BadValue());
    dec.SetValue(ParValue::Float64(1.0));
    EXPECT_TRUE(dec.IsDefault());
}

TEST(CParameterKR3, DefaultWriterFormatsIntoSDefault) {
    CParameterKR3 p;
    p.SetSDefault("0.0");
    p.SetSValue("2.5");
    // Changing the default compares again with the value already set, so IsDefault turns true
    // without another SetSValue.
    p.SetDefault(ParValue::Float64(2.5));
    EXPECT_EQ(p.SDefault(), "2.5");
    EXPECT_TRUE(p.IsDefault());
    EXPECT_EQ(p.DataType(), 2);  // only SDefault derives the format
}

TEST(CParameterKR3, IdentitySetsKey) {
    CParameterKR3 p;
    p.SetIdentity(2000, 3);
    EXPECT_EQ(p.key(), "2000.3");
    EXPECT_EQ(p.number(), 2000);
    EXPECT_EQ(p.index(), 3);
}

}  // namespace
}  // namespace paramorph
