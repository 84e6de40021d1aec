#include <gtest/gtest.h>

#include <random>

#include "DnlBuilders.h"
#include "FilesTestSupport.h"
#include "files/SourceDnlFile.h"
#include "model/ParameterSet.h"

namespace paramorph {
namespace {

using testing::Korvel3Header;
using testing::Lines;
using testing::ParameterLine;
using testing::RecordingSink;
using testing::TempFolder;

// A small source set as the loader builds it: identity, then the default text.
ColKR3Set MakeSourceSet() {
    ColKR3Set set;
    const struct {
        int number, index;
        const char* defaultText;
    } records[] = {{3, 0, "50.00"}, {112, 0, "5"}, {700, 0, "0"}, {700, 1, "0"}, {722, 0, "722:0"}};
    for (const auto& r : records) {
        auto record = std::make_unique<CParameterKR3>();
        record->SetIdentity(r.number, r.index);
        record->SetSDefault(r.defaultText);
        set.Add(std::move(record));
    }
    return set;
}

// One line for every record of MakeSourceSet with a value that reads, in set order; the
// record `key` gets `value` instead. Line n of the result is record n - 1 of the set.
std::vector<std::string> LinesOfEveryRecord(std::string_view key = {},
                                            const std::string& value = {}) {
    const struct {
        const char* key;
        int number, index;
        const char* value;
    } records[] = {{"3.0", 3, 0, "12.5"},
                   {"112.0", 112, 0, "5"},
                   {"700.0", 700, 0, "1"},
                   {"700.1", 700, 1, "2"},
                   {"722.0", 722, 0, "755:1"}};
    std::vector<std::string> lines;
    for (const auto& r : records)
        lines.push_back(ParameterLine(r.number, r.index, r.key == key ? value : r.value));
    return lines;
}

TEST(ReadSourceValues, StoresValuesPassesOverCommentsAndBadLines) {
    auto lines = Korvel3Header();
    const std::vector<std::string> body = {
        ParameterLine(3, 0, "12.5"),
        ";a comment between parameter lines",
        ParameterLine(700, 1, "25"),
        "",                              // empty line
        "07x0|000|00|               9",  // number column not a number
        "0700|0a0|00|               9",  // index column not a number
        "700|000|00|                9",  // number does not fill its columns
        ParameterLine(700, 0, "1.5"),    // refused by the integer record
        ParameterLine(999, 0, "1"),      // not in the set: message 50
        ParameterLine(112, 0, "5"),
        "0722|000|00|  755:1",  // shorter line: what there is of columns 13 to 28
        ";comment at the end",
        "   ",  // trailing blank line
    };
    lines.insert(lines.end(), body.begin(), body.end());
    TempFolder folder;
    const auto path = folder.Write("values.dnl", Lines(lines));

    ColKR3Set set = MakeSourceSet();
    RecordingSink sink;
    EXPECT_TRUE(ReadSourceValues(path, set, sink));

    EXPECT_EQ(set.Find("3.0")->SValue(), "12.5");
    EXPECT_EQ(set.Find("3.0")->Value(), ParValue::Float64(12.5));
    EXPECT_EQ(set.Find("700.1")->Value(), ParValue::Int32(25));
    EXPECT_FALSE(set.Find("700.1")->BadValue());
    EXPECT_EQ(set.Find("700.0")->SValue(), "1.5");
    EXPECT_TRUE(set.Find("700.0")->BadValue());
    EXPECT_TRUE(set.Find("700.0")->Value().IsEmpty());
    EXPECT_EQ(set.Find("112.0")->Value(), ParValue::Int32(5));
    EXPECT_EQ(set.Find("722.0")->Value(), ParValue::Text("755:1"));

    // One report at the end: the lines that cannot be read (blank lines hold nothing), the
    // refused value and the unexpected key, each with its line.
    const std::string file = path.string();
    EXPECT_TRUE(sink.entries.empty());
    ASSERT_EQ(sink.reports.size(), 1u);
    EXPECT_EQ(sink.reports[0], (std::vector<std::string>{
                                   "#1261 | " + file + " | 12",
                                   "#1261 | " + file + " | 13",
                                   "#1261 | " + file + " | 14",
                                   "#1250 | " + file + " | 15 | 1.5 | 700.0",
                                   "#1252 | " + file + " | 16 | #50 | 999.0",
                               }));
}

TEST(ReadSourceValues, OneReportListsEveryUnexpectedLineAndThePassGoesOn) {
    TempFolder folder;
    const auto path = folder.Write(
        "values.dnl", Lines({ParameterLine(999, 0, "1"), ParameterLine(1000, 2, "1"),
                             ParameterLine(999, 0, "2"), ParameterLine(3, 0, "7.25")}));
    ColKR3Set set = MakeSourceSet();
    RecordingSink sink;
    EXPECT_TRUE(ReadSourceValues(path, set, sink));
    const std::string file = path.string();
    ASSERT_EQ(sink.reports.size(), 1u);
    EXPECT_EQ(sink.reports[0], (std::vector<std::string>{
                                   "#1252 | " + file + " | 1 | #50 | 999.0",
                                   "#1252 | " + file + " | 2 | #50 | 1000.2",
                                   "#1252 | " + file + " | 3 | #50 | 999.0",
                                   "#1262 | " + file + " | 4 | P112.0, P700.0, P700.1, P722.0",
                               }));
    EXPECT_EQ(set.Find("3.0")->SValue(), "7.25");
}

// Values a record must not take: each leaves the record without a value, marked bad, and is
// reported with its line; a value that reads is taken.
TEST(ReadSourceValues, ValuesThatDoNotReadForTheirFormatAreRefused) {
    struct Case {
        const char* key;
        std::string value;  // columns 13 to 28 (right-aligned by ParameterLine)
        bool refused;
        const char* shown;  // the value text kept and reported
    };
    const Case cases[] = {
        {"3.0", "1e309", true, "1e309"},                 // exponent, and beyond any double
        {"3.0", "NaN", true, "NaN"},                     // not finite
        {"3.0", "inf", true, "inf"},                     //
        {"3.0", "1,395", true, "1,395"},                 // decimal comma
        {"3.0", "1.395,00", true, "1.395,00"},           // digit grouping
        {"3.0", "1.5.5", true, "1.5.5"},                 // two points
        {"3.0", "-0.25", false, "-0.25"},                // a plain decimal number
        {"3.0", "+12", false, "+12"},                    // no decimals
        {"700.0", "2147483648", true, "2147483648"},     // just too large
        {"700.0", "-2147483648", false, "-2147483648"},  // smallest 32-bit
        {"700.0", "1395", false, "1395"},
        {"700.0", "1.0", true, "1.0"},  // integer format: no decimals
        {"700.0", "", true, ""},        // a blank field holds no value: nothing to convert
        {"700.0", std::string("\0\0-20", 5), true, "?\?-20"},  // NUL bytes: not a sign flip
        {"722.0", std::string("72\t2:0", 6), true, "72?2:0"},  // control character in a text
        {"722.0", "755:1", false, "755:1"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.shown);
        std::vector<std::string> lines = LinesOfEveryRecord(c.key, c.value);
        lines.insert(lines.begin(), ";comment");
        const auto path = folder.Write("v.dnl", Lines(lines));
        ColKR3Set set = MakeSourceSet();
        RecordingSink sink;
        EXPECT_TRUE(ReadSourceValues(path, set, sink));
        const CParameterKR3& record = *set.Find(c.key);
        EXPECT_EQ(record.BadValue(), c.refused);
        EXPECT_EQ(record.SValue(), c.shown);
        if (c.refused) {
            EXPECT_TRUE(record.Value().IsEmpty());
            ASSERT_EQ(sink.reports.size(), 1u);
            const std::string line = std::to_string(2 + set.PositionOf(c.key));
            EXPECT_EQ(sink.reports[0],
                      std::vector<std::string>{"#1250 | " + path.string() + " | " + line + " | " +
                                               c.shown + " | " + c.key});
        } else {
            EXPECT_TRUE(sink.reports.empty());
        }
        EXPECT_TRUE(sink.entries.empty());
    }
}

TEST(ReadSourceValues, KeyGivenTwiceNamesBothLinesAndTheLastValueStays) {
    TempFolder folder;
    const auto path =
        folder.Write("twice.dnl", Lines({ParameterLine(3, 0, "1.5"), ParameterLine(700, 0, "4"),
                                         ParameterLine(3, 0, "2.5"), ParameterLine(3, 0, "3.5")}));
    ColKR3Set set = MakeSourceSet();
    RecordingSink sink;
    EXPECT_TRUE(ReadSourceValues(path, set, sink));
    EXPECT_EQ(set.Find("3.0")->Value(), ParValue::Float64(3.5));
    const std::string file = path.string();
    ASSERT_EQ(sink.reports.size(), 1u);
    EXPECT_EQ(sink.reports[0], (std::vector<std::string>{
                                   "#1251 | " + file + " | 3 | 3.0 | 1",
                                   "#1251 | " + file + " | 4 | 3.0 | 1",
                                   "#1262 | " + file + " | 3 | P112.0, P700.1, P722.0",
                               }));
}

// However many lines go wrong, each kind lists its first 20 and counts the rest: the report and
// the memory it takes stay small.
TEST(ReadSourceValues, RepeatedWarningsAreSummarisedAfterTwenty) {
    std::vector<std::string> lines;
    for (int i = 0; i < 5000; ++i) lines.push_back(ParameterLine(999, i % 1000, "1"));
    for (int i = 0; i < 25; ++i) lines.push_back(ParameterLine(700, 1, "x"));
    TempFolder folder;
    const auto path = folder.Write("many.dnl", Lines(lines));
    ColKR3Set set = MakeSourceSet();
    RecordingSink sink;
    EXPECT_TRUE(ReadSourceValues(path, set, sink));
    ASSERT_EQ(sink.reports.size(), 1u);
    const std::vector<std::string>& report = sink.reports[0];
    // Bad values (20 + summary), keys given twice (20 + summary), unexpected keys (20 + summary),
    // the parameters the file lacks.
    ASSERT_EQ(report.size(), 64u);
    const std::string file = path.string();
    EXPECT_EQ(report[0], "#1250 | " + file + " | 5001 | x | 700.1");
    EXPECT_EQ(report[20], "#1253 | 5");
    EXPECT_EQ(report[21], "#1251 | " + file + " | 5002 | 700.1 | 5001");
    EXPECT_EQ(report[41], "#1253 | 4");
    EXPECT_EQ(report[42], "#1252 | " + file + " | 1 | #50 | 999.0");
    EXPECT_EQ(report[61], "#1252 | " + file + " | 20 | #50 | 999.19");
    EXPECT_EQ(report[62], "#1253 | 4980");
    EXPECT_EQ(report[63], "#1262 | " + file + " | 4 | P3.0, P112.0, P700.0, P722.0");
}

TEST(ReadSourceValues, ByteOrderMarkAtTheStartIsSkipped) {
    TempFolder folder;
    const auto path =
        folder.Write("bom.dnl", "\xEF\xBB\xBF" + Lines(LinesOfEveryRecord("3.0", "1.5")));
    ColKR3Set set = MakeSourceSet();
    RecordingSink sink;
    EXPECT_TRUE(ReadSourceValues(path, set, sink));
    EXPECT_EQ(set.Find("3.0")->Value(), ParValue::Float64(1.5));
    EXPECT_TRUE(sink.reports.empty());
}

TEST(ReadSourceValues, ValueTextIsDecodedFromWindows1252) {
    TempFolder folder;
    // A text value with a byte outside ASCII: stored as UTF-8 in the record.
    const auto path = folder.Write("values.dnl", Lines({"0722|000|00|          \xb5"
                                                        "755:1"}));
    ColKR3Set set = MakeSourceSet();
    RecordingSink sink;
    ReadSourceValues(path, set, sink);
    EXPECT_EQ(set.Find("722.0")->SValue(),
              "\xc2\xb5"
              "755:1");
}

TEST(ReadSourceValues, FileGoneBetweenThePassesChangesNoRecord) {
    TempFolder folder;
    ColKR3Set set = MakeSourceSet();
    RecordingSink sink;
    EXPECT_FALSE(ReadSourceValues(folder / "gone.dnl", set, sink));
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].value,
              "Can't open file" + (folder / "gone.dnl").string() + ": No such file or directory");
    for (const CParameterKR3& record : set) EXPECT_TRUE(record.SValue().empty()) << record.key();
}

// A line damaged in one place loses its value, and says so: the parameter it belonged to keeps
// no value (so that nothing is derived from it) and the report names the file and line.
TEST(ReadSourceValues, DamagedLinesAreNamedAndTheirParameterKeepsNoValue) {
    struct Case {
        const char* what;
        std::string line;                   // replaces the line of 700.0 (line 3 of the file)
        std::vector<std::string> expected;  // the report, "|F|" standing for the file
    };
    const std::string missing700 = "#1262 | |F| | 1 | P700.0";
    const Case cases[] = {
        {"a letter in the number", "07O0|000|00|               1", {"#1261 | |F| | 3", missing700}},
        {"a NUL in the number",
         std::string("07\0"
                     "0|000|00|               1",
                     28),
         {"#1261 | |F| | 3", missing700}},
        {"a blank in the index", "0700|0 0|00|               1", {"#1261 | |F| | 3", missing700}},
        {"the line cut after the number", "0700", {"#1261 | |F| | 3", missing700}},
        {"the line deleted", "", {missing700}},
        {"a blank value", "0700|000|00|                ", {"#1250 | |F| | 3 |  | 700.0"}},
        {"the value field cut off", "0700|000|00|", {"#1250 | |F| | 3 |  | 700.0"}},
        {"a value one digit too wide",
         "0700|000|00|            13950",
         {"#1263 | |F| | 3 | 13950 | 700.0"}},
        {"a value far too wide",
         "0700|000|00|12345678901234567890",
         {"#1263 | |F| | 3 | 12345678901234567890 | 700.0"}},
        {"text after the field",
         "0700|000|00|               1   x",
         {"#1263 | |F| | 3 | 1   x | 700.0"}},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = LinesOfEveryRecord();
        if (c.line.empty()) {
            lines.erase(lines.begin() + 2);
        } else {
            lines[2] = c.line;
        }
        const auto path = folder.Write("d.dnl", Lines(lines));
        ColKR3Set set = MakeSourceSet();
        RecordingSink sink;
        EXPECT_TRUE(ReadSourceValues(path, set, sink));
        const CParameterKR3& record = *set.Find("700.0");
        EXPECT_TRUE(record.BadValue());
        EXPECT_TRUE(record.Value().IsEmpty());
        // The other records read as usual.
        EXPECT_EQ(set.Find("700.1")->Value(), ParValue::Int32(2));
        EXPECT_FALSE(set.Find("700.1")->BadValue());
        ASSERT_EQ(sink.reports.size(), 1u);
        std::vector<std::string> expected = c.expected;
        for (std::string& text : expected) text.replace(text.find("|F|"), 3, path.string());
        EXPECT_EQ(sink.reports[0], expected);
    }
}

// Blank lines between and after the parameter lines hold nothing and are not reported.
TEST(ReadSourceValues, AWholeFileWithBlankLinesGivesNoReport) {
    std::vector<std::string> lines = LinesOfEveryRecord();
    lines.insert(lines.begin() + 2, "");
    lines.push_back("   ");
    TempFolder folder;
    const auto path = folder.Write("whole.dnl", Lines(lines));
    ColKR3Set set = MakeSourceSet();
    RecordingSink sink;
    EXPECT_TRUE(ReadSourceValues(path, set, sink));
    EXPECT_TRUE(sink.reports.empty());
    for (const CParameterKR3& record : set) EXPECT_FALSE(record.BadValue()) << record.key();
}

TEST(ReadSourceValues, BrokenFilesDoNotStopThePass) {
    std::mt19937 random(777);
    TempFolder folder;
    for (int i = 0; i < 30; ++i) {
        static constexpr char kAlphabet[] = "0123456789|; \r\n.:-x\0\xff";
        std::string bytes(1 + random() % 20000, ' ');
        for (char& c : bytes) c = kAlphabet[random() % (sizeof kAlphabet - 1)];
        const auto path = folder.Write("b" + std::to_string(i) + ".dnl", bytes);
        ColKR3Set set = MakeSourceSet();
        RecordingSink sink;
        EXPECT_TRUE(ReadSourceValues(path, set, sink));
        EXPECT_TRUE(sink.entries.empty());
        EXPECT_LE(sink.reports.size(), 1u);
    }
}

}  // namespace
}  // namespace paramorph
