// Complete description sets written byte by byte here, not by descgen.
#include <gtest/gtest.h>

#include "description/SourceDescription.h"
#include "description/TargetDescription.h"
#include "support/DescriptionFixture.h"
#include "support/TempDir.h"

namespace paramorph {
namespace {

using namespace testsupport;

// A record is 2 + 4 * 4 = 18 bytes, so record n starts at byte 18 * n. The four pointers are byte
// offsets, the first into the description file and the others into the text file.
void PutIndexRecord(std::string& bytes, std::uint16_t number, std::int32_t ppp, std::int32_t name,
                    std::int32_t firstIndexText, std::int32_t firstEnumText) {
    PutU16(bytes, number);
    PutI32(bytes, ppp);
    PutI32(bytes, name);
    PutI32(bytes, firstIndexText);
    PutI32(bytes, firstEnumText);
}

// Appends 26 bytes, which is why the index records below point to 0, 26, 52 and 78. `limits` goes
// in without a length, so it must be exactly 8 bytes: any other size would shift the link word and
// each record after it.
void PutParRecord(std::string& bytes, std::uint16_t attrWord, std::int16_t indexTextCount,
                  std::uint8_t quantity, std::uint8_t conversion, const std::string& limits,
                  std::uint16_t linkWord) {
    PutU16(bytes, 0);
    PutU16(bytes, attrWord);
    PutU16(bytes, static_cast<std::uint16_t>(indexTextCount));
    PutI32(bytes, 0);
    PutU8(bytes, quantity);
    PutU8(bytes, conversion);
    PutI32(bytes, 0);
    bytes += limits;
    PutU16(bytes, linkWord);
}

std::string IntLimits(std::int32_t lower, std::int32_t upper) {
    std::string bytes;
    PutI32(bytes, lower);
    PutI32(bytes, upper);
    return bytes;
}

// The limits keep the same 8 bytes whether they are floats or integers; the bytes do not tell
// which, so the attribute word has to match the helper chosen.
std::string FloatLimits(float lower, float upper) {
    std::string bytes;
    PutF32(bytes, lower);
    PutF32(bytes, upper);
    return bytes;
}

// GoogleTest builds a new fixture for each test, so each one writes and loads its own files, and a
// test that changes records cannot disturb another.
class HandMadeTarget : public ::testing::Test {
protected:
    void SetUp() override {
        // Text file: names at 0, 34, 68; index texts of 2000 at 102 and 136; value texts of 50 at
        // 170, 204, 238; the name of 60 is the last 32 bytes of the file.
        std::string text;
        // A slot takes 34 bytes, 32 of text and two more, so slot n starts at 34 * n. Adding or
        // reordering a slot moves the offsets used in the index records.
        PutTextSlot(text, "Speed");      // 0
        PutTextSlot(text, "Setpoints");  // 34
        PutTextSlot(text, "Mode \x80");  // 68, with the euro sign
        PutTextSlot(text, "Phase U");    // 102
        PutTextSlot(text, "Phase V");    // 136
        PutTextSlot(text, "Zero");       // 170
        PutTextSlot(text, "One");        // 204
        PutTextSlot(text, "Two");        // 238
        text += std::string(32, 'x');    // 272: a final field without its two bytes

        // Description file: 700 at 0, 2000 at 26, 50 at 52, 60 at 78 (all bits clear).
        std::string ppp;
        // The conversion byte is signed: 0xFD is -3 and, in the next record, 0xFA is -6. Both
        // float limits are exact in binary, so the test can compare them with plain equality.
        PutParRecord(ppp, 8 | 1u << 9, 0, 0x01, 0xFD, FloatLimits(-1.5f, 2.25f),
                     2u << 13 | 1u << 11);
        PutParRecord(ppp, 2 | 1u << 10 | 1u << 14, 2, 22, 0xFA, IntLimits(-5, 0x7FFFFFFF), 1u << 4);
        // Limits 0 to 2 allow three values, and the text file holds one slot for each: 2 - 0 + 1 =
        // 3.
        PutParRecord(ppp, 6 | 1u << 10, 0, 4, 70, IntLimits(0, 2), 1u << 10);
        PutParRecord(ppp, 0, 0, 0, 0, IntLimits(0, 0), 0);

        std::string index;
        PutIndexRecord(index, 700, 0, 0, 0, 0);
        PutIndexRecord(index, 2000, 26, 34, 102, 0);
        PutIndexRecord(index, 50, 52, 68, 0, 170);
        PutIndexRecord(index, 60, 78, 272, 0, 0);  // name at 272: the last 32 bytes
        index += "\x01\x02\x03";                   // a tail shorter than a record

        // The lines mix the endings CR LF, LF and a lone CR, and the first has blanks after its
        // value. Parameter 2000 has three lines, so four index records give six parameters.
        const std::string set =
            "0700 000    1.5             \r\n"
            "2000 000    -3\r\n"
            "2000 001    4\r\n"
            "2000 002    5\r\n"
            "0050 000    1\n"
            "0060 000    7\r";
        files_.folder = dir_ / "Kr4s";
        files_.prefix = "kr4s_";
        files_.version = "100";
        files_.textExtension = ".ita";
        WriteBytes(files_.IndexPath(), index);
        WriteBytes(files_.DescriptionPath(), ppp);
        WriteBytes(files_.TextPath(), text);
        WriteBytes(files_.DefaultPath(), set);
        // All four files must be on disk before this call. If the assertion fails, GoogleTest
        // skips the test body, so no test runs on a half-built set.
        ASSERT_TRUE(loader_.LoadTargetSet(files_, sink_, set_));
        // The index file's tail is named (it may be a cut record); it touches no parameter.
        ASSERT_EQ(sink_.Count(), 1u);
        // Must hold before the first entry is taken by reference below, since indexing an empty
        // list would be undefined.
        ASSERT_EQ(loader_.LastDamage().Entries().size(), 1u);
        const DamageEntry& tail = loader_.LastDamage().Entries()[0];
        EXPECT_EQ(tail.kind, DamageKind::PartRecordAtEnd);
        EXPECT_EQ(tail.path, PathText(files_.IndexPath()));
        // The place is a byte offset here: four whole records of 18 bytes end at 72, where the
        // three stray bytes begin.
        EXPECT_EQ(tail.place, 72);
        EXPECT_EQ(tail.count, 0u);
        for (const CParameterKR4& record : set_.ColKR4) EXPECT_FALSE(record.DescriptionDamaged());
    }

    // The result of Find is dereferenced unchecked, so the key must be one the default file lists,
    // written without leading zeros: "0050 000" becomes "50.0".
    CParameterKR4& Record(const char* key) { return *set_.ColKR4.Find(key); }

    // Declared first and so destroyed last, after the loader that worked on files in this folder.
    TempDir dir_;
    DescriptionFileSet files_;
    RecordingSink sink_;
    TargetDescription loader_;
    TargetParameterSet set_;
};

TEST_F(HandMadeTarget, ReadsEveryFieldFromItsPlace) {
    EXPECT_EQ(loader_.TargetIndex().Count(), 4u);
    EXPECT_EQ(set_.ColKR4.Count(), 6u);

    const CParameterKR4& speed = Record("700.0");
    EXPECT_EQ(speed.text(), "Speed");
    EXPECT_TRUE(speed.ReadOnly());
    EXPECT_EQ(speed.DataType(), 3);
    EXPECT_EQ(speed.LowerLimit().Kind(), ParValueKind::Float32);
    EXPECT_EQ(speed.LowerLimit().AsDouble(), -1.5);
    EXPECT_EQ(speed.UpperLimit().AsDouble(), 2.25);
    EXPECT_EQ(speed.dimension(), "mm");
    EXPECT_TRUE(speed.IsConnectorOut());
    // The default is formatted anew, not copied from the file: "1.5" with its trailing blanks
    // comes back as "1.50".
    EXPECT_EQ(speed.SDefault(), "1.50");
    EXPECT_EQ(speed.DisplayType(), 1);

    const CParameterKR4& first = Record("2000.0");
    EXPECT_EQ(first.text(), "Setpoints");
    // The count follows the three lines of the default file, not the index text count of 2 in the
    // description record.
    EXPECT_EQ(first.indexCount(), 3);
    EXPECT_EQ(first.IndexText(), "Phase U");
    // Index n reads the slot at 102 + 34 * n, so index 1 reads 136. Index 2 would reach 170, which
    // holds "Zero", a value text of parameter 50; the text count is what keeps it out.
    EXPECT_EQ(Record("2000.1").IndexText(), "Phase V");
    EXPECT_EQ(Record("2000.2").IndexText(), "");  // IndexTextCount is 2
    // 0x7FFFFFFF fits a double exactly; a detour through float would round it to 2147483648.
    EXPECT_EQ(first.UpperLimit().AsDouble(), 2147483647.0);
    EXPECT_EQ(first.dimension(), "");  // 22.-6 is held with the empty text
    EXPECT_EQ(first.DisplayType(), 3);
    EXPECT_EQ(first.ParType2(), 0);

    const CParameterKR4& mode = Record("50.0");
    // In target texts byte 0x80 is the euro sign, as in Windows-1252. The source test below
    // expects another reading of the high bytes.
    EXPECT_EQ(mode.text(), "Mode \u20AC");
    EXPECT_EQ(mode.ParType2(), 1);
    EXPECT_EQ(mode.numberOfEnumLines(), 3);
    // One more than the 170 stored in the index record: the accessor counts bytes from 1.
    EXPECT_EQ(mode.ptrFirstEnumText(), 171);
    EXPECT_EQ(mode.dimension(), "min");
    EXPECT_EQ(set_.BinectorSources.Count(), 3u);
    EXPECT_EQ(set_.BinectorSources.At(2).key(), "50.0");
}

// The indices of a number share one description (read once) and keep their own default and
// index text; a change of a description through one record leaves the others as they were.
TEST_F(HandMadeTarget, IndicesShareTheirNumbersDescriptionAndKeepTheirOwnDefault) {
    CParameterKR4& zero = Record("2000.0");
    CParameterKR4& one = Record("2000.1");
    CParameterKR4& two = Record("2000.2");
    EXPECT_EQ(&zero.description(), &one.description());
    EXPECT_EQ(&zero.description(), &two.description());
    // The counter-check: without it, one description shared by the whole set would pass too.
    EXPECT_NE(&zero.description(), &Record("700.0").description());
    EXPECT_EQ(zero.SDefault(), "-3");
    EXPECT_EQ(one.SDefault(), "4");
    EXPECT_EQ(two.SDefault(), "5");
    EXPECT_EQ(two.Default().AsDouble(), 5.0);
    EXPECT_EQ(one.IndexText(), "Phase V");

    // Two ways to change a shared description are tried: through a copy outside the set, and
    // directly through a record in it.
    CParameterKR4 copy = one;
    copy.SetText("Other");
    two.SetDimension("rpm");
    EXPECT_EQ(copy.text(), "Other");
    EXPECT_EQ(two.dimension(), "rpm");
    for (const CParameterKR4* record : {&zero, &one}) {
        EXPECT_EQ(record->text(), "Setpoints");
        EXPECT_EQ(record->dimension(), "");
        EXPECT_EQ(record->DisplayType(), 3);
    }
    // Only the dimension of this record was changed. The name is still there, so its separate
    // description began with the shared contents, not empty.
    EXPECT_EQ(two.text(), "Setpoints");
}

// Fields that end exactly at the end of their file are read. (Pointers past the end refuse the
// whole set: DamagedSetTest.)
TEST_F(HandMadeTarget, FieldsEndingAtTheEndOfTheirFileAreRead) {
    // Three ends meet in this parameter: its description is bytes 78 to 103 of a 104-byte file,
    // its name closes the text file, and its default line ends in a lone CR.
    const CParameterKR4& last = Record("60.0");
    EXPECT_EQ(last.text(), std::string(32, 'x'));  // the last 32 bytes of the file
    EXPECT_FALSE(last.ReadOnly());
    EXPECT_FALSE(last.isIndexed());
    EXPECT_EQ(last.dimension(), "");
    EXPECT_EQ(last.LowerLimit(), ParValue::Int32(0));
    EXPECT_EQ(last.UpperLimit(), ParValue::Int32(0));
    EXPECT_EQ(last.DataType2(), 0);
}

TEST_F(HandMadeTarget, ValueTextsComeFromConsecutiveSlots) {
    // The files are closed first, so the value texts must still be obtainable after that.
    loader_.CloseTargetDescriptionFiles();
    const auto lines = Record("50.0").GetEnumBitTexts();
    ASSERT_EQ(lines.size(), 3u);
    // Value texts keep their padding to the full 32 characters, 4 + 28 here, while text() returns
    // a name without it.
    EXPECT_EQ(lines[0].Text1, "Zero" + std::string(28, ' '));
    EXPECT_EQ(lines[2].Text1, "Two" + std::string(29, ' '));
}

TEST(HandMadeSource, NamesGetTheirUmlautsSpelledOutAndOnlyThreeFieldsCount) {
    TempDir dir;
    std::string text;
    // The literal is split because a hex escape takes every hex digit that follows: "\x81ber"
    // would read "be" as part of the number. Bytes 0x84, 0x94, 0x81, 0x9A and 0x99 are the DOS
    // umlauts and get spelled out; 0xC4 and 0xDF stay single letters.
    PutTextSlot(text,
                "Ger\x84t \x94l \x81"
                "ber \x9A\x99 \xC4\xDF");
    std::string ppp;
    // Five index texts are announced and all link bits are set, yet the record below leads to no
    // such texts. The load must succeed regardless.
    PutParRecord(ppp, 1u << 14 | 1u << 10 | 6, 5, 1, 0xFD, IntLimits(0, 4), 0xFFFF);
    std::string index;
    // Both text pointers are -1, which is no place in a file; a source set has to load without
    // following them.
    PutIndexRecord(index, 112, 0, 0, -1, -1);
    DescriptionFileSet files;
    files.folder = dir.Path();
    files.prefix = "krst_";
    files.version = "003";
    files.textExtension = "deu";
    WriteBytes(files.IndexPath(), index);
    WriteBytes(files.DescriptionPath(), ppp);
    WriteBytes(files.TextPath(), text);
    WriteBytes(files.DefaultPath(), "0112 000    1\r\n0112 001    2\r\n");
    RecordingSink sink;
    ColKR3Set set;
    ASSERT_TRUE(LoadSourceSet(files, sink, set));
    ASSERT_EQ(set.Count(), 2u);
    // Position 1 is the second default line, so the key is 112.1 and the default 2, while name and
    // dimension come from the one description of 112.
    const CParameterKR3& record = set.At(1);
    EXPECT_EQ(record.key(), "112.1");
    EXPECT_EQ(record.text(), "Geraet oel ueber UeOe \u00C4\u00DF");
    EXPECT_TRUE(record.isIndexed());
    EXPECT_FALSE(record.ReadOnly());
    EXPECT_EQ(record.dimension(), "mm");
    EXPECT_EQ(record.SDefault(), "2");
}

}  // namespace
}  // namespace paramorph
