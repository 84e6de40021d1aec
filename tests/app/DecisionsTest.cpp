// Decisions for sister drives: the decisions file read and written, decisions applied to a
// converted sample drive (samples/dnl/conveyor.dnl on samples/tessaro.reg) as an editor's input
// is checked, undone as one step, saved into the target and its log, and found again in the
// target for the next file.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "app/AppContext.h"
#include "app/Decisions.h"
#include "app/Registry.h"
#include "app/Workflow.h"
#include "files/Clock.h"
#include "model/CLogInfo.h"
#include "model/MessageNumbers.h"
#include "support/FixedLocale.h"
#include "support/ScriptedHost.h"

namespace paramorph {
namespace {

namespace fs = std::filesystem;
using apptest::ReadAll;
using apptest::TempFolder;

// --- the file ---------------------------------------------------------------------------------

// Every way a decisions file can be unusable: the error names the file, the line of broken
// JSON, and what is wrong.
TEST(DecisionsFile, UnusableFilesAreRefusedWithFileLineAndReason) {
    const TempFolder folder;
    struct Case {
        const char* name;
        const char* text;
        const char* error;  // what the error says after the file's path
    };
    const Case cases[] = {
        {"broken JSON on line 3", "{\"decisions\": [\n  {\"key\": \"300.0\",\n   \"value\": }\n]}",
         ", line 3: the file is no valid JSON: "},
        {"cut short", "{\"decisions\": [\n", ", line 2: the file is no valid JSON: "},
        {"not UTF-8", "{\"decisions\": [{\"key\": \"300.0\", \"value\": \"\xE9\"}]}",
         ", line 1: the file is no valid JSON: "},
        {"empty", "", ", line 1: the file is no valid JSON: "},
        {"no decisions array", "{\"decided\": []}", ": no \"decisions\" array"},
        {"decisions is no array", "{\"decisions\": {\"key\": \"300.0\"}}",
         ": no \"decisions\" array"},
        {"a list, not an object", "[{\"key\": \"300.0\", \"value\": \"1\"}]",
         ": no \"decisions\" array"},
        {"decision without key", "{\"decisions\": [{\"value\": \"1\"}]}",
         ": decision 1: the member \"key\" is missing"},
        {"decision without value",
         "{\"decisions\": [{\"key\": \"300.0\", \"value\": \"1\"}, {\"key\": \"309.0\"}]}",
         ": decision 2: the member \"value\" is missing"},
        {"value given as a number", "{\"decisions\": [{\"key\": \"300.0\", \"value\": 1}]}",
         ": decision 1: \"value\" is no text"},
        {"decision is no object", "{\"decisions\": [\"300.0=1\"]}", ": decision 1 is no object"},
        {"key without index", "{\"decisions\": [{\"key\": \"300\", \"value\": \"1\"}]}",
         ": decision 1: the key \"300\" is no parameter key"},
        {"key with a letter", "{\"decisions\": [{\"key\": \"P300.0\", \"value\": \"1\"}]}",
         ": decision 1: the key \"P300.0\" is no parameter key"},
        {"key with leading zeros", "{\"decisions\": [{\"key\": \"0300.000\", \"value\": \"1\"}]}",
         ": decision 1: the key \"0300.000\" is no parameter key"},
        {"key decided twice",
         "{\"decisions\": [{\"key\": \"300.0\", \"value\": \"1\"}, {\"key\": \"300.0\", "
         "\"value\": \"2\"}]}",
         ": decision 2: the key \"300.0\" was decided already in decision 1"},
        {"name is no text",
         "{\"decisions\": [{\"key\": \"300.0\", \"value\": \"1\", \"name\": 3}]}",
         ": decision 1: \"name\" is no text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathText(folder.Write("bad.json", c.text));
        const DecisionsRead read = ReadDecisionsFile(path);
        EXPECT_FALSE(read.list.has_value());
        EXPECT_EQ(read.error.rfind(path + c.error, 0), 0u) << read.error;
    }
    const DecisionsRead missing = ReadDecisionsFile(PathText(folder / "missing.json"));
    EXPECT_FALSE(missing.list.has_value());
    EXPECT_EQ(missing.error.rfind("Can't open file " + PathText(folder / "missing.json") + ": ", 0),
              0u)
        << missing.error;
}

// What one program writes the next reads back as it was, names in any script included;
// members a reader does not know are passed over.
TEST(DecisionsFile, WrittenFilesReadBackWhole) {
    const TempFolder folder;
    DecisionList list;
    list.targetLine = "KORVEL 4 Standard";
    list.targetVersion = "012";
    list.date = "2026-03-04T05:06:07";
    list.note = "Hall B, line 4";
    list.decisions = {{"300.0", "2", "Select motor type", ""},
                      {"309.1", "92.5", "Rendement nominal du moteur (µ) – Ω", "from the pump"},
                      {"722.0", "722:1", "", ""}};
    const std::string path = PathText(folder / "décisions.json");
    ASSERT_EQ(WriteDecisionsFile(path, list), "");
    const std::string bytes = ReadAll(PathFromUtf8(path));
    EXPECT_NE(bytes.find("\"name\": \"Rendement nominal du moteur (µ) – Ω\""), std::string::npos)
        << "UTF-8 as it is, not escaped: " << bytes;

    const DecisionsRead read = ReadDecisionsFile(path);
    ASSERT_TRUE(read.list.has_value()) << read.error;
    EXPECT_EQ(read.list->file, path);
    EXPECT_EQ(read.list->targetLine, list.targetLine);
    EXPECT_EQ(read.list->targetVersion, list.targetVersion);
    EXPECT_EQ(read.list->date, list.date);
    EXPECT_EQ(read.list->note, list.note);
    ASSERT_EQ(read.list->decisions.size(), list.decisions.size());
    for (std::size_t i = 0; i < list.decisions.size(); ++i) {
        EXPECT_EQ(read.list->decisions[i].key, list.decisions[i].key);
        EXPECT_EQ(read.list->decisions[i].value, list.decisions[i].value);
        EXPECT_EQ(read.list->decisions[i].name, list.decisions[i].name);
        EXPECT_EQ(read.list->decisions[i].note, list.decisions[i].note);
    }

    const std::string other =
        PathText(folder.Write("other.json",
                              "{\"made by\": {\"tool\": 1}, \"decisions\": [{\"key\": \"300.0\", "
                              "\"value\": \"1\", \"checked\": true}]}"));
    const DecisionsRead extra = ReadDecisionsFile(other);
    ASSERT_TRUE(extra.list.has_value()) << extra.error;
    ASSERT_EQ(extra.list->decisions.size(), 1u);
    EXPECT_EQ(extra.list->decisions[0].name, "");
}

// A write that cannot be done says why, naming the file, and leaves the file that was there.
TEST(DecisionsFile, AFailedWriteLeavesTheEarlierFile) {
    const TempFolder folder;
    const std::string path = PathText(folder / "missing-folder" / "d.json");
    const std::string error = WriteDecisionsFile(path, DecisionList{});
    EXPECT_EQ(error.rfind("Can't save file " + path + ": ", 0), 0u) << error;
    EXPECT_FALSE(fs::exists(PathFromUtf8(path)));
}

// --- applied to a drive ---------------------------------------------------------------------

class Decisions : public ::testing::Test {
protected:
    void SetUp() override {
        auto [registry, error] =
            RegFileRegistry::Load(fs::path(PARAMORPH_SAMPLES_DIR) / "tessaro.reg");
        ASSERT_NE(registry, nullptr) << error;
        registry_ = std::move(registry);
        context_ = std::make_unique<AppContext>(host_, *registry_);
        workflow_ = std::make_unique<Workflow>(*context_, locale_, clock_);
        ASSERT_TRUE(workflow_->Initialise());
        source_ = folder_ / "conveyor.dnl";
        fs::copy_file(fs::path(PARAMORPH_SAMPLES_DIR) / "dnl" / "conveyor.dnl", source_);
        context_->PreferVersions({}, "012");
        ASSERT_TRUE(workflow_->OpenFile(PathText(source_)));
        ASSERT_TRUE(workflow_->Convert());
    }

    CParameterKR4& Target(const std::string& key) const {
        CParameterKR4* record = workflow_->ColKR4()->Find(key);
        EXPECT_NE(record, nullptr) << key;
        return *record;
    }

    DecisionList List(std::vector<Decision> decisions) const {
        DecisionList list;
        list.file = PathText(folder_ / "plant" / "line4_decisions.json");
        list.decisions = std::move(decisions);
        return list;
    }

    TempFolder folder_;
    ScriptedHost host_;
    FixedLocale locale_{'.', "dd.MM.yyyy", "HH:mm:ss"};
    FixedClock clock_{2026, 3, 4, 5, 6, 7};
    std::unique_ptr<RegFileRegistry> registry_;
    std::unique_ptr<AppContext> context_;
    std::unique_ptr<Workflow> workflow_;
    fs::path source_;
};

// Each decision's outcome: applied where the parameter waits and the value passes the editor's
// check; not needed where the conversion gave a value; refused, and nothing changed, for a value
// outside the limits, an enumeration value the description has no text for, a text that is no
// value of the format, more decimals than the parameter keeps, or a key the target lacks.
TEST_F(Decisions, EachDecisionIsAppliedOnlyWhereItsParameterWaitsAndItsValuePasses) {
    ASSERT_EQ(Target("300.0").loginfo().ParType(), ParTypeNotConverted);
    ASSERT_EQ(Target("309.0").loginfo().ParType(), ParTypeNotConverted);
    ASSERT_EQ(Target("304.0").loginfo().ParType(), ParTypeCopied);
    const std::string convertedValue = Target("304.0").SValue();
    struct Case {
        const char* key;
        const char* value;
        DecisionOutcome outcome;
        std::optional<ProblemReason> reason;
        const char* valueAfter;  // the record's value afterwards
    };
    const Case cases[] = {
        {"300.0", "2", DecisionOutcome::Applied, std::nullopt, "2"},
        {"309.1", " 92.5 ", DecisionOutcome::Applied, std::nullopt, "92.5"},
        {"304.0", "380", DecisionOutcome::NotNeeded, std::nullopt, convertedValue.c_str()},
        {"309.0", "150", DecisionOutcome::Refused, ProblemReason::Limits, ""},
        {"309.2", "abc", DecisionOutcome::Refused, ProblemReason::UnreadableLine, ""},
        {"309.2", "92.55", DecisionOutcome::Refused, ProblemReason::UnreadableLine, ""},
        {"9999.0", "1", DecisionOutcome::Refused, ProblemReason::UnknownParameter, nullptr},
    };
    std::vector<Decision> decisions;
    for (const Case& c : cases)
        decisions.push_back({c.key, c.value, "name of " + std::string(c.key), ""});
    const std::vector<DecisionResult> results = ApplyDecisions(*workflow_, List(decisions));
    ASSERT_EQ(results.size(), std::size(cases));
    for (std::size_t i = 0; i < results.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        EXPECT_EQ(results[i].key, c.key);
        EXPECT_EQ(results[i].value, c.value);
        EXPECT_EQ(results[i].name, "name of " + std::string(c.key));
        EXPECT_EQ(results[i].outcome, c.outcome);
        EXPECT_EQ(results[i].reason, c.reason);
        if (c.valueAfter == nullptr) continue;
        const CParameterKR4& record = Target(c.key);
        EXPECT_EQ(record.SValue(), c.valueAfter);
        if (c.outcome == DecisionOutcome::Applied) {
            EXPECT_EQ(record.loginfo().ParType(), ParTypeUserInput);
            EXPECT_EQ(record.loginfo().LogText(), "Decision from line4_decisions.json");
        } else {
            EXPECT_NE(record.loginfo().ParType(), ParTypeUserInput);
            EXPECT_EQ(record.loginfo().LogText(), "");
        }
    }
    EXPECT_EQ(Target("309.0").loginfo().ParType(), ParTypeNotConverted);
    EXPECT_EQ(Target("304.0").loginfo().ParType(), ParTypeCopied);
    EXPECT_EQ(Target("300.0").valueText(), "Synchronous motor");
}

// An enumeration value inside the list without a text in the description is no value of it.
TEST_F(Decisions, AnEnumerationValueWithoutTextIsRefused) {
    const std::vector<DecisionResult> results =
        ApplyDecisions(*workflow_, List({{"300.0", "0", "Select motor type", ""}}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, DecisionOutcome::Refused);
    EXPECT_EQ(results[0].reason, ProblemReason::Enumeration);
    EXPECT_EQ(Target("300.0").loginfo().ParType(), ParTypeNotConverted);
    EXPECT_EQ(workflow_->History().Size(), 0u) << "nothing applied, no step";
}

// A value already decided is not decided again, by a second decision for it or a second file.
TEST_F(Decisions, AValueAlreadyDecidedIsNotNeededAgain) {
    ApplyDecisions(*workflow_, List({{"300.0", "2", "", ""}}));
    const std::vector<DecisionResult> again =
        ApplyDecisions(*workflow_, List({{"300.0", "1", "", ""}}));
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].outcome, DecisionOutcome::NotNeeded);
    EXPECT_EQ(Target("300.0").SValue(), "2");
    EXPECT_EQ(workflow_->History().Size(), 1u);
}

// Typed values are read in the user's locale: its decimal separator and the full stop.
TEST_F(Decisions, ValuesAreReadWithTheLocalesDecimalSeparator) {
    FixedLocale comma{',', "dd.MM.yyyy", "HH:mm:ss"};
    Workflow commaWorkflow(*context_, comma, clock_);
    ASSERT_TRUE(commaWorkflow.Initialise());
    context_->PreferVersions({}, "012");
    ASSERT_TRUE(commaWorkflow.OpenFile(PathText(source_)));
    ASSERT_TRUE(commaWorkflow.Convert());
    const std::vector<DecisionResult> results =
        ApplyDecisions(commaWorkflow, List({{"309.0", "92,5", "", ""}, {"309.1", "91.5", "", ""}}));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].outcome, DecisionOutcome::Applied);
    EXPECT_EQ(results[1].outcome, DecisionOutcome::Applied);
    EXPECT_EQ(commaWorkflow.ColKR4()->Find("309.0")->SValue(), "92.5");
    EXPECT_EQ(commaWorkflow.ColKR4()->Find("309.1")->SValue(), "91.5");
}

// The applied decisions are one step of the history: undo takes every one back (value, status,
// note), redo does them again.
TEST_F(Decisions, UndoTakesTheAppliedDecisionsBack) {
    const CParameterKR4::ValueState before300 = Target("300.0").CaptureValueState();
    const CParameterKR4::ValueState before309 = Target("309.1").CaptureValueState();
    ApplyDecisions(
        *workflow_,
        List({{"300.0", "2", "", ""}, {"309.1", "92.5", "", ""}, {"309.0", "150", "", ""}}));
    ASSERT_EQ(workflow_->History().Size(), 1u);
    EXPECT_EQ(workflow_->History().NextUndo()->description, "Decisions from line4_decisions.json");
    EXPECT_EQ(workflow_->History().NextUndo()->changes.size(), 2u);
    const CParameterKR4::ValueState after300 = Target("300.0").CaptureValueState();

    ASSERT_TRUE(workflow_->Undo());
    EXPECT_EQ(Target("300.0").CaptureValueState(), before300);
    EXPECT_EQ(Target("309.1").CaptureValueState(), before309);
    EXPECT_EQ(Target("300.0").loginfo().LogText(), "");
    EXPECT_TRUE(DecisionsOfTarget(*workflow_).decisions.empty());

    ASSERT_TRUE(workflow_->Redo());
    EXPECT_EQ(Target("300.0").CaptureValueState(), after300);

    // The engineer overrides the decision in the window: the value is the engineer's own, the
    // file's note goes; an unchanged value keeps it.
    CParameterKR4 same = Target("309.1");
    EXPECT_FALSE(workflow_->ChangeTargetValue("309.1", same.CaptureValueState()));
    EXPECT_EQ(Target("309.1").loginfo().LogText(), "Decision from line4_decisions.json");
    CParameterKR4 copy = Target("300.0");
    copy.SetSValue("1");
    ASSERT_TRUE(workflow_->ChangeTargetValue("300.0", copy.CaptureValueState()));
    EXPECT_EQ(Target("300.0").loginfo().LogText(), "");
    EXPECT_EQ(Target("300.0").loginfo().ParType(), ParTypeUserInput);
}

// The saved target holds the decided values; its log gives each its status line as entered and
// the note under it at the note column.
TEST_F(Decisions, TheSavedTargetAndLogShowTheDecisions) {
    ApplyDecisions(*workflow_, List({{"300.0", "2", "", ""}}));
    const fs::path target = folder_ / "conveyor_kr4.dnl";
    ASSERT_TRUE(workflow_->SaveTo(PathText(target)));
    const std::string dnl = ReadAll(target);
    EXPECT_NE(dnl.find("0300|000|00|               2\r\n"), std::string::npos) << dnl;
    const std::string log = ReadAll(LogFileName(target));
    const std::size_t entry = log.find("P300.0  = 2  Synchronous motor");
    ASSERT_NE(entry, std::string::npos) << log;
    const std::size_t lineStart = log.rfind('\n', entry) + 1;
    const std::size_t lineEnd = log.find("\r\n", entry);
    EXPECT_EQ(log.substr(lineEnd + 2, 14 + 34 + 2),
              std::string(14, ' ') + "Decision from line4_decisions.json\r\n");
    // The status line as entered (marker at column 1, key at column 5), the note under it.
    EXPECT_EQ(log.substr(lineStart, entry - lineStart),
              context_->GetText(MsgLogMarkerUserInput) + " ");
}

// The decisions of a target: what the engineer set where the conversion left the value
// waiting, whether by hand or from a file; not a value changed where the conversion gave one.
TEST_F(Decisions, DecisionsOfTheTargetAreTheValuesSetWhereTheConversionLeftThemWaiting) {
    ApplyDecisions(*workflow_, List({{"300.0", "2", "", ""}}));
    // The engineer enters P309.2 and changes the converted P304.0 in the window.
    for (const auto& [key, text] : {std::pair{"309.2", "88.0"}, std::pair{"304.0", "380"}}) {
        CParameterKR4 copy = Target(key);
        copy.SetSValue(text);
        ASSERT_FALSE(copy.BadValue());
        copy.loginfo().SetParType(ParTypeUserInput);
        ASSERT_TRUE(workflow_->ChangeTargetValue(key, copy.CaptureValueState()));
    }
    const DecisionList list = DecisionsOfTarget(*workflow_);
    EXPECT_EQ(list.targetLine, "KORVEL 4 Standard");
    EXPECT_EQ(list.targetVersion, "012");
    ASSERT_EQ(list.decisions.size(), 2u);
    EXPECT_EQ(list.decisions[0].key, "300.0");
    EXPECT_EQ(list.decisions[0].value, "2");
    EXPECT_EQ(list.decisions[0].name, "Select motor type");
    EXPECT_EQ(list.decisions[1].key, "309.2");
    EXPECT_EQ(list.decisions[1].value, "88.0");

    // Written and applied to a sister drive, they decide the same values there.
    const std::string path = PathText(folder_ / "sister.json");
    ASSERT_EQ(WriteDecisionsFile(path, list), "");
    const DecisionsRead read = ReadDecisionsFile(path);
    ASSERT_TRUE(read.list.has_value()) << read.error;
    workflow_->DiscardTarget();
    ASSERT_TRUE(workflow_->Convert());
    const std::vector<DecisionResult> results = ApplyDecisions(*workflow_, *read.list);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].outcome, DecisionOutcome::Applied);
    EXPECT_EQ(results[1].outcome, DecisionOutcome::Applied);
    EXPECT_EQ(Target("309.2").SValue(), "88.0");
}

}  // namespace
}  // namespace paramorph
