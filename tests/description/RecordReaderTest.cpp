// The binary layouts, checked against bytes written by hand (not by descgen), so that the reader
// and the builder cannot share one misunderstanding.
#include <gtest/gtest.h>

#include <limits>

#include "description/DefaultFile.h"
#include "description/DescriptionRecords.h"
#include "description/ZZZIndex.h"
#include "support/DescriptionFixture.h"

namespace paramorph {
namespace {

using testsupport::PutF32;
using testsupport::PutI32;
using testsupport::PutU16;
using testsupport::PutU8;

// An index record is 18 bytes: a 16-bit number, then four 32-bit offsets, lowest byte first, so BC
// 02 is 0x02BC = 700. Offsets count from 0 and positions from 1, which is why 26 comes back as 27.
// The explicit length 18 is needed because the literal holds zero bytes; without it the string
// would end at the first of them.
TEST(IndexFile, ReadsLittleEndianFieldsAndTurnsOffsetsIntoPositions) {
    // number 700, ptrPPP 26, ptrParText 0x01020304, first index text 68, first enum text 0
    const std::string bytes(
        "\xBC\x02"
        "\x1A\x00\x00\x00"
        "\x04\x03\x02\x01"
        "\x44\x00\x00\x00"
        "\x00\x00\x00\x00",
        18);
    ZZZIndex index;
    ASSERT_TRUE(index.Load(BinaryFile::FromBytes(bytes), true));
    ASSERT_EQ(index.Count(), 1u);
    const CZZZElement* element = index.Find(700);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->key(), "700");
    EXPECT_EQ(element->ptrPPP(), 27);
    // Four different bytes make a wrong byte order visible: read the other way round, the offset
    // would be 0x04030201.
    EXPECT_EQ(element->ptrParText(), 0x01020305);
    EXPECT_EQ(element->ptrFirstIndexText(), 69);
    EXPECT_EQ(element->ptrFirstEnumText(), 1);
}

// With false as second argument the two text pointers stay 0. A stored offset of 100 would
// otherwise give 101, and even a stored 0 would give 1, so 0 can only mean that the field was not
// taken over.
TEST(IndexFile, SourceIndexLeavesTheTextPointersOfTheTargetAlone) {
    std::string bytes;
    PutU16(bytes, 5);
    for (int i = 0; i < 4; ++i) PutI32(bytes, 100);
    ZZZIndex index;
    ASSERT_TRUE(index.Load(BinaryFile::FromBytes(bytes), false));
    EXPECT_EQ(index.Find(5)->ptrPPP(), 101);
    EXPECT_EQ(index.Find(5)->ptrFirstIndexText(), 0);
    EXPECT_EQ(index.Find(5)->ptrFirstEnumText(), 0);
}

// Two whole records take 2 * 18 = 36 bytes; byte 37 begins a third one that is dropped without
// failing the load.
TEST(IndexFile, ThirtySevenBytesGiveTwoRecordsAndTheTailIsIgnored) {
    std::string bytes;
    for (std::uint16_t number : {10, 20}) {
        PutU16(bytes, number);
        for (int i = 0; i < 4; ++i) PutI32(bytes, 0);
    }
    // 0x1E is the low byte of 30, hence the check below that no record 30 was made from it.
    bytes.push_back('\x1E');  // the start of a third record
    ASSERT_EQ(bytes.size(), 37u);
    ZZZIndex index;
    ASSERT_TRUE(index.Load(BinaryFile::FromBytes(bytes), true));
    EXPECT_EQ(index.Count(), 2u);
    EXPECT_NE(index.Find(10), nullptr);
    EXPECT_NE(index.Find(20), nullptr);
    EXPECT_EQ(index.Find(30), nullptr);
}

// The number is a signed 16-bit field: 0xFFFE is 65534 - 65536 = -2, and the key is built from the
// signed value.
TEST(IndexFile, NegativeNumbersKeepTheirSign) {
    std::string bytes;
    PutU16(bytes, 0xFFFE);
    for (int i = 0; i < 4; ++i) PutI32(bytes, 0);
    ZZZIndex index;
    ASSERT_TRUE(index.Load(BinaryFile::FromBytes(bytes), true));
    ASSERT_NE(index.Find(-2), nullptr);
    EXPECT_EQ(index.Find(-2)->key(), "-2");
}

TEST(IndexFile, ANumberListedTwiceIsRefusedWithBothRecords) {
    // The repetition reported is the first one in the file, with its number's first record
    // (positions of 18-byte records: 1, 19, 37, 55, 73).
    struct Case {
        std::vector<std::uint16_t> numbers;
        int number;
        std::int64_t first;
        std::int64_t second;
    };
    const Case cases[] = {
        {{7, 8, 7}, 7, 1, 37},
        {{9, 3, 9, 3}, 9, 1, 37},   // 3 is repeated too, but later in the file
        {{9, 3, 3, 9}, 3, 19, 37},  // the smaller number's repetition comes first
        {{5, 5, 5}, 5, 1, 19},      // three times: the first two
        {{1, 2, 4, 2, 4, 4}, 2, 19, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.numbers));
        std::string bytes;
        for (std::uint16_t number : c.numbers) {
            PutU16(bytes, number);
            for (int i = 0; i < 4; ++i) PutI32(bytes, 0);
        }
        ZZZIndex index;
        ZZZIndex::Duplicate duplicate;
        // The third argument is optional and receives the number with both positions when the load
        // is refused.
        EXPECT_FALSE(index.Load(BinaryFile::FromBytes(bytes), true, &duplicate));
        // A refused load leaves the index empty, even of the records that came before the
        // repetition.
        EXPECT_EQ(index.Count(), 0u);
        EXPECT_EQ(index.Find(c.numbers[0]), nullptr);
        EXPECT_EQ(duplicate.number, c.number);
        EXPECT_EQ(duplicate.firstPosition, c.first);
        EXPECT_EQ(duplicate.secondPosition, c.second);
    }
}

TEST(IndexFile, EveryNumberIsFoundWhateverTheOrderOfTheFile) {
    std::string bytes;
    const std::vector<std::uint16_t> numbers = {700, 2, 65535, 31, 1, 1000};
    for (std::uint16_t number : numbers) {
        PutU16(bytes, number);
        // Offset equal to number gives each record its own pointer, such as 700 leading to
        // position 701.
        PutI32(bytes, number);  // ptrPPP tells the records apart
        for (int i = 0; i < 3; ++i) PutI32(bytes, 0);
    }
    ZZZIndex index;
    ASSERT_TRUE(index.Load(BinaryFile::FromBytes(bytes), true));
    ASSERT_EQ(index.Count(), numbers.size());
    // File order is kept; 65535 is the stored form of -1.
    const std::vector<int> inFileOrder = {700, 2, -1, 31, 1, 1000};
    for (std::size_t i = 0; i < inFileOrder.size(); ++i) {
        EXPECT_EQ(index.At(i).number(), inFileOrder[i]);
        ASSERT_NE(index.Find(inFileOrder[i]), nullptr) << inFileOrder[i];
        // Comparing addresses shows that both ways of access reach the same stored element, not
        // equal copies.
        EXPECT_EQ(index.Find(inFileOrder[i]), &index.At(i));
        // The unsigned number is used here because the offset was written as 32 bits: the record
        // numbered -1 has offset 65535 and so position 65536.
        EXPECT_EQ(index.Find(inFileOrder[i])->ptrPPP(), PositionFromOffset(numbers[i]));
    }
    EXPECT_EQ(index.Find(3), nullptr);
    // 100000 does not fit the 16-bit number field, so no record can have it; asking for it must
    // simply find nothing.
    EXPECT_EQ(index.Find(100000), nullptr);
}

// Position is offset + 1, and 0 stands for nowhere. The largest 32-bit offset belongs to the
// refused values because adding 1 to it would leave the 32-bit range.
TEST(Positions, OffsetsThatNameNoByteBecomeNowhere) {
    EXPECT_EQ(PositionFromOffset(0), 1);
    EXPECT_EQ(PositionFromOffset(1000), 1001);
    EXPECT_EQ(PositionFromOffset(-1), 0);
    EXPECT_EQ(PositionFromOffset(std::numeric_limits<std::int32_t>::min()), 0);
    EXPECT_EQ(PositionFromOffset(std::numeric_limits<std::int32_t>::max()), 0);
}

// Builds one 26-byte record. Counted from 0, the attribute word is at 2, the text count at 4, the
// two unit bytes at 10 and 11, the limits at 16 and 20 and the link word at 24. The fields marked
// as not read get conspicuous values, so a reader that is off by a field picks up something the
// tests notice.
std::string ParRecordBytes(std::uint16_t attrWord, std::int16_t indexTextCount,
                           std::uint8_t quantity, std::uint8_t conversion, std::uint16_t linkWord) {
    std::string bytes;
    PutU16(bytes, 0xAAAA);  // not read
    PutU16(bytes, attrWord);
    PutU16(bytes, static_cast<std::uint16_t>(indexTextCount));
    PutI32(bytes, -1);  // not read
    PutU8(bytes, quantity);
    PutU8(bytes, conversion);
    PutI32(bytes, -1);  // not read
    PutI32(bytes, -7);
    PutI32(bytes, 300000);
    PutU16(bytes, linkWord);
    return bytes;
}

// The three leading bytes put the record at position 4, which also proves that positions count
// from 1. The unit bytes are signed: 0xFD is 253 - 256 = -3.
TEST(DescriptionFile, ReadsTheRecordFieldsWithSignedUnitBytes) {
    const std::string bytes = "xyz" + ParRecordBytes(0xC623, -3, 0x01, 0xFD, 0xE81A);
    const auto record = ReadParRecord(BinaryFile::FromBytes(bytes), 4);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->AttrWord, 0xC623);
    EXPECT_EQ(record->TypeCode(), 0x23);
    EXPECT_EQ(record->IndexTextCount, -3);
    EXPECT_EQ(record->quantityCode, 1);
    EXPECT_EQ(record->conversionCode, -3);
    EXPECT_EQ(record->lowerLimitInteger, -7);
    EXPECT_EQ(record->upperLimitInteger, 300000);
    EXPECT_EQ(record->LinkWord, 0xE81A);
}

TEST(DescriptionFile, ReadsTheLimitsAsFloatsToo) {
    std::string bytes = ParRecordBytes(8, 0, 0, 0, 0);
    std::string floats;
    PutF32(floats, -1.5f);
    PutF32(floats, 1234.25f);
    // Overwrites both limits, bytes 16 to 23, in place. The record offers the same eight bytes as
    // integers and as floats; both test values are exact in binary, so plain equality is enough.
    bytes.replace(16, 8, floats);
    const auto record = ReadParRecord(BinaryFile::FromBytes(bytes), 1);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->lowerLimitFloat, -1.5f);
    EXPECT_EQ(record->upperLimitFloat, 1234.25f);
}

TEST(DescriptionFile, ARecordRunningPastTheEndIsNotRead) {
    // 26 + 2 = 28 bytes: a record at position 3 covers 3 to 28, one at position 4 would need byte
    // 29.
    const BinaryFile file = BinaryFile::FromBytes(ParRecordBytes(0, 0, 0, 0, 0) + "ab");
    EXPECT_TRUE(ReadParRecord(file, 1));
    EXPECT_TRUE(ReadParRecord(file, 3));   // ends exactly at the end of the file
    EXPECT_FALSE(ReadParRecord(file, 4));  // one byte too far
    EXPECT_FALSE(ReadParRecord(file, 0));
    EXPECT_FALSE(ReadParRecord(file, -5));
    // Position plus record length would overflow here, so the bounds check must not depend on that
    // sum.
    EXPECT_FALSE(ReadParRecord(file, std::numeric_limits<std::int64_t>::max()));
}

TEST(TextFile, ReadsExactly32BytesAndOnlyInsideTheFile) {
    std::string bytes;
    testsupport::PutTextSlot(bytes, "  Motor speed");
    testsupport::PutTextSlot(bytes, "Last");
    // Slots are 34 bytes apart, so the second begins at position 35. Cutting the file to 66 bytes
    // removes the last two bytes of that slot but leaves its 32 text bytes, 35 to 66, whole;
    // position 36 would need byte 67.
    const BinaryFile file = BinaryFile::FromBytes(bytes.substr(0, 34 + 32));
    const auto first = ReadTextField(file, 1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->size(), 32u);
    // Decoding strips the leading blanks as well as the filling behind the text.
    EXPECT_EQ(DecodeTextField(*first), "Motor speed");
    EXPECT_TRUE(ReadTextField(file, 35));
    EXPECT_FALSE(ReadTextField(file, 36));
}

TEST(TextFile, SourceNamesGetTheDosUmlautsSpelledOut) {
    const std::string field = std::string("M\x84\x94\x81\x9A\x99 \xC4\xDF") + std::string(22, ' ');
    // Only the five DOS codes are spelled out: 84, 94, 81, 9A and 99 become ae, oe, ue, Ue and Oe.
    // C4 and DF are already Windows-1252 letters and stay single characters.
    EXPECT_EQ(DecodeSourceName(field), "MaeoeueUeOe \u00C4\u00DF");
    // Target names are decoded as they are.
    EXPECT_EQ(DecodeTextField(field), "M\u201E\u201D\u0081\u0161\u2122 \u00C4\u00DF");
}

// The number is in columns 1 to 4, the index in 6 to 8, and the default starts in column 13 with
// at most 16 characters, so XYZ is cut off. Blanks may pad a number, but a blank number on a line
// with other content is an error. A line may end after the index, which gives an empty default;
// ending before it is an index error.
TEST(DefaultFile, ReadsNumberIndexAndDefaultByColumn) {
    struct Case {
        const char* line;
        DefaultLineStatus status;
        int number;
        int index;
        const char* defaultText;
    };
    const Case cases[] = {
        {"0700 000    12.50           ", DefaultLineStatus::Ok, 700, 0, "12.50"},
        {"2000 012    722:0", DefaultLineStatus::Ok, 2000, 12, "722:0"},
        {" 700   3    1", DefaultLineStatus::Ok, 700, 3, "1"},
        {"0700 000", DefaultLineStatus::Ok, 700, 0, ""},
        {"0700 000    0123456789abcdefXYZ", DefaultLineStatus::Ok, 700, 0, "0123456789abcdef"},
        {"0700 000    \xB5s", DefaultLineStatus::Ok, 700, 0, "\u00B5s"},
        {"-001 000    5", DefaultLineStatus::Ok, -1, 0, "5"},
        {"    ", DefaultLineStatus::Blank, 0, 0, ""},
        {"", DefaultLineStatus::Blank, 0, 0, ""},
        {"07a0 000    1", DefaultLineStatus::NumberNotNumeric, 0, 0, ""},
        {"     000    1", DefaultLineStatus::NumberNotNumeric, 0, 0, ""},
        {"0700 0-0    1", DefaultLineStatus::IndexNotNumeric, 0, 0, ""},
        {"0700", DefaultLineStatus::IndexNotNumeric, 0, 0, ""},
        {"0700 1.5    1", DefaultLineStatus::IndexNotNumeric, 0, 0, ""},
    };
    for (const auto& c : cases) {
        DefaultLine line;
        EXPECT_EQ(ParseDefaultLine(c.line, line), c.status) << c.line;
        // For the other statuses the number, index and text in the table are only placeholders and
        // are not compared.
        if (c.status != DefaultLineStatus::Ok) continue;
        EXPECT_EQ(line.number, c.number) << c.line;
        EXPECT_EQ(line.index, c.index) << c.line;
        EXPECT_EQ(line.defaultText, c.defaultText) << c.line;
    }
}

}  // namespace
}  // namespace paramorph
