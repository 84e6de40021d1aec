/*
 * Exercises the target record, whose format follows from its data type and number of decimals.
 * Values enter by two paths: SetSValue parses user text and, on writable numeric records, checks
 * the limits, while SetValue takes a typed value without that check. Both bring the value text,
 * the default flag and the user input request up to date on a writable record, and a refused input
 * leaves the earlier value in place. The later tests read enumeration and bit texts from a fake
 * file source that can close its handles, so that reopening and failed reads can be provoked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelTestSupport.h"
#include "model/CParameterKR4.h"
#include "model/ValueFormat.h"

namespace paramorph {
namespace {

using test::FakeEnumTextSource;

// A writable integer record with limits 0..100.
CParameterKR4 IntegerRecord(std::int32_t lower = 0, std::int32_t upper = 100) {
    CParameterKR4 p;
    p.SetIdentity(100, 0);
    // The data type goes in before limits and default, because these are turned to and from text
    // by the format in force when they are set.
    p.SetDataType2(3);
    p.SetLowerLimit(ParValue::Int32(lower));
    p.SetUpperLimit(ParValue::Int32(upper));
    p.SetSDefault("10");
    return p;
}

TEST(CParameterKR4, InitialState) {
    CParameterKR4 p;
    EXPECT_TRUE(p.UserInputRequested());
    EXPECT_EQ(p.LowerLimit().Kind(), ParValueKind::Int16);
    EXPECT_EQ(p.LowerLimit(), ParValue::Int16(0));
    EXPECT_EQ(p.SLowerLimit(), ParValue::Text(""));
    EXPECT_EQ(p.FaultText(), "");
    EXPECT_EQ(p.loginfo().ParType(), ParTypeNotConverted);
    EXPECT_EQ(p.DataType(), 0);
    // Bounds the size of one record, so that a bulky new member is noticed here.
    EXPECT_LT(sizeof(CParameterKR4), 1024u);
}

TEST(CParameterKR4, DataTypeFromDataType2) {
    struct Case {
        int decimals;
        int dataType2;
        int expected;
    };
    // For type 8, one to five decimals give the decimals plus one. That sum would be 1 for no
    // decimals and 7 for six, which the source records use for integers and texts, so zero, six
    // and seven decimals have named formats instead.
    const Case cases[] = {
        {0, 7, FormatText},
        {0, 35, FormatBits},
        {0, 3, FormatInteger},
        {0, 6, FormatInteger},
        {1, 8, 2},
        {2, 8, 3},
        {3, 8, 4},
        {4, 8, 5},
        {5, 8, 6},
        {0, 8, FormatDecimal0},
        {6, 8, FormatDecimal6},
        {7, 8, FormatDecimal7},
    };
    for (const auto& c : cases) {
        CParameterKR4 p;
        // The decimals are set first, so that they are in place when SetDataType2 chooses the
        // format.
        p.SetNoOfDecimalDigits(c.decimals);
        p.SetDataType2(c.dataType2);
        EXPECT_EQ(p.DataType(), c.expected) << "decimals " << c.decimals << " type " << c.dataType2;
        EXPECT_EQ(p.DataType2(), c.dataType2);
    }
}

TEST(CParameterKR4, EveryFloatParameterHasAValueText) {
    for (int decimals = 0; decimals <= 7; ++decimals) {
        CParameterKR4 p;
        p.SetNoOfDecimalDigits(decimals);
        p.SetDataType2(8);
        p.SetValue(ParValue::Float32(1.5f));
        EXPECT_FALSE(p.SValue().empty()) << decimals;
        EXPECT_FALSE(p.BadValue()) << decimals;
        const auto dot = p.SValue().find('.');
        // Without a point no decimals are shown; otherwise it is what follows the point. "1.50"
        // has four characters with the point at 1, so 4 - 1 - 1 gives 2.
        const std::size_t shown = dot == std::string::npos ? 0 : p.SValue().size() - dot - 1;
        EXPECT_EQ(shown, static_cast<std::size_t>(decimals)) << p.SValue();
    }
}

TEST(CParameterKR4, InputPathWithLimits) {
    struct Case {
        const char* text;
        bool accepted;
        const char* fault;
    };
    // Both limits are themselves allowed. "1.5" lies within them but is no integer, and
    // 99999999999 does not fit into 32 bits, so it counts as malformed rather than as above the
    // maximum.
    const Case cases[] = {
        {"100", true, ""},
        {"0", true, ""},
        {" 55 ", true, ""},
        {"101", false, "Wert > Max"},
        {"-1", false, "Wert < Min"},
        {"12x", false, "Eingabe fehlerhaft"},
        {"1.5", false, "Eingabe fehlerhaft"},
        {"99999999999", false, "Eingabe fehlerhaft"},
    };
    for (const auto& c : cases) {
        CParameterKR4 p = IntegerRecord();
        p.SetValue(ParValue::Int32(42));
        // SetValue has just cleared the request, so it is raised again to show that accepted input
        // clears it and refused input does not.
        p.SetUserInputRequested(true);
        p.SetSValue(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(p.BadValue(), !c.accepted);
        EXPECT_EQ(p.FaultText(), c.fault);
        if (c.accepted) {
            EXPECT_EQ(p.SValue(), std::string(TrimSpaces(c.text)));
            EXPECT_FALSE(p.UserInputRequested());
        } else {
            EXPECT_EQ(p.Value(), ParValue::Int32(42));
            EXPECT_EQ(p.SValue(), "42");
            EXPECT_TRUE(p.UserInputRequested());
        }
    }
}

TEST(CParameterKR4, DecimalInputIsNormalised) {
    CParameterKR4 p;
    p.SetNoOfDecimalDigits(2);
    p.SetDataType2(8);
    p.SetLowerLimit(ParValue::Float32(0));
    p.SetUpperLimit(ParValue::Float32(100));
    EXPECT_EQ(p.SLowerLimitText(), "0.00");
    p.SetSDefault("1.5");
    // Unlike a source record, which keeps the text as typed, the target record rewrites it with
    // the number of decimals of its format.
    EXPECT_EQ(p.SDefault(), "1.50");
    EXPECT_EQ(p.Default(), ParValue::Float64(1.5));
    p.SetSValue("1,5", ',');
    EXPECT_EQ(p.SValue(), "1.50");
    EXPECT_TRUE(p.IsDefault());
    // The comma is a decimal separator only where the locale's is one.
    p.SetSValue("2,5");
    EXPECT_TRUE(p.BadValue());
    EXPECT_EQ(p.SValue(), "1.50");
    // The limit is checked against the number as entered. Rounded to two decimals first, it would
    // be 100.00 and pass.
    p.SetSValue("100.001");
    EXPECT_EQ(p.FaultText(), "Wert > Max");
    EXPECT_EQ(p.SValue(), "1.50");
}

TEST(CParameterKR4, EmptyInputComparesAsZero) {
    // Empty input is measured against the limits as if it were 0, which fits 0 to 100, yet the
    // stored value is empty and not 0.
    CParameterKR4 within = IntegerRecord(0, 100);
    within.SetSValue("  ");
    EXPECT_FALSE(within.BadValue());
    EXPECT_TRUE(within.Value().IsEmpty());
    EXPECT_EQ(within.SValue(), "");

    // With a lower limit of 10 the same empty input counts as 0 < 10 and is refused, and the 20
    // set before stays.
    CParameterKR4 below = IntegerRecord(10, 100);
    below.SetValue(ParValue::Int32(20));
    below.SetSValue("");
    EXPECT_TRUE(below.BadValue());
    EXPECT_EQ(below.FaultText(), "Wert < Min");
    EXPECT_EQ(below.Value(), ParValue::Int32(20));
}

TEST(CParameterKR4, AcceptedInputClearsAnEarlierFault) {
    CParameterKR4 q = IntegerRecord();
    q.SetSValue("x");
    ASSERT_EQ(q.FaultText(), "Eingabe fehlerhaft");
    q.SetSValue("5");
    EXPECT_EQ(q.FaultText(), "");
    // a fault left from a numeric format does not outlive a change to a format without limit check
    q.SetSValue("500");
    ASSERT_EQ(q.FaultText(), "Wert > Max");
    q.SetDataType2(7);
    q.SetSValue("1:0");
    EXPECT_FALSE(q.BadValue());
    EXPECT_EQ(q.FaultText(), "");
    CParameterKR4 bits;
    bits.SetDataType2(35);
    bits.SetLowerLimit(ParValue::Int32(0));
    bits.SetUpperLimit(ParValue::Int32(1));
    // The text is read as binary digits, 4 + 2 + 1 = 7, and is written back padded to sixteen
    // digits. An upper limit of 1 would refuse it if limits applied to this format.
    bits.SetSValue("111");
    EXPECT_FALSE(bits.BadValue());
    EXPECT_EQ(bits.Value(), ParValue::Int32(7));  // bit fields take no limit check
    EXPECT_EQ(bits.SValue(), "0000000000000111");
    EXPECT_EQ(bits.FaultText(), "");
}

TEST(CParameterKR4, ReadOnlyTakesAnyParsableText) {
    CParameterKR4 p = IntegerRecord(0, 100);
    // The value equals the default of 10 and is set while the record is still writable, so
    // IsDefault is true before the record is locked.
    p.SetValue(ParValue::Int32(10));
    p.SetValueText("kept");
    p.SetReadOnly(true);
    ASSERT_TRUE(p.IsDefault());
    ASSERT_FALSE(p.UserInputRequested());
    p.SetUserInputRequested(true);
    // 500 is above the limit of 100 but is taken, because a read-only record skips the limit
    // check. The flags and the value text keep their earlier state even though the value has
    // changed.
    p.SetSValue("500");
    EXPECT_FALSE(p.BadValue());
    EXPECT_EQ(p.Value(), ParValue::Int32(500));
    EXPECT_EQ(p.SValue(), "500");
    EXPECT_TRUE(p.IsDefault());           // unchanged
    EXPECT_TRUE(p.UserInputRequested());  // unchanged
    EXPECT_EQ(p.valueText(), "kept");     // unchanged
    // Parsing still applies to read-only records, and a text that fails it leaves 500 in place.
    p.SetSValue("5x");
    EXPECT_TRUE(p.BadValue());
    EXPECT_EQ(p.FaultText(), "Eingabe fehlerhaft");
    EXPECT_EQ(p.SValue(), "500");
}

TEST(CParameterKR4, ReadOnlySetsStatusFive) {
    CParameterKR4 p;
    p.loginfo().SetParType(ParTypeConverted);
    // Passing false leaves the status alone; passing true overwrites whatever status was there.
    p.SetReadOnly(false);
    EXPECT_EQ(p.loginfo().ParType(), ParTypeConverted);
    EXPECT_TRUE(p.UserInputRequested());
    p.SetReadOnly(true);
    EXPECT_EQ(p.loginfo().ParType(), ParTypeReadOnly);
    EXPECT_FALSE(p.UserInputRequested());
}

TEST(CParameterKR4, ValueWriterHasNoLimitCheck) {
    CParameterKR4 p = IntegerRecord(0, 100);
    // Limits guard typed input only, so a caller of SetValue has to check the range itself where
    // that matters.
    p.SetValue(ParValue::Int32(1000));
    EXPECT_FALSE(p.BadValue());
    EXPECT_EQ(p.SValue(), "1000");
    EXPECT_FALSE(p.UserInputRequested());
    EXPECT_FALSE(p.IsDefault());
    p.SetValue(ParValue::Int32(10));
    EXPECT_TRUE(p.IsDefault());
}

TEST(CParameterKR4, ValueWriterFailureOnTextFormat) {
    CParameterKR4 p;
    p.SetDataType2(7);
    // The text format cannot express a number, so the write fails and the request for user input
    // stays up.
    p.SetValue(ParValue::Int32(5));
    EXPECT_TRUE(p.BadValue());
    EXPECT_EQ(p.SValue(), "");
    EXPECT_TRUE(p.UserInputRequested());
}

TEST(CParameterKR4, SDefaultFailureKeepsDefault) {
    CParameterKR4 p = IntegerRecord();
    ASSERT_EQ(p.Default(), ParValue::Int32(10));
    // A refused default still replaces the text, trimmed, but not the typed default. SDefault and
    // Default can therefore disagree, as they also do after the empty text below.
    p.SetSDefault(" 7y ");
    EXPECT_TRUE(p.BadValue());
    EXPECT_EQ(p.SDefault(), "7y");
    EXPECT_EQ(p.Default(), ParValue::Int32(10));
    p.SetSDefault("");  // empty: success, default stays as it was
    EXPECT_FALSE(p.BadValue());
    EXPECT_EQ(p.SDefault(), "");
    EXPECT_EQ(p.Default(), ParValue::Int32(10));
}

TEST(CParameterKR4, DefaultWriter) {
    CParameterKR4 p;
    p.SetDataType2(35);
    // 32768 is the highest of the sixteen bits alone. Reading its text back must give the positive
    // number, not the -32768 of a signed 16-bit value.
    p.SetDefault(ParValue::Int32(32768));
    EXPECT_EQ(p.SDefault(), "1000000000000000");
    p.SetSValue(p.SDefault());
    EXPECT_EQ(p.Value(), ParValue::Int32(32768));  // bit 15 survives
    EXPECT_TRUE(p.IsDefault());
    p.SetDataType2(7);
    p.SetDefault(ParValue::Int32(1));
    EXPECT_TRUE(p.BadValue());
    EXPECT_EQ(p.SDefault(), "");
}

TEST(CParameterKR4, LimitWritersFormatAndFlag) {
    CParameterKR4 p;
    p.SetNoOfDecimalDigits(1);
    p.SetDataType2(8);
    // -1.25 is exact in binary and lies halfway between two results, so "-1.3" pins rounding away
    // from zero, where rounding to even would give "-1.2".
    p.SetLowerLimit(ParValue::Float32(-1.25f));
    EXPECT_EQ(p.SLowerLimit(), ParValue::Text("-1.3"));
    EXPECT_FALSE(p.BadValue());
    p.SetDataType2(7);
    p.SetUpperLimit(ParValue::Int32(5));
    EXPECT_TRUE(p.BadValue());
    // Setting the limit text directly does not go through the format, so the number is accepted
    // here although SetUpperLimit has just failed with it.
    p.SetSUpperLimit(ParValue::Int32(5));
    EXPECT_EQ(p.SUpperLimitText(), "5");
}

TEST(CParameterKR4, DisplayType) {
    struct Case {
        bool readOnly, binIn, conIn;
        int expected;
    };
    // Read-only outranks both input kinds, and binector outranks connector: with both inputs set
    // and the record writable, the result is 2.
    const Case cases[] = {
        {false, false, false, 0}, {true, false, true, 1},  {true, true, false, 1},
        {false, true, true, 2},   {false, false, true, 3},
    };
    for (const auto& c : cases) {
        CParameterKR4 p;
        p.SetReadOnly(c.readOnly);
        p.SetIsBinectorIn(c.binIn);
        p.SetIsConnectorIn(c.conIn);
        // Works out the type from the three flags and stores it for DisplayType, so it has to be
        // called after the flags are set.
        p.GetDisplayType();
        EXPECT_EQ(p.DisplayType(), c.expected);
    }
}

// ---------------------------------------------------------------- value texts

class EnumRecordTest : public ::testing::Test {
protected:
    // Given to the fake file and to FirstSlotPosition alike, so that both agree on where the first
    // slot begins.
    static constexpr std::size_t prefix = 10;
    // Holds one slot more than the three lines the record is given, so that reading past the
    // enumeration would show up as "beyond". The blanks around the texts show where they are
    // trimmed. Declared before the record, which is given its address, so that it is destroyed
    // after it.
    FakeEnumTextSource source{{"Off", "On ", "  Auto  ", "beyond"}, prefix};
    CParameterKR4 record;

    void SetUp() override {
        record.SetDataType2(6);
        record.SetParType2(1);
        record.SetNumberOfEnumLines(3);
        record.SetPtrFirstEnumText(static_cast<std::int32_t>(source.FirstSlotPosition(prefix)));
        record.SetFileNrParText(FakeEnumTextSource::firstHandle);
        record.SetEnumTextSource(&source);
        record.SetLowerLimit(ParValue::Int32(0));
        record.SetUpperLimit(ParValue::Int32(2));
    }
};

TEST_F(EnumRecordTest, ValueWriterReadsTheValueText) {
    record.SetValue(ParValue::Int32(2));
    EXPECT_EQ(record.valueText(), "Auto");
    // SetValue takes 3 although the upper limit is 2. The file does have a fourth slot, so the
    // empty text shows that the number of lines bounds the lookup.
    record.SetValue(ParValue::Int32(3));  // beyond the enumeration
    EXPECT_EQ(record.valueText(), "");
    record.SetValue(ParValue::Int32(0));
    EXPECT_EQ(record.valueText(), "Off");
    record.SetValue(ParValue::Int32(-1));
    EXPECT_EQ(record.valueText(), "");
    record.SetValue(ParValue::Float64(1.0));
    EXPECT_EQ(record.valueText(), "On");
    record.SetValue(ParValue::Float64(1.5));
    EXPECT_EQ(record.valueText(), "");
}

TEST_F(EnumRecordTest, InputPathReadsTheValueText) {
    record.SetSValue("1");
    EXPECT_EQ(record.valueText(), "On");
    record.SetSValue("3");  // above the limit: refused, text stays
    EXPECT_EQ(record.FaultText(), "Wert > Max");
    EXPECT_EQ(record.valueText(), "On");
}

TEST_F(EnumRecordTest, ReopensByPathWhenTheHandleIsClosed) {
    // The record still holds the old handle, so its next read fails to find an open file and has
    // to go by the path.
    source.CloseAll();
    record.SetValue(ParValue::Int32(2));
    EXPECT_EQ(record.valueText(), "Auto");
    EXPECT_EQ(source.reopens, 1);
    EXPECT_EQ(source.closes, 1);
    EXPECT_EQ(source.OpenCount(), 0u);  // the reopened file is closed again
    // The record takes over the new handle although that file is closed again straight away, which
    // is why the next write has to reopen once more.
    EXPECT_NE(record.FileNrParText(), FakeEnumTextSource::firstHandle);
    record.SetValue(ParValue::Int32(1));  // handle closed again: reopen again
    EXPECT_EQ(record.valueText(), "On");
    EXPECT_EQ(source.reopens, 2);
}

TEST_F(EnumRecordTest, NoTextWhenTheFileCannotBeReopened) {
    source.CloseAll();
    source.reopenable = false;
    // A text that cannot be fetched does not make the value bad; the number is stored and shown as
    // usual.
    record.SetValue(ParValue::Int32(1));
    EXPECT_EQ(record.valueText(), "");
    EXPECT_FALSE(record.BadValue());
    EXPECT_EQ(record.SValue(), "1");
}

TEST_F(EnumRecordTest, ReadFailureYieldsEmptyText) {
    // Points far behind the end of the fake file, so the read itself fails while the handle is
    // good.
    record.SetPtrFirstEnumText(1000000);
    record.SetValue(ParValue::Int32(1));
    EXPECT_EQ(record.valueText(), "");
}

TEST_F(EnumRecordTest, NoSourceNoText) {
    record.SetEnumTextSource(nullptr);
    record.SetValue(ParValue::Int32(1));
    EXPECT_EQ(record.valueText(), "");
    EXPECT_TRUE(record.GetEnumBitTexts().empty());
}

TEST_F(EnumRecordTest, EnumerationLines) {
    const auto lines = record.GetEnumBitTexts();
    ASSERT_EQ(lines.size(), 3u);
    const char* texts[] = {"Off", "On ", "  Auto  "};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].Typ, 1);
        EXPECT_EQ(lines[i].LineNr, static_cast<int>(i));
        EXPECT_EQ(lines[i].Value, static_cast<int>(i));
        // Lines carry the whole field of 32 characters, so "Off" is followed by 29 blanks. Callers
        // that want the bare text trim it themselves, unlike with valueText.
        std::string expected = texts[i];
        expected.resize(32, ' ');
        EXPECT_EQ(lines[i].Text1, expected);  // the full field, spaces kept
        EXPECT_EQ(lines[i].Text2, "");
    }
}

TEST_F(EnumRecordTest, EnumerationLinesAfterTheFilesWereClosed) {
    source.CloseAll();
    const auto lines = record.GetEnumBitTexts();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(std::string(TrimSpaces(lines[2].Text1)), "Auto");
    // All three lines are read through one reopened file, which is closed after the last of them.
    EXPECT_EQ(source.reopens, 1);  // once per call
    EXPECT_EQ(source.OpenCount(), 0u);
}

TEST_F(EnumRecordTest, EnumerationStopsAtAFailedRead) {
    // The fifth read fails and ends the list, but the four lines read before it are kept. The
    // result can thus be shorter than the number of lines set.
    record.SetNumberOfEnumLines(10);  // the file holds four slots
    EXPECT_EQ(record.GetEnumBitTexts().size(), 4u);
}

TEST(CParameterKR4, BitFieldLines) {
    // The texts come in pairs, off before on, so bit b has its texts in slots 2b and 2b + 1, and
    // the sixteen slots make eight lines.
    std::vector<std::string> slots;
    for (int b = 0; b < 8; ++b) {
        slots.push_back("bit" + std::to_string(b) + " off");
        slots.push_back("bit" + std::to_string(b) + " on");
    }
    FakeEnumTextSource source(slots);
    CParameterKR4 p;
    p.SetDataType2(35);
    p.SetParType2(2);
    p.SetNumberOfEnumLines(16);
    // Position 1 is the start of the first slot in a source built without a prefix.
    p.SetPtrFirstEnumText(1);
    p.SetFileNrParText(FakeEnumTextSource::firstHandle);
    p.SetEnumTextSource(&source);
    // 5 is binary 101, so bits 0 and 2 must report 1 and the other six 0.
    p.SetValue(ParValue::Int32(5));
    const auto lines = p.GetEnumBitTexts();
    ASSERT_EQ(lines.size(), 8u);
    for (int b = 0; b < 8; ++b) {
        EXPECT_EQ(lines[b].Typ, 2);
        EXPECT_EQ(lines[b].LineNr, b);
        EXPECT_EQ(lines[b].Value, (b == 0 || b == 2) ? 1 : 0) << b;
    }
    // Both texts are delivered whatever the state of the bit; Value tells which of them applies.
    EXPECT_EQ(std::string(TrimSpaces(lines[1].Text1)), "bit1 off");
    EXPECT_EQ(std::string(TrimSpaces(lines[1].Text2)), "bit1 on");
    EXPECT_EQ(p.valueText(), "");  // bit fields have no value text
}

TEST(CParameterKR4, NoLinesWithoutValueTexts) {
    FakeEnumTextSource source({"a", "b"});
    // Has a source and two lines but no kind of value text set, while the second record has the
    // kind but no lines. Either gap must end the call before the source is touched, which the read
    // count at the end confirms.
    CParameterKR4 plain;
    plain.SetEnumTextSource(&source);
    plain.SetNumberOfEnumLines(2);
    EXPECT_TRUE(plain.GetEnumBitTexts().empty());  // ParType2 0
    CParameterKR4 none;
    none.SetEnumTextSource(&source);
    none.SetParType2(1);
    EXPECT_TRUE(none.GetEnumBitTexts().empty());  // no lines
    EXPECT_EQ(source.reads, 0);
}

}  // namespace
}  // namespace paramorph
