// Problems of a target set and the source values a conversion does not carry over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ConvertFixture.h"
#include "app/Review.h"
#include "convert/CConvert.h"
#include "model/CLogInfo.h"
#include "support/TempDir.h"

namespace paramorph {
namespace {

using testing::ConvertFixture;
using testing::TargetFormat;
using testing::TargetSpec;

// A target set with one record per case; each case sets the record's value and status as a
// conversion (or the user) would have left it.
struct Case {
    const char* name;
    // Describes the record to create; fields that a row does not give keep the defaults of
    // TargetSpec.
    TargetSpec spec;
    // One of the ParType values. It matters beside the value: an empty record is a problem while
    // it waits and also when it claims to be converted.
    int status;
    std::optional<ParValue> value;  // nullopt: no value written
    // nullopt means that the record must pass without a problem.
    std::optional<ProblemReason> expected;
    int enumLines = 0;  // enumeration values / bit texts of the description
};

class RecordProblems : public ::testing::TestWithParam<Case> {};

// Builds one record by hand instead of running a conversion, so that each rule is met alone.
// RecordProblem gets the whole target set besides the record, because a connector or binector
// value can only be judged by looking up the parameter it names.
TEST_P(RecordProblems, GiveTheExpectedReason) {
    const Case& c = GetParam();
    ConvertFixture f;
    f.Target({.number = 20});  // an existing output for references
    CParameterKR4& record = f.Target(c.spec);
    // Zero means that the case has no list, and the count of the record is left alone.
    if (c.enumLines > 0) record.SetNumberOfEnumLines(c.enumLines);
    if (c.value) record.SetValue(*c.value);
    record.loginfo().SetParType(c.status);
    if (c.spec.readOnly) record.SetReadOnly(true);

    const std::optional<ProblemReason> reason = RecordProblem(record, f.kr4);
    // Has to be an ASSERT: the comparison below reads both optionals, which is allowed only when
    // they agree on holding a value.
    ASSERT_EQ(reason.has_value(), c.expected.has_value())
        << c.name << ": got " << (reason ? ReasonKey(*reason) : "none");
    if (reason) {
        // Compares the words for the reasons, so that a failure prints something readable and not
        // two enumeration numbers.
        EXPECT_EQ(ReasonKey(*reason), ReasonKey(*c.expected)) << c.name;
    }
}

// The rows come in pairs around a boundary. Limits are inclusive: with 5 to 10, the value 4 fails
// and 10 passes. Three enumeration lines allow the values 0 to 2, so 3 fails. Eight bit texts
// stand for four bits, so 1111 passes and a set fifth bit fails. Text may have 16 characters; 17
// are too wide, in a read-only record as well. The last row breaks two rules at once and shows
// that limits are reported before width.
const Case kCases[] = {
    {"waiting", {.number = 100}, ParTypeNotConverted, std::nullopt, ProblemReason::NotConverted},
    {"waiting read-only",
     {.number = 100, .readOnly = true},
     ParTypeNotConverted,
     std::nullopt,
     std::nullopt},
    {"illegal setting in a number",
     {.number = 3},
     ParTypeConverted,
     ParValue::Text("Illegal Setting of KR3-Parameter P9"),
     ProblemReason::Message},
    {"not possible in a binector",
     {.number = 701, .format = TargetFormat::Text, .binectorIn = true},
     ParTypeConverted,
     ParValue::Text("Setting on KR4 not possible"),
     ProblemReason::Message},
    {"copied above the limit",
     {.number = 1082, .decimals = 2, .lower = "0", .upper = "650", .def = "50.00"},
     ParTypeCopied,
     ParValue::Float64(9999.0),
     ProblemReason::Limits},
    {"below the limit",
     {.number = 1080, .lower = "5", .upper = "10"},
     ParTypeCopied,
     ParValue::Int32(4),
     ProblemReason::Limits},
    {"on the limit",
     {.number = 1080, .lower = "5", .upper = "10"},
     ParTypeCopied,
     ParValue::Int32(10),
     std::nullopt},
    {"converted but empty",
     {.number = 300},
     ParTypeConverted,
     std::nullopt,
     ProblemReason::NotConverted},
    {"enumeration value beyond the list",
     {.number = 5, .format = TargetFormat::Enum},
     ParTypeConverted,
     ParValue::Int32(3),
     ProblemReason::Enumeration,
     3},
    {"last enumeration value",
     {.number = 5, .format = TargetFormat::Enum},
     ParTypeConverted,
     ParValue::Int32(2),
     std::nullopt,
     3},
    {"bit beyond a four-bit field",
     {.number = 730, .format = TargetFormat::Bits, .def = "0000000000000000"},
     ParTypeUserInput,
     ParValue::Text("0000000000010000"),
     ProblemReason::Bits,
     8},
    {"all four bits",
     {.number = 730, .format = TargetFormat::Bits, .def = "0000000000000000"},
     ParTypeUserInput,
     ParValue::Text("0000000000001111"),
     std::nullopt,
     8},
    {"connector to a missing parameter",
     {.number = 1070, .format = TargetFormat::Text, .def = "0:0", .connectorIn = true},
     ParTypeConverted,
     ParValue::Text("722:0"),
     ProblemReason::Reference},
    {"connector to an existing parameter",
     {.number = 1070, .format = TargetFormat::Text, .def = "0:0", .connectorIn = true},
     ParTypeConverted,
     ParValue::Text("20:0"),
     std::nullopt},
    {"binector to the fixed source 1",
     {.number = 840, .format = TargetFormat::Text, .def = "0:0", .binectorIn = true},
     ParTypeConverted,
     ParValue::Text("1"),
     std::nullopt},
    {"accepted default",
     {.number = 1200, .def = "7"},
     ParTypeDefault,
     ParValue::Int32(7),
     std::nullopt},
    {"a text wider than its field",
     {.number = 1070, .format = TargetFormat::Text, .def = "0:0"},
     ParTypeUserInput,
     ParValue::Text("12345678901234567"),
     ProblemReason::ValueTooWide},
    {"a text that just fits",
     {.number = 1070, .format = TargetFormat::Text, .def = "0:0"},
     ParTypeUserInput,
     ParValue::Text("1234567890123456"),
     std::nullopt},
    {"a read-only value wider than its field",
     {.number = 1070, .format = TargetFormat::Text, .def = "0:0", .readOnly = true},
     ParTypeReadOnly,
     ParValue::Text("12345678901234567"),
     ProblemReason::ValueTooWide},
    {"a number beyond its limits and its field",
     {.number = 1082, .decimals = 2, .lower = "0", .upper = "650", .def = "50.00"},
     ParTypeUserInput,
     ParValue::Float64(7777777777777777.0),
     ProblemReason::Limits},
};

// Makes one test out of each row, so a failing row does not stop the others.
INSTANTIATE_TEST_SUITE_P(Review, RecordProblems, ::testing::ValuesIn(kCases));

TEST(Review, AWaitingTargetFedByAnUnreadableSourceSaysSo) {
    ConvertFixture f;
    // The arguments are number, value and default. The record is kept by reference while more
    // records are added, so the fixture must not move the ones it already holds.
    CParameterKR3& bad = f.Source(2, "abcd", "0");
    // Makes sure of the precondition: "abcd" must count as unreadable, or the rest would test an
    // ordinary source.
    ASSERT_TRUE(bad.BadValue());
    CParameterKR3& good = f.Source(3, "5", "0");
    CParameterKR4& fedByBad = f.Target({.number = 1120});
    // Links the source to the target as a conversion does, by a plain pointer. The source must
    // therefore live as long as the target's log is used.
    fedByBad.loginfo().ColKR3Objects()->push_back(&bad);
    CParameterKR4& fedByGood = f.Target({.number = 1121});
    fedByGood.loginfo().ColKR3Objects()->push_back(&good);

    const std::vector<Problem> problems = FindProblems(f.kr4);
    // Both targets wait for a value and both are listed. Just the reason differs, depending on
    // whether the linked source could be read.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].key, "1120.0");
    EXPECT_EQ(ReasonKey(problems[0].reason), "bad source value");
    EXPECT_EQ(ReasonKey(problems[1].reason), "not converted");

    // A default taken in its place (Accept defaults) is no conversion of the unread value.
    fedByBad.SetValue(ParValue::Int32(7));
    // This status is what keeps the problem alive although the record now has a value: a default
    // says nothing about what the unreadable source meant.
    fedByBad.loginfo().SetParType(ParTypeDefault);
    ASSERT_TRUE(RecordProblem(fedByBad, f.kr4).has_value());
    EXPECT_EQ(ReasonKey(*RecordProblem(fedByBad, f.kr4)), "bad source value");

    // Once the target has a value (the user decided), the source no longer matters.
    fedByBad.SetValue(ParValue::Int32(3));
    // With the status for user input the same target passes, still linked to the same bad source.
    fedByBad.loginfo().SetParType(ParTypeUserInput);
    EXPECT_FALSE(RecordProblem(fedByBad, f.kr4).has_value());
}

TEST(Review, ProblemsCarryKeyNameValueStatusAndAreCountedByReason) {
    ConvertFixture f;
    // This record has a status of converted but holds a message text where a number belongs, so it
    // is a different kind of problem than the two empty ones added below.
    CParameterKR4& message = f.Target({.number = 3});
    message.SetText("Access level");
    message.SetValue(ParValue::Text("Illegal Setting of KR3-Parameter P9"));
    message.loginfo().SetParType(ParTypeConverted);
    // Nothing is set on these two records, so they stay in the waiting state.
    f.Target({.number = 4});
    f.Target({.number = 6});
    const std::vector<Problem> problems = FindProblems(f.kr4);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].key, "3.0");
    EXPECT_EQ(problems[0].name, "Access level");
    EXPECT_EQ(problems[0].value, "Illegal Setting of KR3-Parameter P9");
    EXPECT_EQ(problems[0].status, ParTypeConverted);
    // The result is indexed by the numeric value of the reason, so it needs a place for each
    // reason that occurs.
    const std::vector<std::size_t> counts = CountByReason(problems);
    EXPECT_EQ(counts[static_cast<std::size_t>(ProblemReason::Message)], 1u);
    EXPECT_EQ(counts[static_cast<std::size_t>(ProblemReason::NotConverted)], 2u);
}

TEST(Review, NotCarriedOverListsNonDefaultValuesThatNoRuleReads) {
    ConvertFixture f;
    f.Source(2, "7", "0");        // read by a rule, not default: carried over
    f.Source(57, "3", "0");       // read by no rule, not default: lost
    f.Source(58, "0", "0");       // read by no rule, default: nothing lost
    f.Source(59, "1.50", "1.5");  // the same number written differently: nothing lost
    f.Source(2, "4", "0", 1);     // index 1 of a parameter whose index 0 is read: lost
    f.Source(60, "", "0");        // not in the file: nothing lost
    CParameterKR3& display = f.Source(19, "12", "0");
    display.SetReadOnly(true);  // a display value is no setting

    // The second argument lists source numbers that the rules read, without an index. Such a
    // number covers index 0 only, which is why 2.0 is left out of the result and 2.1 is in it.
    const std::vector<NotCarriedOver> lost = FindNotCarriedOver(f.kr3, {2});
    // Two of the seven sources remain. They come in the order in which they were added, 57 before
    // 2, not sorted by number.
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(lost[0].key, "57.0");
    EXPECT_EQ(lost[0].value, "3");
    EXPECT_EQ(lost[0].defaultValue, "0");
    EXPECT_EQ(lost[1].key, "2.1");
}

TEST(Review, ReadByARuleComesFromTheCatalogueDeclarations) {
    // The list must be in ascending order, since the binary searches below give no dependable
    // answer on an unsorted one.
    const std::vector<int> read = CConvert::SourcesReadByRules();
    // Sources named in rule rows: the copy of P2 (rule 2), the motor data (P81 to P89).
    for (int number : {1, 2, 81, 89, 101, 922, 910})
        EXPECT_TRUE(std::binary_search(read.begin(), read.end(), number)) << number;
    // P57 is no source of any rule.
    EXPECT_FALSE(std::binary_search(read.begin(), read.end(), 57));

    ConvertFixture f;
    f.Source(2, "7", "0");
    f.Source(57, "3", "0");
    // Called without a list, the search uses the sources that the rules themselves declare:
    // parameter 2 is read by one and drops out, 57 is read by none and stays.
    const std::vector<NotCarriedOver> lost = FindNotCarriedOver(f.kr3);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].key, "57.0");
}

// --- checking a written target file -----------------------------------------------------

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    // Binary mode keeps the CR LF line ends exactly as the tests write them; text mode on Windows
    // would add a second CR. The stream closes when the function returns, so the file is complete
    // before a check opens it.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

TEST(Review, CheckTargetFileFindsEveryKindOfLineProblem) {
    ConvertFixture f;
    // The set holds just the parameters that the file below is measured against. Each of them has
    // a line in that file, so no missing parameter mixes with the problems of single lines.
    f.Target({.number = 1082, .decimals = 2, .lower = "0", .upper = "650", .def = "50.00"});
    f.Target({.number = 3, .lower = "0", .upper = "4"});
    f.Target({.number = 20});
    f.Target({.number = 1070, .format = TargetFormat::Text, .def = "0:0", .connectorIn = true});
    CParameterKR4& display = f.Target({.number = 19});
    display.SetReadOnly(true);

    testsupport::TempDir dir;
    const std::filesystem::path file = dir / "target.dnl";
    WriteFile(file,
              ";Date:\t13.12.2026\tTime:\t12:00\r\n"
              ";Device type:\tKORVEL 4 Standard\r\n"
              ";Device version:\t10.4\r\n"
              "1082|000|00|         9999.00\r\n"                     // line 4: limits
              "0003|000|00|Illegal Setting of KR3-Parameter P9\r\n"  // line 5: message
              "0020|000|00|               1\r\n"                     // line 6: fine
              "1070|000|00|           722:0\r\n"                     // line 7: reference
              "0019|000|00|           99999\r\n"                     // line 8: read-only
              "4711|000|00|               1\r\n"                     // line 9: unknown
              "0020|000|00|               2\r\n"                     // line 10: twice
              "garbage\r\n"                                          // line 11: unreadable
              "\r\n");

    const TargetFileHeader header = ReadTargetFileHeader(file);
    ASSERT_TRUE(header.ok) << header.error;
    // The version is handed out without its dot: 10.4 becomes 104.
    EXPECT_EQ(header.version, "104");
    EXPECT_EQ(header.driveLine, DriveLineStandard);

    const TargetFileCheck check = CheckTargetFile(file, f.kr4);
    ASSERT_TRUE(check.ok) << check.error;
    const std::vector<FileProblem>& problems = check.problems;
    struct Expected {
        std::size_t line;
        const char* key;
        const char* reason;
    };
    const Expected expected[] = {
        {4, "1082.0", "limits"},       {5, "3.0", "value too wide"},
        {7, "1070.0", "reference"},    {9, "4711.0", "unknown parameter"},
        {10, "20.0", "duplicate key"}, {11, "", "unreadable line"},
    };
    // Guards the loop and the fixed indexes below against reading past the end of the list.
    ASSERT_EQ(problems.size(), std::size(expected));
    for (std::size_t i = 0; i < problems.size(); ++i) {
        const FileProblem& p = problems[i];
        EXPECT_EQ(p.line, expected[i].line);
        EXPECT_EQ(p.key, expected[i].key);
        EXPECT_EQ(ReasonKey(p.reason), expected[i].reason) << "line " << p.line;
    }
    // The value is reported without the spaces that fill up its field.
    EXPECT_EQ(problems[0].value, "9999.00");
    // For an unreadable line the whole line takes the place of the value, so that the user can
    // find it.
    EXPECT_EQ(problems[5].value, "garbage");

    // A file that cannot be opened is a failed check with an error text and an empty problem list.
    // Callers must look at ok first, as an empty list alone would look like a file without
    // problems.
    const TargetFileCheck missing = CheckTargetFile(dir / "missing.dnl", f.kr4);
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.empty());
    EXPECT_TRUE(missing.problems.empty());
    const TargetFileHeader missingHeader = ReadTargetFileHeader(dir / "missing.dnl");
    EXPECT_FALSE(missingHeader.ok);
    EXPECT_FALSE(missingHeader.error.empty());
}

// Which generation a file to check belongs to, told from its device type or, without one,
// from the generation-3 drive type parameter r112; nothing of the parameter lines is kept.
TEST(Review, TargetFileHeaderTellsAGeneration3File) {
    // Index 000 matters: the same parameter number at index 001 does not mark a generation-3 file,
    // as one of the cases shows.
    const std::string r112 = "0112|000|00|               5\r\n";
    const std::string p3 = "0003|000|00|               1\r\n";
    // The device type decides when there is one: a KORVEL 4 header stays generation 4 even though
    // the file holds r112. Without it, r112 is looked for in all the parameter lines, so it may
    // come last. Header lines end at the first parameter line; a device type after that is
    // ignored. Where no device type is found, the drive line is the standard one, and where no
    // device version is found, the version is empty.
    const struct {
        const char* what;
        std::string text;
        bool generation3;
        int driveLine;
        const char* version;
    } cases[] = {
        {"KORVEL 3 device type", ";Device type: \tKORVEL 3 Standard\r\n" + p3, true,
         DriveLineStandard, ""},
        {"KORVEL 4 device type with r112", ";Device type:\tKORVEL 4 Standard\r\n" + r112, false,
         DriveLineStandard, ""},
        {"no header, r112 last", p3 + r112, true, DriveLineStandard, ""},
        {"no header, r112 at another index", "0112|001|00|               5\r\n", false,
         DriveLineStandard, ""},
        {"no header, no r112", p3, false, DriveLineStandard, ""},
        // The header's lines are found by their labels, wherever they stand in it.
        {"vector line, version after the device type",
         ";Date: 1\r\n;Device type:\tKORVEL 4 Vector\r\n;Device version:\t10.4\r\n" + p3, false,
         DriveLineVector, "104"},
        {"a device type after the first parameter line is no header line",
         p3 + ";Device type: KORVEL 3 Vector\r\n", false, DriveLineStandard, ""},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same file name is used for each case; opening it for writing cuts off the old
        // content.
        WriteFile(dir / "f.dnl", c.text);
        const TargetFileHeader header = ReadTargetFileHeader(dir / "f.dnl");
        // A file without any header still counts as read, so ok does not say that a device type
        // was found.
        ASSERT_TRUE(header.ok) << header.error;
        EXPECT_EQ(header.generation3, c.generation3);
        EXPECT_EQ(header.driveLine, c.driveLine);
        EXPECT_EQ(header.version, c.version);
    }
}

// A file is whole when it holds a complete line for every parameter of its description set:
// empty, header-only, cut or shortened files are not "no problems".
TEST(Review, CheckTargetFileFindsFilesThatAreNotWhole) {
    ConvertFixture f;
    f.Target({.number = 1082, .decimals = 2, .lower = "0", .upper = "650", .def = "50.00"});
    f.Target({.number = 3, .lower = "0", .upper = "4"});
    // A read-only parameter must have its line too, although its value is not checked.
    f.Target({.number = 19}).SetReadOnly(true);
    const std::string header = ";Device type:\tKORVEL 4 Standard\r\n";
    const std::string line1082 = "1082|000|00|           50.00\r\n";
    const std::string line3 = "0003|000|00|               1\r\n";
    const std::string line19 = "0019|000|00|              12\r\n";
    struct Expected {
        // Zero marks a problem that belongs to no line, as for a parameter the file does not hold.
        std::size_t line;
        const char* key;
        const char* reason;
    };
    struct Case {
        const char* what;
        std::string text;
        std::vector<Expected> expected;
    };
    // Problems of lines come first, then the missing parameters in the order of the set: 1082, 3,
    // 19. A cut line is reported as incomplete and its parameter not as missing as well. A last
    // line without a line end is whole as long as its value field has all 16 characters. "50.000"
    // after 11 spaces takes 17 and is too wide, while the read-only line with 4 characters is
    // incomplete.
    const Case cases[] = {
        {"whole", header + line1082 + line3 + line19, {}},
        {"whole without line ends at the end",
         line1082 + line3 + "0019|000|00|              12",
         {}},
        {"empty",
         "",
         {{0, "1082.0", "missing parameter"},
          {0, "3.0", "missing parameter"},
          {0, "19.0", "missing parameter"}}},
        {"header only",
         header,
         {{0, "1082.0", "missing parameter"},
          {0, "3.0", "missing parameter"},
          {0, "19.0", "missing parameter"}}},
        {"blank lines only",
         "\r\n   \r\n\r\n",
         {{0, "1082.0", "missing parameter"},
          {0, "3.0", "missing parameter"},
          {0, "19.0", "missing parameter"}}},
        {"cut in the middle of a value",
         header + line1082 + "0003|000|00|    ",
         {{3, "3.0", "incomplete line"}, {0, "19.0", "missing parameter"}}},
        {"one line deleted", header + line1082 + line19, {{0, "3.0", "missing parameter"}}},
        {"a value one digit too wide",
         header + "1082|000|00|           50.000\r\n" + line3 + line19,
         {{2, "1082.0", "value too wide"}}},
        {"a read-only line cut short",
         line1082 + line3 + "0019|000|00|   1\r\n",
         {{3, "19.0", "incomplete line"}}},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path file = dir / "target.dnl";
        WriteFile(file, c.text);
        const TargetFileCheck check = CheckTargetFile(file, f.kr4);
        // Even the empty file gives ok, since it could be read; that it lacks everything is told
        // by the problems.
        ASSERT_TRUE(check.ok) << check.error;
        const std::vector<FileProblem>& problems = check.problems;
        // The sizes must agree before the loop uses one index for both lists.
        ASSERT_EQ(problems.size(), c.expected.size());
        for (std::size_t i = 0; i < problems.size(); ++i) {
            const FileProblem& p = problems[i];
            EXPECT_EQ(p.line, c.expected[i].line);
            EXPECT_EQ(p.key, c.expected[i].key);
            EXPECT_EQ(ReasonKey(p.reason), c.expected[i].reason);
        }
    }
}

// A file of a million repeated or foreign lines: every reason lists its first problems and
// counts the rest, so that the result stays small whatever the file's size.
TEST(Review, CheckTargetFileListsTheFirstProblemsOfEachReasonAndCountsTheRest) {
    ConvertFixture f;
    // Parameter 3 is the only one in the set, so each line for 9999 is foreign. The first line for
    // parameter 3 is good and keeps it from being reported as missing.
    f.Target({.number = 3, .lower = "0", .upper = "4"});
    std::string text = "0003|000|00|               1\r\n";
    constexpr std::size_t kRepeats = 100'000;
    for (std::size_t i = 0; i < kRepeats; ++i) {
        text += "0003|000|00|               2\r\n";  // given again
        // The index runs from 100 to 999, always three digits as the format wants, which makes 900
        // different unknown keys. From round 901 on the same keys come back.
        text += "9999|" + std::to_string(100 + i % 900) + "|00|               1\r\n";  // unknown
    }
    testsupport::TempDir dir;
    WriteFile(dir / "big.dnl", text);
    const TargetFileCheck check = CheckTargetFile(dir / "big.dnl", f.kr4);
    ASSERT_TRUE(check.ok) << check.error;
    const std::vector<FileProblem>& problems = check.problems;
    // Two reasons occur. Each lists problems up to the maximum and adds one closing entry that
    // carries the number of those not listed.
    ASSERT_EQ(problems.size(), 2 * kMaxListedFileProblems + 2);
    // The closing entries stand at the end of the list, the one for unknown parameters before the
    // one for duplicate keys.
    const FileProblem& duplicates = problems[problems.size() - 2];
    EXPECT_EQ(duplicates.reason, ProblemReason::UnknownParameter);
    // A key is unknown once only: 900 different keys were found, less those that are listed.
    EXPECT_EQ(duplicates.notListed, 900 - kMaxListedFileProblems);
    const FileProblem& moreDuplicates = problems[problems.size() - 1];
    EXPECT_EQ(moreDuplicates.reason, ProblemReason::DuplicateKey);
    // All 100000 further lines for parameter 3 are duplicates, and so are the 100000 - 900 = 99100
    // lines that bring an unknown key again. That makes 199100, less those that are listed.
    EXPECT_EQ(moreDuplicates.notListed, kRepeats + (kRepeats - 900) - kMaxListedFileProblems);
}

TEST(Review, ReasonKeysAndMessagesAreDistinct) {
    std::vector<std::string> keys;
    std::vector<int> messages;
    // Runs over the numeric values from 0 to kLastProblemReason, so the enumeration must have no
    // gaps and the constant must name its last member. A reason added after it would not be
    // tested.
    for (int r = 0; r <= static_cast<int>(kLastProblemReason); ++r) {
        keys.emplace_back(ReasonKey(static_cast<ProblemReason>(r)));
        messages.push_back(ReasonMessage(static_cast<ProblemReason>(r)));
    }
    // Sorting brings equal entries next to each other; adjacent_find compares neighbours only and
    // would miss duplicates further apart.
    std::sort(keys.begin(), keys.end());
    std::sort(messages.begin(), messages.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
    EXPECT_EQ(std::adjacent_find(messages.begin(), messages.end()), messages.end());
    // After sorting, the ends of the list are the lowest and highest message numbers. A new reason
    // with a message outside this range needs these two values changed.
    EXPECT_EQ(messages.front(), 1101);
    EXPECT_EQ(messages.back(), 1274);
}

}  // namespace
}  // namespace paramorph
