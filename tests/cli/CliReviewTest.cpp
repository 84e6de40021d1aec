// The review on the command line: --strict and the check command on written target files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "DescriptionSource.h"
#include "support/TempDir.h"

namespace paramorph {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

std::string Line(int number, int index, const std::string& value) {
    char head[16];
    std::snprintf(head, sizeof head, "%04d|%03d|00|", number, index);
    std::string line = head;
    line.append(value.size() < 16 ? 16 - value.size() : 0, ' ');
    return line + value + "\r\n";
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

class CliReview : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path fixture = PARAMORPH_CLI_FIXTURE_DIR;
        for (const char* file : {"registry.reg", "motor.dnl", "pump.dnl"})
            fs::copy_file(fixture / file, dir_ / file);
        for (auto [source, folder] : {std::pair{"krst_012.txt", "tessaro/sys/device/Krst"},
                                      std::pair{"kr4s_010.txt", "tessaro/sys/device/Kr4s"},
                                      std::pair{"kr4s_012.txt", "tessaro/sys/device/Kr4s"}}) {
            std::string error;
            const fs::path file = fixture / source;
            ASSERT_TRUE(descgen::GenerateDescriptionFiles(ReadBytes(file), file.string(),
                                                          dir_ / folder, error))
                << error;
        }
    }
    RunResult Run(const std::vector<std::string>& args) {
        return RunCliIn(dir_.Path(), args, {{"PARAMORPH_REGISTRY", "registry.reg"}});
    }
    TempDir dir_;
};

TEST_F(CliReview, StrictRefusesATargetWithProblemsAndLeavesTheFileAlone) {
    WriteBytes(dir_ / "motor4.dnl", "the engineer's earlier file\r\n");
    RunResult run = Run({"convert", "--strict", "-o", "motor4.dnl", "motor.dnl"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("motor.dnl: Warning: P702.0 = Setting on KR4 not possible"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("motor.dnl: The target file was not written because its parameters "
                           "have problems.\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadBytes(dir_ / "motor4.dnl"), "the engineer's earlier file\r\n");
    EXPECT_FALSE(fs::exists(dir_ / "motor4.log"));

    // A clean conversion is saved under --strict as without it, its log closing with the
    // values that are not carried over.
    run = Run({"convert", "--strict", "--defaults-only", "--target-version", "010", "-o",
               "pump4.dnl", "pump.dnl"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "pump.dnl -> pump4.dnl\n");
    const std::string log = ReadBytes(dir_ / "pump4.log");
    const std::size_t section = log.find("\r\n\r\nNot carried over\r\n");
    ASSERT_NE(section, std::string::npos) << log;
    EXPECT_NE(log.find(std::string(14, ' ') + "KR3: P1.0   = 3 " + std::string(14, ' ') +
                           "Control mode (Default: 0)\r\n",
                       section),
              std::string::npos)
        << log;
}

TEST_F(CliReview, CheckFindsTheProblemsOfWrittenFiles) {
    RunResult run = Run({"convert", "--defaults", "-o", "motor4.dnl", "motor.dnl"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string clean = ReadBytes(dir_ / "motor4.dnl");
    // The rule messages do not fit the value field: their fields are left blank.
    Replace(clean, Line(702, 0, ""), Line(702, 0, "12"));
    Replace(clean, Line(703, 0, ""), Line(703, 0, "9"));
    WriteBytes(dir_ / "clean.dnl", clean);

    std::string damaged = clean;
    Replace(damaged, Line(5, 0, "20"), Line(5, 0, "22"));                // no text for 22
    Replace(damaged, Line(1120, 0, "12.50"), Line(1120, 0, "9999.00"));  // limit 650
    damaged += Line(4711, 0, "1") + Line(701, 0, "12") + "garbage\r\n";
    WriteBytes(dir_ / "damaged.dnl", damaged);

    run = Run({"check", "clean.dnl"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "clean.dnl: No problems\n");

    run = Run({"check", "--json", "clean.dnl", "damaged.dnl"});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(
        run.out,
        "{\"files\":[\n"
        "  {\"file\":\"clean.dnl\",\"result\":\"ok\",\"problems\":[]},\n"
        "  {\"file\":\"damaged.dnl\",\"result\":\"problems\",\"problems\":[\n"
        "    {\"key\":\"5.0\",\"line\":8,\"reason\":\"enumeration\",\"value\":\"22\"},\n"
        "    {\"key\":\"1120.0\",\"line\":13,\"reason\":\"limits\",\"value\":\"9999.00\"},\n"
        "    {\"key\":\"4711.0\",\"line\":21,\"reason\":\"unknown parameter\",\"value\":\"1\"},\n"
        "    {\"key\":\"701.0\",\"line\":22,\"reason\":\"duplicate key\",\"value\":\"12\"},\n"
        "    {\"key\":null,\"line\":23,\"reason\":\"unreadable line\",\"value\":\"garbage\"}\n"
        "  ]}\n"
        "]}\n");

    // The converted file itself has no value where the rules left their messages; in German.
    run = Run({"check", "--language", "deu", "motor4.dnl"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "motor4.dnl:11: P702.0: wartet auf eine Entscheidung\n"
              "motor4.dnl:12: P703.0: wartet auf eine Entscheidung\n");

    // A KORVEL 3 file is not checked against a KORVEL 4 description: one clear message.
    run = Run({"check", "motor.dnl"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "motor.dnl: motor.dnl is a file of a KORVEL 3 drive; check examines KORVEL 4 files. "
              "Convert it first (paramorph-cli convert).\n");
    run = Run({"check", "--json", "motor.dnl"});
    EXPECT_NE(run.out.find("\"reason\":\"generation 3\""), std::string::npos) << run.out;

    run = Run({"check", "--json", "missing.dnl"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("\"result\":\"problems\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"reason\":\"cannot open\""), std::string::npos) << run.out;
}

TEST_F(CliReview, CheckUsageErrors) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"check"},
                                                 {"check", "-o", "x.dnl", "clean.dnl"},
                                                 {"check", "--strict", "clean.dnl"},
                                                 {"check", "--target-version", "1", "a.dnl"}}) {
        const RunResult run = Run(args);
        EXPECT_EQ(run.status, 2) << args.size();
        EXPECT_EQ(run.out, "");
    }
}

// A source line damaged in one place: the value is not read, the file and line are named, the
// target fed by it (P1120 is a copy of P2) waits for a decision, --strict refuses the target
// also after --defaults, and nothing is marked converted from it.
TEST_F(CliReview, DamagedSourceLinesLeaveTheirTargetsWaiting) {
    const std::string original = ReadBytes(dir_ / "motor.dnl");
    const std::string line2 = Line(2, 0, "12.50");
    struct Case {
        const char* what;
        std::string replacement;  // for the line of P2 (line 9)
        const char* warning;      // what standard error says about it
    };
    const Case cases[] = {
        {"a letter in the number", "0O02|000|00|           12.50\r\n",
         "motor.dnl, line 9: this line cannot be read as a parameter line"},
        {"a blank value", Line(2, 0, ""), "motor.dnl, line 9: the value \"\" of parameter 2.0"},
        {"the line deleted", "",
         "motor.dnl gives no value for 1 of the parameters of its description"},
        {"a value too wide", "0002|000|00|          125.000\r\n",
         "motor.dnl, line 9: the value \"125.000\" of parameter 2.0 runs past its 16-character "
         "field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damaged = original;
        Replace(damaged, line2, c.replacement);
        WriteBytes(dir_ / "p2.dnl", damaged);
        fs::remove(dir_ / "p2_kr4.dnl");

        RunResult run = Run({"convert", "--defaults", "--strict", "-o", "p2_kr4.dnl", "p2.dnl"});
        EXPECT_EQ(run.status, 1);
        EXPECT_FALSE(fs::exists(dir_ / "p2_kr4.dnl"));
        std::string expected = c.warning;
        expected.replace(0, std::string_view("motor.dnl").size(), "p2.dnl");
        EXPECT_NE(run.err.find(expected), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("p2.dnl: Warning: P1120.0"), std::string::npos) << run.err;

        run = Run({"convert", "--json", "-o", "p2_kr4.dnl", "p2.dnl"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("{\"key\": \"1120.0\", \"status\": 0, \"value\": \"\", \"name\": "
                               "\"Ramp-up time\", \"reason\": \"bad source value\"}"),
                  std::string::npos)
            << run.out;
        const std::string log = ReadBytes(dir_ / "p2_kr4.log");
        EXPECT_NE(log.find("\r\nNC: P1120.0 "), std::string::npos) << log;
        EXPECT_EQ(log.find("C : P1120.0 "), std::string::npos) << log;
    }
}

// A target whose log came from another save (a save killed between its two renames, a target
// changed afterwards) is a problem of the file; a log of another program or no log is none.
TEST_F(CliReview, CheckNamesALogOfAnotherSave) {
    RunResult run = Run({"convert", "--defaults", "-o", "motor4.dnl", "motor.dnl"});
    ASSERT_EQ(run.status, 0) << run.err;
    run = Run(
        {"convert", "--defaults-only", "--target-version", "010", "-o", "pump4.dnl", "pump.dnl"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string mismatch =
        "{\"key\":null,\"line\":null,\"reason\":\"log mismatch\",\"value\":\"motor4.log\"}";

    run = Run({"check", "--json", "motor4.dnl"});
    EXPECT_EQ(run.out.find("log mismatch"), std::string::npos) << run.out;

    // Bytes copied by hand: MinGW's copy_file does not replace an existing file.
    WriteBytes(dir_ / "motor4.log", ReadBytes(dir_ / "pump4.log"));
    run = Run({"check", "--json", "motor4.dnl"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(mismatch), std::string::npos) << run.out;
    run = Run({"check", "motor4.dnl"});
    EXPECT_NE(run.out.find("motor4.dnl: target file and log come from different saves: "
                           "motor4.log\n"),
              std::string::npos)
        << run.out;

    WriteBytes(dir_ / "motor4.log", "started\r\nstopped\r\nall well\r\n");
    run = Run({"check", "--json", "motor4.dnl"});
    EXPECT_EQ(run.out.find("log mismatch"), std::string::npos) << run.out;
    fs::remove(dir_ / "motor4.log");
    run = Run({"check", "--json", "motor4.dnl"});
    EXPECT_EQ(run.out.find("log mismatch"), std::string::npos) << run.out;
}

// A damaged source description is named when it is loaded, and --strict refuses a target made
// beside it even where no rule reads the parameters it marks.
TEST_F(CliReview, StrictRefusesATargetBesideADamagedSourceDescription) {
    const std::vector<std::string> args = {"convert",          "--strict", "--defaults-only",
                                           "--target-version", "010",      "-o",
                                           "pump4.dnl",        "pump.dnl"};
    RunResult run = Run(args);
    ASSERT_EQ(run.status, 0) << run.err;
    fs::remove(dir_ / "pump4.dnl");
    fs::remove(dir_ / "pump4.log");

    const fs::path ppp = dir_ / "tessaro/sys/device/Krst/krst_012.ppp";
    ASSERT_TRUE(fs::exists(ppp));
    // Cut inside the last record: the parameter described there is marked, though no rule of a
    // conversion that takes the defaults reads it.
    const std::string bytes = ReadBytes(ppp);
    WriteBytes(ppp, bytes.substr(0, bytes.size() - 10));
    run = Run(args);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("krst_012.ppp"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("The target file was not written because its parameters have problems."),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "pump4.dnl"));
}

}  // namespace
}  // namespace paramorph
