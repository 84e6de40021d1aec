// paramorph-cli on the sample installation of samples/: the sample DNL files converted with
// the sample registry exports, target files and logs checked against expected/samples/.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "CliTestSupport.h"
#include "support/TempDir.h"

namespace paramorph {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::TempDir;

class CliSamples : public ::testing::Test {
protected:
    void SetUp() override {
        // The sources are copied so that the logs name them relative to the working folder.
        for (const auto& entry : fs::directory_iterator(Samples() / "dnl")) {
            fs::copy_file(entry.path(), dir_.Path() / entry.path().filename());
        }
        fs::create_directories(dir_ / "out");
    }
    static fs::path Samples() { return fs::path(PARAMORPH_SAMPLES_DIR); }
    std::string Registry(const char* name) const { return (Samples() / name).string(); }
    RunResult Run(const std::vector<std::string>& args) { return RunCliIn(dir_.Path(), args); }
    void ExpectFile(const std::string& relative, const std::string& expectedName) {
        ExpectBytes(PortableLog(ReadBytes(dir_ / relative)), "samples/" + expectedName);
    }

    TempDir dir_;
};

TEST_F(CliSamples, EverySampleFileConvertedOrRefused) {
    const RunResult run = Run(
        {"convert", "--registry", Registry("tessaro.reg"), "--output-dir", "out", "conveyor.dnl",
         "pump-no-header.dnl", "rule-branches.dnl", "refused-empty.dnl", "refused-no-r112.dnl",
         "refused-not-korvel3.dnl", "refused-unknown-type.dnl", "refused-vector-line.dnl"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out,
              "conveyor.dnl -> out/conveyor.dnl\n"
              "pump-no-header.dnl -> out/pump-no-header.dnl\n"
              "rule-branches.dnl -> out/rule-branches.dnl\n");
    // Messages and warnings (one line per target value that needs attention, the first 20 of each
    // kind, then one line with how many more) apart.
    std::string messages;
    std::vector<std::string> warnings;
    for (std::size_t start = 0; start < run.err.size();) {
        const std::size_t end = run.err.find('\n', start);
        const std::string line = run.err.substr(start, end - start);
        start = end == std::string::npos ? run.err.size() : end + 1;
        if (line.find(": Warning: ") != std::string::npos) {
            warnings.push_back(line);
        } else {
            messages += line + "\n";
        }
    }
    const auto warned = [&](const std::string& line) {
        return std::find(warnings.begin(), warnings.end(), line) != warnings.end();
    };
    EXPECT_TRUE(
        warned("rule-branches.dnl: Warning: P3.0 = Illegal Setting of KR3-Parameter P9 "
               "(User access level): rule message instead of a value"));
    EXPECT_TRUE(
        warned("rule-branches.dnl: Warning: P701.0 = Setting on KR4 not possible "
               "(Function of digital input 1): rule message instead of a value"));
    // A rule that converted but wrote nothing is no conversion.
    EXPECT_TRUE(
        warned("rule-branches.dnl: Warning: P610.0 (Motor I2t reaction): waiting for "
               "a decision"));
    EXPECT_TRUE(
        warned("conveyor.dnl: Warning: P300.0 (Select motor type): waiting for a "
               "decision"));
    EXPECT_TRUE(
        warned("rule-branches.dnl: Warning: rule message instead of a value: … and 62 "
               "more lines like this."));
    EXPECT_EQ(messages,
              "refused-empty.dnl: KORVEL 3 parameter file refused-empty.dnl is empty!\n"
              "refused-no-r112.dnl: Cannot determine KORVEL 3 type (r112 not found in "
              "refused-no-r112.dnl)!\n"
              "refused-not-korvel3.dnl:  refused-not-korvel3.dnl is not a KORVEL 3 dnl. No "
              "conversion possible!\n"
              "refused-unknown-type.dnl: Cannot determine KORVEL 3 type from "
              "refused-unknown-type.dnl ! (r112 <> 5 "
              "or 6)\n"
              "refused-vector-line.dnl: Conversion for KORVEL-Vector not possible with this "
              "version (will follow "
              "later)!\n");
    for (const char* name : {"conveyor", "pump-no-header", "rule-branches"}) {
        SCOPED_TRACE(name);
        ExpectFile(std::string("out/") + name + ".dnl", std::string(name) + ".dnl");
        ExpectFile(std::string("out/") + name + ".log", std::string(name) + ".log");
    }
    for (const char* refused : {"refused-empty", "refused-no-r112", "refused-not-korvel3",
                                "refused-unknown-type", "refused-vector-line"}) {
        EXPECT_FALSE(fs::exists(dir_ / "out" / (std::string(refused) + ".dnl"))) << refused;
    }
}

// The registry export as regedit writes it (UTF-16LE) names the same installation.
TEST_F(CliSamples, Utf16RegistryItalianWithDefaults) {
    const RunResult run = Run({"convert", "--registry", Registry("tessaro-utf16.reg"), "--language",
                               "ita", "--defaults", "--target-version", "010", "-o",
                               "out/conveyor-ita.dnl", "conveyor.dnl"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    ExpectFile("out/conveyor-ita.dnl", "conveyor-ita-defaults.dnl");
    ExpectFile("out/conveyor-ita.log", "conveyor-ita-defaults.log");
}

// P6 = 2 and no digital input set to a code that gives a setpoint source: P1000 gets the
// message for P6 and still waits for the user, at every index. Without --defaults the message
// is what the file holds; with --defaults P1000's default (2) replaces it at every index.
TEST_F(CliSamples, P1000WithoutACodeWaitsForItsDefaultAtEveryIndex) {
    std::string source = ReadBytes(dir_ / "conveyor.dnl");
    const std::string p52 = "0052|000|00|               6\r\n";
    ASSERT_NE(source.find(p52), std::string::npos);
    source.replace(source.find(p52), p52.size(), "0052|000|00|               2\r\n");
    testsupport::WriteBytes(dir_ / "no-code.dnl", source);

    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string value;  // the value field of P1000 at every index
    } cases[] = {
        // The message does not fit the value field, which is left blank.
        {"converted", {}, "                "},
        {"with defaults", {"--defaults"}, "               2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {"convert", "--registry", Registry("tessaro.reg")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"-o", "out/no-code.dnl", "no-code.dnl"});
        const RunResult run = Run(args);
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string written = ReadBytes(dir_ / "out/no-code.dnl");
        for (const char* index : {"000", "001", "002"}) {
            EXPECT_NE(written.find(std::string("\r\n1000|") + index + "|00|" + c.value + "\r\n"),
                      std::string::npos)
                << index;
        }
    }
}

TEST_F(CliSamples, JsonSummaryOfTheRuleBranches) {
    const RunResult run = Run({"convert", "--registry", Registry("tessaro.reg"), "--json",
                               "--output-dir", "out", "rule-branches.dnl"});
    EXPECT_EQ(run.status, 0) << run.err;
    ExpectBytes(run.out, "samples/rule-branches.json");
}

}  // namespace
}  // namespace paramorph
