// paramorph-cli diff on the sample files: exit statuses, the text layout, --json and --all.

#include <gtest/gtest.h>

#include <filesystem>

#include "CliTestSupport.h"
#include "cli/DiffCommand.h"
#include "support/TempDir.h"

namespace paramorph {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// Runs the diff command in a folder of its own with copies of the sample files, so the tests can
// write converted and edited files beside them. Run adds no --registry by itself: a test that
// wants parameter names, units and number-aware comparison passes Registry(), and leaving it out
// is how a test gets the plain text comparison.
class CliDiff : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"conveyor.dnl", "conveyor-line4.dnl", "refused-empty.dnl",
                                 "refused-not-korvel3.dnl", "pump-no-header.dnl"}) {
            fs::copy_file(Samples() / "dnl" / name, dir_ / name);
        }
        // The second conveyor without P971 and with a parameter the first one lacks.
        std::string bytes = ReadBytes(dir_ / "conveyor-line4.dnl");
        // The erased length runs from the head of the P971 line to just past its line end, the + 2
        // covering "\r\n", so no blank line stays behind. If the sample lost its P971 line, erase
        // would get npos as its position and throw, which fails every test of the fixture.
        const std::size_t p971 = bytes.find("0971|000|00|");
        bytes.erase(p971, bytes.find("\r\n", p971) + 2 - p971);
        // The leading "\r\n" puts P999 on a line of its own after the last line of the sample; the
        // new line itself ends the file without a line end.
        bytes += "\r\n0999|000|00|               1";
        WriteBytes(dir_ / "conveyor-other.dnl", bytes);
    }
    static fs::path Samples() { return fs::path(PARAMORPH_SAMPLES_DIR); }
    // The registry is read from the samples folder and not copied to dir_, unlike the parameter
    // files.
    std::string Registry() const { return (Samples() / "tessaro.reg").string(); }
    RunResult Run(const std::vector<std::string>& args) { return RunCliIn(dir_.Path(), args); }

    // Also the working directory of each run, which is why the expected messages and headings hold
    // bare file names.
    TempDir dir_;
};

// Status 1 is no failure but the answer "different"; 2 stands for files or options that cannot be
// used. The argument counts are checked before any file is opened: a, b and c do not exist, yet
// the message is about their number.
TEST_F(CliDiff, ExitStatusZeroSameOneDifferentTwoTrouble) {
    struct Case {
        std::vector<std::string> args;
        int status;
        // Only a part of the message, since some go on with a path that depends on the machine. In
        // "Cannot open .." the first dot is the folder given as a file and the second ends the
        // sentence.
        const char* errContains;  // "" for no message
    } cases[] = {
        {{"diff", "conveyor.dnl", "conveyor.dnl"}, 0, ""},
        {{"diff", "--registry", Registry(), "conveyor.dnl", "conveyor.dnl"}, 0, ""},
        {{"diff", "conveyor.dnl", "conveyor-line4.dnl"}, 1, ""},
        {{"diff", "--registry", Registry(), "conveyor.dnl", "conveyor-line4.dnl"}, 1, ""},
        {{"diff", "conveyor.dnl", "refused-empty.dnl"},
         2,
         "refused-empty.dnl is empty: there is nothing to compare."},
        {{"diff", "conveyor.dnl", "missing.dnl"}, 2, "Cannot open missing.dnl."},
        {{"diff", "conveyor.dnl", "."}, 2, "Cannot open .."},
        {{"diff", "conveyor.dnl", "refused-not-korvel3.dnl"},
         2,
         "conveyor.dnl is a file of a KORVEL 3 drive, refused-not-korvel3.dnl a file of a "
         "KORVEL 4 drive."},
        {{"diff", "conveyor.dnl"}, 2, "diff compares two files, 1 given"},
        {{"diff", "a", "b", "c"}, 2, "diff compares two files, 3 given"},
        {{"diff", "--version", "12", "conveyor.dnl", "conveyor.dnl"}, 2, "three digits"},
        {{"diff", "--language", "xx", "conveyor.dnl", "conveyor.dnl"}, 2, "unknown language"},
        {{"diff", "--frobnicate", "conveyor.dnl", "conveyor.dnl"}, 2, "unknown option"},
        {{"diff", "--registry", Registry(), "--version", "099", "conveyor.dnl", "conveyor.dnl"},
         2,
         "KORVEL 3 version 9.9 is not installed in "},
        {{"diff", "--registry", "no-such.reg", "conveyor.dnl", "conveyor.dnl"}, 2, "no-such.reg"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) line += arg + " ";
        SCOPED_TRACE(line);
        const RunResult run = Run(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        // The empty case needs an exact comparison: find("") succeeds at position 0 of any text,
        // so it would let an unexpected message through.
        if (*c.errContains == '\0') {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(c.errContains), std::string::npos) << run.err;
        }
        // On trouble standard output stays empty, so a caller reading it never gets half a
        // comparison.
        if (c.status == 2) {
            EXPECT_EQ(run.out, "");
        }
    }
}

// The whole text is compared, so column widths count. They are shared by the groups: "EEPROM
// storage control" under "Only in A" is the widest name and sets where the values under "Changed"
// stand. P999 has no description, so its name and unit stay blank, and its value stands in B's
// column. Tabs of the header lines are shown as spaces.
TEST_F(CliDiff, TextGroupsAlignedWithNamesAndUnits) {
    const RunResult run =
        Run({"diff", "--registry", Registry(), "conveyor.dnl", "conveyor-other.dnl"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "A: conveyor.dnl\n"
              "B: conveyor-other.dnl\n"
              "\n"
              "Header lines that differ (2)\n"
              "  1  ;Date: 14.03.2005 Time: 09:41:27  \u2192  ;Date: 02.09.2005 Time: 15:12:03\n"
              "  3  ;Plant: F\u00f6rderband 3, Halle B     \u2192  ;Plant: F\u00f6rderband 4, "
              "Halle B\n"
              "\n"
              "Changed (4)\n"
              "  33.0   Jog ramp-up time         10.0  \u2192  12.5   s\n"
              "  34.0   Jog ramp-down time       10.0  \u2192  12.5   s\n"
              "  42.0   Fixed frequency 2       20.00  \u2192  25.00  Hz\n"
              "  82.0   Rated motor speed        1395  \u2192  1420   min\u00af\u00b9\n"
              "\n"
              "Only in A (1)\n"
              "  971.0  EEPROM storage control      1\n"
              "\n"
              "Only in B (1)\n"
              "  999.0                                    1\n"
              "\n"
              "4 changed, 1 only in A, 1 only in B, 78 equal; header lines that differ: 2\n");
}

TEST_F(CliDiff, WithoutDescriptionsValuesCompareAsText) {
    // P5 is 5.00 in one file and 5.0 in the other: the same number for a decimal parameter,
    // another text without the description.
    const RunResult run = Run({"diff", "conveyor.dnl", "conveyor-line4.dnl"});
    EXPECT_EQ(run.status, 1);
    // The four changes found with descriptions plus P5 make five. P5 comes first because the keys
    // are in numeric order, and the name and unit columns are gone.
    EXPECT_NE(run.out.find("Changed (5)\n  5.0    5.00  \u2192  5.0\n"), std::string::npos)
        << run.out;
    const RunResult described =
        Run({"diff", "--registry", Registry(), "conveyor.dnl", "conveyor-line4.dnl"});
    // The spaces around 5.0 tie the search to the key column; a value such as 5.00 does not match.
    EXPECT_EQ(described.out.find("  5.0 "), std::string::npos) << described.out;
}

// Unlike the text layout, JSON keeps the tabs of the header lines, as \t. A parameter without a
// description still has its name and unit members, as empty strings, so readers need not test for
// them.
TEST_F(CliDiff, JsonListsEveryGroup) {
    const RunResult run =
        Run({"diff", "--registry", Registry(), "--json", "conveyor.dnl", "conveyor-other.dnl"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "{\n"
              "  \"a\": \"conveyor.dnl\",\n"
              "  \"b\": \"conveyor-other.dnl\",\n"
              "  \"changed\": [\n"
              "    {\"key\": \"33.0\", \"name\": \"Jog ramp-up time\", \"a\": \"10.0\", \"b\": "
              "\"12.5\", \"unit\": \"s\"},\n"
              "    {\"key\": \"34.0\", \"name\": \"Jog ramp-down time\", \"a\": \"10.0\", \"b\": "
              "\"12.5\", \"unit\": \"s\"},\n"
              "    {\"key\": \"42.0\", \"name\": \"Fixed frequency 2\", \"a\": \"20.00\", \"b\": "
              "\"25.00\", \"unit\": \"Hz\"},\n"
              "    {\"key\": \"82.0\", \"name\": \"Rated motor speed\", \"a\": \"1395\", \"b\": "
              "\"1420\", \"unit\": \"min\u00af\u00b9\"}\n"
              "  ],\n"
              "  \"onlyInA\": [\n"
              "    {\"key\": \"971.0\", \"name\": \"EEPROM storage control\", \"value\": \"1\", "
              "\"unit\": \"\"}\n"
              "  ],\n"
              "  \"onlyInB\": [\n"
              "    {\"key\": \"999.0\", \"name\": \"\", \"value\": \"1\", \"unit\": \"\"}\n"
              "  ],\n"
              "  \"header\": [\n"
              "    {\"line\": 1, \"a\": \";Date:\\t14.03.2005\\tTime:\\t09:41:27\", \"b\": "
              "\";Date:\\t02.09.2005\\tTime:\\t15:12:03\"},\n"
              "    {\"line\": 3, \"a\": \";Plant: F\u00f6rderband 3, Halle B\", \"b\": \";Plant: "
              "F\u00f6rderband 4, Halle B\"}\n"
              "  ]\n"
              "}\n");

    // Groups without entries are written as empty arrays, not left out, while "equal" appears only
    // with --all.
    const RunResult same = Run({"diff", "--json", "conveyor.dnl", "conveyor.dnl"});
    EXPECT_EQ(same.status, 0);
    EXPECT_EQ(same.out,
              "{\n  \"a\": \"conveyor.dnl\",\n  \"b\": \"conveyor.dnl\",\n  \"changed\": [],\n"
              "  \"onlyInA\": [],\n  \"onlyInB\": [],\n  \"header\": []\n}\n");
}

// Both files hold 83 parameters: 4 changed and 79 equal. P5 is among the equal ones, shown with
// A's spelling 5.00 although B has 5.0.
TEST_F(CliDiff, AllListsTheEqualParametersToo) {
    const RunResult run =
        Run({"diff", "--registry", Registry(), "--all", "conveyor.dnl", "conveyor-line4.dnl"});
    EXPECT_EQ(run.status, 1);
    const std::size_t equal = run.out.find("\nEqual (79)\n");
    ASSERT_NE(equal, std::string::npos) << run.out;
    // Also fails when the heading is missing, since npos is greater than any position.
    EXPECT_LT(run.out.find("\nChanged (4)\n"), equal);
    // Every equal parameter has its line, the value in A's column.
    EXPECT_NE(
        run.out.find("\n  5.0    Digital frequency setpoint        5.00            Hz\n", equal),
        std::string::npos)
        << run.out;
    // Counts the indented lines below the heading. equal is the line end before the heading, so
    // the search from equal + 1 finds the one after it; the loop then steps from line end to line
    // end until a line does not start with a space or the text ends.
    std::size_t lines = 0;
    for (std::size_t at = run.out.find('\n', equal + 1);
         at != std::string::npos && at + 1 < run.out.size() && run.out[at + 1] == ' ';
         at = run.out.find('\n', at + 1))
        ++lines;
    EXPECT_EQ(lines, 79u);

    // Listing equal parameters does not make the files different: the status stays 0.
    const RunResult json = Run({"diff", "--all", "--json", "conveyor.dnl", "conveyor.dnl"});
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(json.out.find("\"equal\": [\n    {\"key\": \"0.0\""), std::string::npos) << json.out;
}

TEST_F(CliDiff, HeadingsInTheChosenLanguage) {
    const RunResult run = Run({"diff", "--registry", Registry(), "--language", "deu",
                               "conveyor.dnl", "conveyor-line4.dnl"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("\nGe\u00e4ndert (4)\n  33.0  Tipp-Hochlaufzeit"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("4 ge\u00e4ndert, 0 nur in A"), std::string::npos) << run.out;
    // No registry is given here: the messages of the program are translated without one, whereas
    // the German parameter name above comes from the descriptions.
    const RunResult refused =
        Run({"diff", "--language", "ita", "conveyor.dnl", "refused-empty.dnl"});
    EXPECT_EQ(refused.err,
              "paramorph-cli: refused-empty.dnl \u00e8 vuoto: non c'\u00e8 niente da "
              "confrontare.\n");
}

TEST_F(CliDiff, ConvertedFilesWithValueTextsAndBits) {
    // Both conveyors converted: the KORVEL 4 files differ where their sources did, in every
    // data set the rules fill.
    for (const char* name : {"conveyor", "conveyor-line4"}) {
        const RunResult convert =
            Run({"convert", "--registry", Registry(), std::string(name) + ".dnl", "-o",
                 std::string(name) + "-k4.dnl"});
        // Stops the test here, as the steps below read the converted files.
        ASSERT_EQ(convert.status, 0) << convert.err;
    }
    std::string bytes = ReadBytes(dir_ / "conveyor-line4-k4.dnl");
    // Overwrites the 16-character value field behind head, right-aligned: "1" gets 15 spaces
    // before it, the 16 binary digits of P927 none. The value must not be longer than 16
    // characters, or the padding length would wrap around. An unknown head fails the test and
    // leaves bytes as they are.
    auto set = [&bytes](const std::string& head, const std::string& value) {
        const std::size_t at = bytes.find(head);
        ASSERT_NE(at, std::string::npos) << head;
        bytes.replace(at + head.size(), 16, std::string(16 - value.size(), ' ') + value);
    };
    set("0700|000|00|", "1");
    set("0927|000|00|", "0000000000100101");
    WriteBytes(dir_ / "changed-k4.dnl", bytes);

    const RunResult run =
        Run({"diff", "--registry", Registry(), "conveyor-k4.dnl", "changed-k4.dnl"});
    EXPECT_EQ(run.status, 1) << run.err;
    // The 14 include the two edits above, P700.0 and P927.0, beside the differences carried over
    // from the sources.
    EXPECT_NE(run.out.find("Changed (14)\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  700.0   Selection of command source: Command data set 0     "
                           "2 (Terminals)  \u2192  1 (Operator panel (BOP))\n"),
              std::string::npos)
        << run.out;
    // The bits listed are those that differ, counted from 0 at the right: 001111 against 100101
    // differs in bits 1, 3 and 5, while bits 0 and 2 are set in both.
    EXPECT_NE(run.out.find("  927.0   Parameter changeable via                         "
                           "0000000000001111  \u2192  0000000000100101            bits "
                           "1, 3, 5\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("  1002.0  Fixed frequency 2: Drive data set 0"), std::string::npos);

    // The drive generation is told from the files alone, as no registry is given.
    const RunResult mixed = Run({"diff", "conveyor.dnl", "conveyor-k4.dnl"});
    EXPECT_EQ(mixed.status, 2);
    EXPECT_NE(mixed.err.find("Files of different drive generations are not compared"),
              std::string::npos)
        << mixed.err;
}

// Calls the parser directly, without a run. A value may follow "=" or be the next argument, and
// after "--" even a name starting with a dash is a file.
TEST(CliDiffOptions, ParsedAndRefused) {
    const auto [options, error] = cli::ParseDiffOptions(
        {"--json", "--all", "--version=012", "--language", "DEU", "a.dnl", "--", "-b.dnl"});
    ASSERT_TRUE(options) << error;
    EXPECT_TRUE(options->json);
    EXPECT_TRUE(options->all);
    // The version stays text, so its leading zero is kept; the language is folded to lower case.
    EXPECT_EQ(options->version, "012");
    EXPECT_EQ(options->language, "deu");
    EXPECT_EQ(options->files, (std::vector<std::string>{"a.dnl", "-b.dnl"}));
    const auto withValue = cli::ParseDiffOptions({"--json=1", "a", "b"});
    EXPECT_FALSE(withValue.options);
    EXPECT_EQ(withValue.error, "option --json takes no value");
    const auto withoutValue = cli::ParseDiffOptions({"a", "b", "--registry"});
    EXPECT_FALSE(withoutValue.options);
    EXPECT_EQ(withoutValue.error, "option --registry needs a value");
    EXPECT_FALSE(cli::ParseDiffOptions({"--version", "1", "--version", "2", "a", "b"}).options);
}

}  // namespace
}  // namespace paramorph
