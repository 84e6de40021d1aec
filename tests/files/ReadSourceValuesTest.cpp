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

    // One report at the end: the refused value and the unexpected key, each with its line.
    const std::string file = path.string();
    EXPECT_TRUE(sink.entries.empty());
    ASSERT_EQ(sink.reports.size(), 1u);
    EXPECT_EQ(sink.reports[0], (std::vector<std::string>{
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
        {"3.0", "1e309", true, "1e309"},        // exponent, and beyond any double
        {"3.0", "NaN", true, "NaN"},            // not finite
        {"3.0", "inf", true, "inf"},            //
        {"3.0", "1,395", true, "1,395"},        // decimal comma
        {"3.0", "1.395,00", true, "1.395,00"},  // digit grouping
        {"3.0", "1.5.5", true, "1.5.5"},        // two points
        {"3.0", "-0.25", false, "-0.25"},       // a plain decimal number
        {"3.0", "+12", false, "+12"},           // no decimals
        {"700.0", "12345678901234567890", true, "1234567890123456"},  // 20 digits, 16 read
        {"700.0", "2147483648", true, "2147483648"},                  // just too large
        {"700.0", "-2147483648", false, "-2147483648"},               // smallest 32-bit
        {"700.0", "1395", false, "1395"},
        {"700.0", "1.0", true, "1.0"},  // integer format: no decimals
        {"700.0", "", false, ""},       // an empty value is no value, not a bad one
        {"700.0", std::string("\0\0-20", 5), true, "?\?-20"},  // NUL bytes: not a sign flip
        {"722.0", std::string("72\t2:0", 6), true, "72?2:0"},  // control character in a text
        {"722.0", "755:1", false, "755:1"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.shown);
        const std::string_view key = c.key;
        const int number = std::stoi(std::string(key.substr(0, key.find('.'))));
        const auto path =
            folder.Write("v.dnl", Lines({";comment", ParameterLine(number, 0, c.value)}));
        ColKR3Set set = MakeSourceSet();
        RecordingSink sink;
        EXPECT_TRUE(ReadSourceValues(path, set, sink));
        const CParameterKR3& record = *set.Find(c.key);
        EXPECT_EQ(record.BadValue(), c.refused);
        EXPECT_EQ(record.SValue(), c.shown);
        if (c.refused) {
            EXPECT_TRUE(record.Value().IsEmpty());
            ASSERT_EQ(sink.reports.size(), 1u);
            EXPECT_EQ(sink.reports[0],
                      std::vector<std::string>{"#1250 | " + path.string() + " | 2 | " + c.shown +
                                               " | " + c.key});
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
    // Bad values (20 + summary), keys given twice (20 + summary), unexpected keys (20 + summary).
    ASSERT_EQ(report.size(), 63u);
    const std::string file = path.string();
    EXPECT_EQ(report[0], "#1250 | " + file + " | 5001 | x | 700.1");
    EXPECT_EQ(report[20], "#1253 | 5");
    EXPECT_EQ(report[21], "#1251 | " + file + " | 5002 | 700.1 | 5001");
    EXPECT_EQ(report[41], "#1253 | 4");
    EXPECT_EQ(report[42], "#1252 | " + file + " | 1 | #50 | 999.0");
    EXPECT_EQ(report[61], "#1252 | " + file + " | 20 | #50 | 999.19");
    EXPECT_EQ(report[62], "#1253 | 4980");
}

TEST(ReadSourceValues, ByteOrderMarkAtTheStartIsSkipped) {
    TempFolder folder;
    const auto path = folder.Write("bom.dnl", "\xEF\xBB\xBF" + Lines({ParameterLine(3, 0, "1.5")}));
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
              "Can't open file " + (folder / "gone.dnl").string() + ": No such file or directory");
    for (const CParameterKR3& record : set) EXPECT_TRUE(record.SValue().empty()) << record.key();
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
