/*
 * Writes a small drive description into a temporary folder, loads it and checks the resulting
 * parameter set: record order, names, limits, units, value texts and source lists. The
 * TargetLoader tests share a fixture that has loaded the English texts without a message before
 * the body runs, so a body starts from a full set_ and looks records up by "number.index" keys.
 * Some bodies then close the files, load a second language or load again into the same set. The
 * TargetLoaderFiles tests build their own loader, because there the files are missing, unopenable
 * or named in unusual ways.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "description/TargetDescription.h"
#include "support/DescriptionFixture.h"
#include "support/TempDir.h"

namespace paramorph {
namespace {

using testsupport::RecordingSink;
using testsupport::TempDir;
using testsupport::WriteDescription;

// A target drive with one parameter of every kind the loader tells apart.
constexpr const char* kTargetSource = R"(
prefix kr4s_
version 012

param 700
name Drehzahl | Speed | Velocidad | Vitesse | Velocita
type float
decimals 2
unit 11 67
limits -10.5 6000.25
default 1500.00

param 701
name Length
unit 1 -3
limits -100 100
default 25

param 2000
name Fixed setpoints
limits -100 100
index 0 0 Sollwert 1 | Setpoint 1 | Consigna 1 | Consigne 1 | Riferimento 1
index 1 10 Sollwert 2 | Setpoint 2 | Consigna 2 | Consigne 2 | Riferimento 2
index 2 20

param 947
name Fault memory
flags readonly
index 0 0 Fault 1
index 1 0 Fault 2
index 2 0 Fault 3
index 3 0 Fault 4
index 4 0 Fault 5
index 5 0 Fault 6
index 6 0 Fault 7
index 7 0 Fault 8

param 100
name Betriebsart | Mode | Modo | Mode | Modo
type enum
flags connector-out
value 0 Aus | Off | No | Non | No
value 1 Drehzahl | Speed | Velocidad | Vitesse | Velocita
value 2 Moment | Torque | Par | Couple | Coppia
value 3 Lage | Position | Posicion | Position | Posizione
value 4 Test
default 0

param 101
name Control word
type bits
flags binector-out connector-out
bit 0 0 Off 0
bit 0 1 On 0
bit 1 0 Off 1
bit 1 1 On 1
bit 7 0 Off 7
bit 7 1 On 7
default 0000000000000101

param 102
name Plain enum
type enum
limits 0 4
default 1

param 103
name Empty bit field
type bits
attrword 0x0423
limits 0 0
default 0

param 200
name Read-only input
flags readonly connector-in
default 0

param 201
name Binector input
type text
flags binector-in
default 0:0

param 202
name Connector input
type text
flags connector-in
default 100:0

param 300
name Motor selection
type enum
flags binector-out
index 0 1 Motor 1
index 1 2 Motor 2
value 0 None
value 1 Induction
value 2 Synchronous
)";

class TargetLoader : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so no test runs on a half-loaded set.
    // The message count is checked too, because the return value alone would not show a load that
    // succeeds but still reports something.
    void SetUp() override {
        files_ = WriteDescription(dir_.Path(), kTargetSource, ".eng");
        ASSERT_TRUE(loader_.LoadTargetSet(files_, sink_, set_)) << Messages();
        ASSERT_EQ(sink_.Count(), 0u) << Messages();
    }

    // Joins numbered messages and plain texts, one per line, so that a failed load shows its
    // reason in the test output.
    std::string Messages() const {
        std::string all;
        for (const auto& [number, value] : sink_.messages) {
            all += std::to_string(number) + " " + value + "\n";
        }
        for (const auto& text : sink_.texts) all += text + "\n";
        return all;
    }

    // Throws instead of returning null: ASSERT macros cannot be used in a function that returns a
    // value, and gtest turns the exception into a failure that names the key. The reference points
    // into set_, so look the record up again after another load into that set.
    CParameterKR4& Record(const char* key) {
        CParameterKR4* record = set_.ColKR4.Find(key);
        if (record == nullptr) throw std::runtime_error(std::string("no record ") + key);
        return *record;
    }

    // Keeps the order of the list, so comparing the result checks membership, order and duplicates
    // at once.
    static std::vector<std::string> Keys(const SourceList& list) {
        std::vector<std::string> keys;
        for (const CParameterKR4* record : list) keys.push_back(record->key());
        return keys;
    }

    // Declared first and so destroyed last: the folder outlives the loader and the set, whose
    // records go back to the text file in it.
    TempDir dir_;
    DescriptionFileSet files_;
    RecordingSink sink_;
    TargetDescription loader_;
    TargetParameterSet set_;
};

TEST_F(TargetLoader, BuildsOneRecordPerDefaultLineInFileOrder) {
    std::vector<std::string> keys;
    for (const CParameterKR4& record : set_.ColKR4) keys.push_back(record.key());
    // Parameters 2000, 947 and 300 have 3, 8 and 2 index lines; the other nine give one record
    // each with index 0, which makes 22 records. The order is that of the source and not numeric,
    // so 2000 stands before 947 and 100.
    const std::vector<std::string> expected = {
        "700.0", "701.0", "2000.0", "2000.1", "2000.2", "947.0", "947.1", "947.2",
        "947.3", "947.4", "947.5",  "947.6",  "947.7",  "100.0", "101.0", "102.0",
        "103.0", "200.0", "201.0",  "202.0",  "300.0",  "300.1"};
    EXPECT_EQ(keys, expected);
    // The index counts parameters, not records.
    EXPECT_EQ(loader_.TargetIndex().Count(), 12u);
    EXPECT_EQ(Record("2000.1").number(), 2000);
    EXPECT_EQ(Record("2000.1").index(), 1);
}

// The later indices report a count of 0, the same as a parameter without indices. Use isIndexed()
// to tell the two apart: it is true for 2000.2 and false for 700.0.
TEST_F(TargetLoader, TheFirstRecordOfAnIndexedParameterCountsItsIndices) {
    EXPECT_EQ(Record("2000.0").indexCount(), 3);
    EXPECT_EQ(Record("2000.1").indexCount(), 0);
    EXPECT_EQ(Record("2000.2").indexCount(), 0);
    EXPECT_EQ(Record("947.0").indexCount(), 8);
    EXPECT_EQ(Record("300.0").indexCount(), 2);
    EXPECT_EQ(Record("700.0").indexCount(), 0);
    EXPECT_TRUE(Record("2000.2").isIndexed());
    EXPECT_FALSE(Record("700.0").isIndexed());
}

TEST_F(TargetLoader, NamesAndIndexTextsComeFromTheChosenLanguage) {
    EXPECT_EQ(Record("700.0").text(), "Speed");
    EXPECT_EQ(Record("2000.0").IndexText(), "Setpoint 1");
    EXPECT_EQ(Record("2000.1").IndexText(), "Setpoint 2");
    EXPECT_EQ(Record("2000.2").IndexText(), "");  // beyond the index texts
    EXPECT_EQ(Record("947.6").IndexText(), "Fault 7");
    // The seventh index text is still read, while the eighth comes back as five question marks
    // although its source line has a text.
    EXPECT_EQ(Record("947.7").IndexText(), "?????");
    EXPECT_EQ(Record("300.1").IndexText(), "Motor 2");

    // The same loader fills a second set from the .deu file. In a line such as "Drehzahl | Speed |
    // ..." the first part belongs to .deu and the second to .eng.
    TargetParameterSet german;
    RecordingSink sink;
    DescriptionFileSet files = files_;
    files.textExtension = ".deu";
    ASSERT_TRUE(loader_.LoadTargetSet(files, sink, german));
    EXPECT_EQ(german.ColKR4.Find("700.0")->text(), "Drehzahl");
    EXPECT_EQ(german.ColKR4.Find("2000.1")->IndexText(), "Sollwert 2");
}

TEST_F(TargetLoader, LimitsKeepTheirKindAndFormatByTheValueFormat) {
    const CParameterKR4& speed = Record("700.0");
    EXPECT_EQ(speed.DataType2(), 8);
    EXPECT_EQ(speed.NoOfDecimalDigits(), 2);
    EXPECT_EQ(speed.DataType(), 3);
    EXPECT_EQ(speed.LowerLimit().Kind(), ParValueKind::Float32);
    // -10.5 and 6000.25 have exact binary fractions, so they survive 32-bit storage and can be
    // compared with EXPECT_EQ. A limit such as 0.1 would need a tolerance here.
    EXPECT_EQ(speed.LowerLimit().AsDouble(), -10.5);
    EXPECT_EQ(speed.UpperLimit().AsDouble(), 6000.25);
    // The two decimals of the parameter shape the text and not the number: -10.5 is shown as
    // "-10.50". Parameter 701 has no decimals line, keeps its limits as integers and shows 100 as
    // "100".
    EXPECT_EQ(speed.SLowerLimitText(), "-10.50");
    EXPECT_EQ(speed.SUpperLimitText(), "6000.25");
    EXPECT_EQ(speed.SDefault(), "1500.00");
    EXPECT_EQ(speed.Default().AsDouble(), 1500.0);

    const CParameterKR4& length = Record("701.0");
    EXPECT_EQ(length.DataType(), 1);
    EXPECT_EQ(length.LowerLimit().Kind(), ParValueKind::Int32);
    EXPECT_EQ(length.LowerLimit().AsDouble(), -100);
    EXPECT_EQ(length.SUpperLimitText(), "100");
    EXPECT_EQ(length.Default().AsDouble(), 25);
}

// The second number of "unit 1 -3" is negative; read as an unsigned byte it would be 253 and miss
// "mm". The expected text for 700 ends in a macron and a superscript one, which together stand for
// "to the power of minus one".
TEST_F(TargetLoader, UnitsComeFromSignedUnitBytes) {
    EXPECT_EQ(Record("700.0").dimension(), "min\u00AF\u00B9");
    EXPECT_EQ(Record("701.0").dimension(), "mm");
    EXPECT_EQ(Record("2000.0").dimension(), "");
}

TEST_F(TargetLoader, ValueTextsMakeEnumerationsAndBitFields) {
    struct Case {
        const char* key;
        int parType2;
        int lines;
    };
    // The line count follows the upper limit, not the number of text lines in the source. Limit 4
    // gives the values 0 to 4, so 5 lines. Limit 0x00FF covers bits 0 to 7 with one text for each
    // state, so 16 lines, although the source gives texts for just three bits.
    const Case cases[] = {
        {"100.0", 1, 5},   // enumeration, upper limit 4
        {"101.0", 2, 16},  // bit field, upper limit 0x00FF
        {"102.0", 0, 0},   // type 6 without value texts stays a plain integer
        {"103.0", 2, 0},   // bit field with upper limit 0
        {"300.0", 1, 3},   // indexed enumeration (value texts by the link word)
        {"300.1", 1, 3},  {"700.0", 0, 0}, {"2000.0", 0, 0},  // index texts are no value texts
    };
    for (const auto& c : cases) {
        const CParameterKR4& record = Record(c.key);
        EXPECT_EQ(record.ParType2(), c.parType2) << c.key;
        EXPECT_EQ(record.numberOfEnumLines(), c.lines) << c.key;
    }
    EXPECT_EQ(Record("101.0").DataType(), 8);
    // The default stays binary text as written, and its number is read from that text: 101 in
    // binary is 4 + 1 = 5.
    EXPECT_EQ(Record("101.0").SDefault(), "0000000000000101");
    EXPECT_EQ(Record("101.0").Default().AsDouble(), 5);
    // A record with value texts holds a nonzero file number for reading them later; one without
    // holds 0.
    EXPECT_NE(Record("100.0").FileNrParText(), 0);
    EXPECT_EQ(Record("700.0").FileNrParText(), 0);
}

// Parameter 200 carries both readonly and connector-in and gets display type 1, so readonly wins
// over the input flag. With connector-in alone, 202 gets type 3.
TEST_F(TargetLoader, DisplayTypesFollowReadOnlyAndInputFlags) {
    struct Case {
        const char* key;
        int displayType;
        bool readOnly;
    };
    const Case cases[] = {
        {"700.0", 0, false}, {"947.3", 1, true},  {"200.0", 1, true},
        {"201.0", 2, false}, {"202.0", 3, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Record(c.key).DisplayType(), c.displayType) << c.key;
        EXPECT_EQ(Record(c.key).ReadOnly(), c.readOnly) << c.key;
    }
    // A read-only record already has its read-only status after loading, and so does not ask for
    // user input.
    EXPECT_EQ(Record("200.0").loginfo().ParType(), ParTypeReadOnly);
    EXPECT_FALSE(Record("200.0").UserInputRequested());
    EXPECT_TRUE(Record("700.0").UserInputRequested());
    EXPECT_EQ(Record("201.0").DataType(), 7);
    EXPECT_EQ(Record("201.0").SDefault(), "0:0");
}

// Parameter 101 has both output flags and appears in both lists, and the indexed parameter 300
// adds one entry per index. Records without an output flag are left out.
TEST_F(TargetLoader, SourceListsStartWithTheFixedEntriesThenTheOutputsInSetOrder) {
    EXPECT_EQ(Keys(set_.BinectorSources),
              (std::vector<std::string>{"0.0", "1.0", "101.0", "300.0", "300.1"}));
    EXPECT_EQ(Keys(set_.ConnectorSources),
              (std::vector<std::string>{"0.0", "1.0", "100.0", "101.0"}));
    EXPECT_EQ(set_.BinectorSources.At(0).text(), "signal \"0\"");
    EXPECT_EQ(set_.BinectorSources.At(1).text(), "signal \"1\"");
    EXPECT_EQ(set_.ConnectorSources.At(0).text(), "const \"0\"");
    EXPECT_EQ(set_.ConnectorSources.At(1).text(), "const \"100\"");
    // The entry is found under number 1 although its text says 100, so do not take the number for
    // the constant's value.
    EXPECT_EQ(set_.ConnectorSources.At(1).number(), 1);
    EXPECT_FALSE(set_.ConnectorSources.At(1).isIndexed());
    // The outputs are the records of the set, not copies.
    EXPECT_EQ(set_.ConnectorSources.Find("100.0"), &Record("100.0"));
    // The fixed entries live in the source lists alone and cannot be looked up in the set.
    EXPECT_EQ(set_.ColKR4.Find("0.0"), nullptr);
}

// Closing first forces each GetEnumBitTexts() call to reopen the text file by itself and close it
// again, which the final open count confirms.
TEST_F(TargetLoader, ValueTextsAreReadAfterTheFilesWereClosed) {
    loader_.CloseTargetDescriptionFiles();

    CParameterKR4& mode = Record("100.0");
    const auto lines = mode.GetEnumBitTexts();
    ASSERT_EQ(lines.size(), 5u);
    const char* expected[] = {"Off", "Speed", "Torque", "Position", "Test"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[i].Typ, 1);
        EXPECT_EQ(lines[i].LineNr, i);
        EXPECT_EQ(lines[i].Value, i);
        EXPECT_EQ(lines[i].Text1.size(), 32u);  // the whole field
        EXPECT_EQ(lines[i].Text1.substr(0, std::string(expected[i]).size()), expected[i]);
    }
    // valueText() picks the line whose value is 2 and returns it without the padding that Text1
    // keeps.
    mode.SetValue(ParValue::Int32(2));
    EXPECT_EQ(mode.valueText(), "Torque");

    CParameterKR4& control = Record("101.0");
    // For a bit field, Value is the state of that bit in the current value, so the value is set
    // before the texts are read. 5 is 101 in binary: bits 0 and 2 read 1, the others 0.
    control.SetValue(ParValue::Int32(5));
    const auto bits = control.GetEnumBitTexts();
    ASSERT_EQ(bits.size(), 8u);
    EXPECT_EQ(bits[1].Text1.substr(0, 5), "Off 1");
    EXPECT_EQ(bits[1].Text2.substr(0, 4), "On 1");
    EXPECT_EQ(bits[7].Text2.substr(0, 4), "On 7");
    EXPECT_EQ(bits[3].Text1, std::string(32, ' '));  // a bit without texts
    std::vector<int> values;
    for (const auto& bit : bits) values.push_back(bit.Value);
    EXPECT_EQ(values, (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 0}));

    // Every file reopened on the way was closed again.
    EXPECT_EQ(set_.textFiles->OpenCount(), 0u);
}

// Reopening once and handing the handle to the records spares a reopen per record. A record leaves
// a handle it was given open, so the caller has to close it.
TEST_F(TargetLoader, AReopenedHandleServesAllRecords) {
    loader_.CloseTargetDescriptionFiles();
    const auto handle = loader_.ReopenTargetTextFile();
    ASSERT_TRUE(handle);
    EXPECT_EQ(loader_.TargetTextFilePath(), files_.TextPath());
    for (CParameterKR4& record : set_.ColKR4) record.SetFileNrParText(*handle);
    EXPECT_EQ(Record("300.1").GetEnumBitTexts().size(), 3u);
    EXPECT_EQ(set_.textFiles->OpenCount(), 1u);  // no further reopen was needed
    loader_.TextFiles()->CloseTextFile(*handle);
    EXPECT_EQ(set_.textFiles->OpenCount(), 0u);
}

TEST_F(TargetLoader, RecordsOfAnEarlierLoadKeepReadingTheirOwnTextFile) {
    TargetParameterSet german;
    DescriptionFileSet files = files_;
    files.textExtension = ".deu";
    ASSERT_TRUE(loader_.LoadTargetSet(files, sink_, german));
    loader_.CloseTargetDescriptionFiles();
    EXPECT_EQ(Record("100.0").GetEnumBitTexts()[1].Text1.substr(0, 5), "Speed");
    EXPECT_EQ(german.ColKR4.Find("100.0")->GetEnumBitTexts()[1].Text1.substr(0, 8), "Drehzahl");
}

TEST_F(TargetLoader, LoadingAgainReplacesEveryRecord) {
    CParameterKR4& before = Record("701.0");
    before.SetValue(ParValue::Int32(77));
    ASSERT_EQ(before.SValue(), "77");

    // Written to the same folder under the same prefix and version, so files_ still names the
    // files to load. The reference "before" belongs to the replaced records and is not used after
    // the load.
    testsupport::WriteDescription(dir_.Path(), R"(
prefix kr4s_
version 012
param 701
name Length
limits -100 100
default 3
param 5
name Other
flags binector-out
default 0
)");
    ASSERT_TRUE(loader_.LoadTargetSet(files_, sink_, set_));
    EXPECT_EQ(set_.ColKR4.Count(), 2u);
    EXPECT_EQ(Record("701.0").SValue(), "");
    EXPECT_EQ(Record("701.0").SDefault(), "3");
    EXPECT_EQ(set_.ColKR4.Find("700.0"), nullptr);
    // The lists are rebuilt, not extended: "0.0" and "1.0" appear once, and the outputs of the
    // first load are gone.
    EXPECT_EQ(Keys(set_.BinectorSources), (std::vector<std::string>{"0.0", "1.0", "5.0"}));
    EXPECT_EQ(Keys(set_.ConnectorSources), (std::vector<std::string>{"0.0", "1.0"}));
}

// Each round removes one of the four files. A single message shows that the load stops at the
// missing file, and the record placed in the set beforehand must still be there, so a failed load
// leaves the old set usable.
TEST(TargetLoaderFiles, AMissingFileIsNamedInMessage62AndNothingIsLoaded) {
    for (const char* missing : {".zzz", ".ppp", ".eng", ".set"}) {
        TempDir dir;
        const auto files = WriteDescription(dir.Path(), kTargetSource);
        std::filesystem::remove(files.PathOf(missing));

        TargetDescription loader;
        RecordingSink sink;
        TargetParameterSet set;
        set.ColKR4.Add(std::make_unique<CParameterKR4>());  // what an earlier load left
        EXPECT_FALSE(loader.LoadTargetSet(files, sink, set)) << missing;
        ASSERT_EQ(sink.messages.size(), 1u) << missing;
        EXPECT_EQ(sink.messages[0].first, 62);
        EXPECT_EQ(sink.messages[0].second, PathText(files.PathOf(missing)));
        EXPECT_TRUE(sink.texts.empty());
        EXPECT_EQ(set.ColKR4.Count(), 1u) << missing;
    }
}

// The path exists here, so a mere existence check would pass; the loader has to notice that it is
// not a regular file.
TEST(TargetLoaderFiles, AFolderInPlaceOfAFileCannotBeOpened) {
    TempDir dir;
    const auto files = WriteDescription(dir.Path(), kTargetSource);
    std::filesystem::remove(files.DescriptionPath());
    std::filesystem::create_directory(files.DescriptionPath());
    TargetDescription loader;
    RecordingSink sink;
    EXPECT_FALSE(loader.OpenTargetDescriptionFiles(files, sink));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], std::make_pair(62, PathText(files.DescriptionPath())));
}

TEST(TargetLoaderFiles, NamesThatLeaveTheDeviceFolderAreNotFollowed) {
    TempDir dir;
    // A complete set one folder above the device folder ...
    WriteDescription(dir.Path(), kTargetSource);
    std::filesystem::create_directory(dir / "Kr4s");
    struct Case {
        const char* prefix;
        const char* version;
        const char* extension;
    };
    // The first name would lead to the complete set above the device folder, so its failure cannot
    // be put down to a missing file. The refusal is reported with message 62, the same as for a
    // file that cannot be opened.
    const Case cases[] = {
        {"../kr4s_", "012", ".eng"},
        {"kr4s_", "/../../kr4s_012", ".eng"},
        {"kr4s_", "012", "/../x.eng"},
    };
    for (const auto& c : cases) {
        DescriptionFileSet files;
        files.folder = dir / "Kr4s";
        files.prefix = c.prefix;
        files.version = c.version;
        files.textExtension = c.extension;
        TargetDescription loader;
        RecordingSink sink;
        TargetParameterSet set;
        EXPECT_FALSE(loader.LoadTargetSet(files, sink, set)) << c.prefix << c.version;
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].first, 62);
    }
}

TEST(TargetLoaderFiles, APrefixWithTheLeadingSeparatorIsAccepted) {
    TempDir dir;
    auto files = WriteDescription(dir.Path(), kTargetSource);
    // One backslash in front of the name. Where the backslash is no path separator it would count
    // as part of the file name, and the files would not be found if it were kept.
    files.prefix = "\\kr4s_";
    TargetDescription loader;
    RecordingSink sink;
    TargetParameterSet set;
    EXPECT_TRUE(loader.LoadTargetSet(files, sink, set));
    EXPECT_EQ(sink.Count(), 0u);
}

}  // namespace
}  // namespace paramorph
