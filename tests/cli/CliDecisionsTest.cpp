// paramorph-cli convert --decisions on the sample installation of samples/: what became of each
// decision (--json, warnings), the decided values in the target and its log, --strict with
// decisions for every waiting parameter, and decisions files that cannot be used.

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CliTestSupport.h"
#include "support/TempDir.h"

namespace paramorph {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// A decision as a line of a decisions file.
std::string Entry(const std::string& key, const std::string& value) {
    return "{\"key\": \"" + key + "\", \"value\": \"" + value + "\"}";
}

// A decisions file of the entries.
std::string DecisionsFile(const std::vector<std::string>& entries) {
    std::string text = "{\"targetLine\": \"KORVEL 4 Standard\", \"decisions\": [\n";
    for (std::size_t i = 0; i < entries.size(); ++i)
        text += "  " + entries[i] + (i + 1 < entries.size() ? ",\n" : "\n");
    return text + "]}\n";
}

// Values for every parameter the conversion of conveyor.dnl leaves waiting (target 012).
std::vector<std::string> EveryWaitingParameter() {
    return {Entry("300.0", "1"),    Entry("309.0", "90.0"),  Entry("309.1", "90.0"),
            Entry("309.2", "90.0"), Entry("704.0", "1"),     Entry("704.1", "1"),
            Entry("704.2", "1"),    Entry("759.0", "10.00"), Entry("759.1", "10.00"),
            Entry("971.0", "0"),    Entry("2150.0", "5.00"), Entry("2150.1", "5.00"),
            Entry("2150.2", "5.00")};
}

class CliDecisions : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"conveyor.dnl", "rule-branches.dnl"})
            fs::copy_file(fs::path(PARAMORPH_SAMPLES_DIR) / "dnl" / name, dir_ / name);
        fs::create_directories(dir_ / "out");
    }
    RunResult Run(std::vector<std::string> args) {
        const std::string registry = (fs::path(PARAMORPH_SAMPLES_DIR) / "tessaro.reg").string();
        args.insert(args.begin() + 1, {"--registry", registry});
        return RunCliIn(dir_.Path(), args);
    }
    void Write(const std::string& name, const std::string& text) { WriteBytes(dir_ / name, text); }

    TempDir dir_;
};

// Each decision's result in --json: applied where the parameter waits (a rule message counts),
// not needed where the conversion gave a value, refused with the reason where the value fails
// the editor's check or the key is unknown; a warning line for each refusal; the applied values
// in the target, entered and noted in the log.
TEST_F(CliDecisions, JsonListsWhatBecameOfEachDecision) {
    Write("line4.json", DecisionsFile({
                            R"({"key": "300.0", "value": "2", "name": "Select motor type"})",
                            R"({"key": "304.0", "value": "380", "name": "Rated motor voltage"})",
                            R"({"key": "309.0", "value": "150", "name": "Rated motor efficiency"})",
                            R"({"key": "704.0", "value": "5", "name": "Input 4"})",
                            R"({"key": "9999.0", "value": "1", "name": "Gone\u001b"})",
                            R"({"key": "3.0", "value": "2", "name": "User access level"})",
                        }));
    const RunResult run = Run({"convert", "--decisions", "line4.json", "--json", "--output-dir",
                               "out", "conveyor.dnl", "rule-branches.dnl"});
    EXPECT_EQ(run.status, 0) << run.err;
    const nlohmann::json document = nlohmann::json::parse(run.out);
    const nlohmann::json expected = nlohmann::json::parse(R"([
        {"key": "300.0", "value": "2", "name": "Select motor type", "result": "applied",
         "reason": null},
        {"key": "304.0", "value": "380", "name": "Rated motor voltage", "result": "not needed",
         "reason": null},
        {"key": "309.0", "value": "150", "name": "Rated motor efficiency", "result": "refused",
         "reason": "limits"},
        {"key": "704.0", "value": "5", "name": "Input 4", "result": "refused",
         "reason": "enumeration"},
        {"key": "9999.0", "value": "1", "name": "Gone\u001b", "result": "refused",
         "reason": "unknown parameter"},
        {"key": "3.0", "value": "2", "name": "User access level", "result": "not needed",
         "reason": null}])");
    EXPECT_EQ(document["files"][0]["decisions"], expected);
    // In rule-branches.dnl P3.0 holds a rule message: the decision is applied there.
    EXPECT_EQ(document["files"][1]["decisions"][5]["result"], "applied");
    EXPECT_EQ(document["files"][1]["decisions"][0]["result"], "applied");

    EXPECT_NE(run.err.find("conveyor.dnl: Warning: P309.0 = 150 (Rated motor efficiency): "
                           "decision not applied: outside the limits\n"),
              std::string::npos)
        << run.err;
    // The escaped control character as the standard error of this system reads back (the runs'
    // output has its backslashes made slashes on Windows, as paths are).
    EXPECT_NE(run.err.find(PortableSeparators("conveyor.dnl: Warning: P9999.0 = 1 (Gone\\x1B): "
                                              "decision not applied: unknown parameter number\n")),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("P300.0 (Select motor type): waiting"), std::string::npos) << run.err;

    const std::string target = ReadBytes(dir_ / "out" / "conveyor.dnl");
    EXPECT_NE(target.find("0300|000|00|               2\r\n"), std::string::npos);
    const std::string log = ReadBytes(dir_ / "out" / "conveyor.log");
    EXPECT_NE(log.find("UI: P300.0  = 2  Synchronous motor"), std::string::npos);
    EXPECT_NE(log.find("Select motor type \r\n              Decision from line4.json\r\n"),
              std::string::npos);
}

// --strict saves a target whose waiting parameters are all decided, and refuses it while any
// still waits; --defaults decides what the file leaves open.
TEST_F(CliDecisions, StrictSavesOnlyWhenDecisionsCoverEveryWaitingParameter) {
    Write("all.json", DecisionsFile(EveryWaitingParameter()));
    std::vector<std::string> some = EveryWaitingParameter();
    some.pop_back();
    Write("some.json", DecisionsFile(some));
    struct Case {
        const char* name;
        std::vector<std::string> options;
        int status;
    } cases[] = {
        {"every waiting parameter decided", {"--decisions", "all.json"}, 0},
        {"one left waiting", {"--decisions", "some.json"}, 1},
        {"one left waiting, then its default", {"--decisions", "some.json", "--defaults"}, 0},
        {"no decisions", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dir_ / "out" / "conveyor.dnl");
        std::vector<std::string> args = {"convert", "--strict"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"-o", "out/conveyor.dnl", "conveyor.dnl"});
        const RunResult run = Run(args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(fs::exists(dir_ / "out" / "conveyor.dnl"), c.status == 0);
    }
}

// A decisions file that cannot be used stops the run before anything is converted: the error
// names the file and, for broken JSON, the line.
TEST_F(CliDecisions, AnUnusableDecisionsFileConvertsNothing) {
    Write("broken.json", "{\"decisions\": [\n  {\"key\": \"300.0\" \"value\": \"1\"}\n]}\n");
    Write("nokey.json", "{\"decisions\": [{\"value\": \"1\"}]}");
    struct Case {
        const char* file;
        const char* error;
    } cases[] = {
        {"broken.json", "paramorph-cli: broken.json, line 2: the file is no valid JSON: "},
        {"nokey.json", "paramorph-cli: nokey.json: decision 1: the member \"key\" is missing\n"},
        {"missing.json", "paramorph-cli: Can't open file missing.json: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const RunResult run = Run({"convert", "--decisions", c.file, "conveyor.dnl"});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err.rfind(c.error, 0), 0u) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(fs::exists(dir_ / "conveyor_kr4.dnl"));
    }
}

}  // namespace
}  // namespace paramorph
