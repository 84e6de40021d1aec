// Converting several sources in one go on the sample installation of samples/: target names,
// targets that would replace a source or each other, sources that cannot be converted among
// good ones, strict refusals, and results that agree with the files written.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "BatchFixture.h"
#include "app/AppContext.h"
#include "app/BatchConversion.h"
#include "app/Registry.h"
#include "app/Workflow.h"
#include "files/Clock.h"
#include "model/CLogInfo.h"
#include "model/Locale.h"
#include "model/MessageNumbers.h"
#include "support/FixedLocale.h"
#include "support/ScriptedHost.h"

namespace paramorph {
namespace {

namespace fs = std::filesystem;
using apptest::BatchHost;
using apptest::ReadAll;
using apptest::TempFolder;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string Canonical(const fs::path& path) { return PathText(fs::weakly_canonical(path)); }

// The start of a parameter line of a target file: "0300|000|" for the key "300.0".
std::string LineStart(const std::string& key) {
    const std::size_t dot = key.find('.');
    const std::string number = key.substr(0, dot);
    const std::string index = key.substr(dot + 1);
    return std::string(4 - number.size(), '0') + number + '|' + std::string(3 - index.size(), '0') +
           index + '|';
}

class BatchConversion : public apptest::SampleBatchTest {
protected:
    // A copy of a sample DNL file at `relative` in the test folder; its path text.
    std::string Sample(const std::string& name, const std::string& relative) const {
        const fs::path copy = folder_ / relative;
        fs::create_directories(copy.parent_path());
        fs::copy_file(fs::path(PARAMORPH_SAMPLES_DIR) / "dnl" / name, copy);
        return PathText(copy);
    }
    std::string Folder(const std::string& relative) const {
        return PathText(folder_.MakeFolder(relative));
    }

    BatchSummary Run(const std::vector<std::string>& sources, const BatchOptions& options,
                     const BatchObserver& observer = {}) {
        return ConvertBatch(*workflow_, host_, sources, options, observer);
    }
};

// A target or log never replaces a source of the batch, and two sources never write the same
// file: the source that would is refused before anything is done for it, the others go on.
TEST_F(BatchConversion, TargetsThatWouldReplaceASourceOrEachOtherAreRefused) {
    const std::string a = Sample("conveyor.dnl", "a/conveyor.dnl");
    const std::string b = Sample("conveyor-line4.dnl", "b/conveyor.dnl");
    const std::string pump = Sample("pump-no-header.dnl", "c/pump.dnl");
    const std::string pumpKr4 = Sample("conveyor.dnl", "c/pump_kr4.dnl");
    const std::string out = Folder("out");
    const auto text = [&](int number, std::string_view one, std::string_view two = {}) {
        const std::array<std::string_view, 2> values{one, two};
        return host_.FormatMessage(kMessageNotConverted, std::array<std::string_view, 1>{
                                                             host_.FormatMessage(number, values)});
    };
    struct Case {
        const char* name;
        std::vector<std::string> sources;
        BatchOptions options;
        std::vector<BatchOutcome> outcomes;
        std::vector<std::string> refusals;
    };
    BatchOptions intoOut;
    intoOut.targetFolder = out;
    BatchOptions intoA;
    intoA.targetFolder = PathText(fs::path(a).parent_path());
    const Case cases[] = {
        {"two sources of the same name into one folder",
         {a, b},
         intoOut,
         {BatchOutcome::Saved, BatchOutcome::NameRefused},
         {"", text(kMessageAlreadyWritten, Canonical(folder_ / "out/conveyor.dnl"), a)}},
        {"NAME_kr4.dnl beside NAME.dnl is another source",
         {pump, pumpKr4},
         {},
         {BatchOutcome::NameRefused, BatchOutcome::Saved},
         {text(kMessageTargetReplacesSource, PathText(folder_ / "c/pump_kr4.dnl"), pumpKr4), ""}},
        {"into the source's own folder",
         {a},
         intoA,
         {BatchOutcome::NameRefused},
         {text(kMessageTargetReplacesThisSource, a)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> sourceBytes;
        for (const std::string& source : c.sources) sourceBytes.push_back(ReadAll(source));
        std::vector<std::string> finished;
        BatchObserver observer;
        observer.finished = [&](const BatchFileResult& file) { finished.push_back(file.source); };
        const BatchSummary summary = Run(c.sources, c.options, observer);
        ASSERT_EQ(summary.files.size(), c.sources.size());
        EXPECT_EQ(finished, c.sources);
        for (std::size_t i = 0; i < c.sources.size(); ++i) {
            const BatchFileResult& file = summary.files[i];
            EXPECT_EQ(file.source, c.sources[i]);
            EXPECT_EQ(file.outcome, c.outcomes[i]) << file.source;
            EXPECT_EQ(file.refusal, c.refusals[i]);
            // The sources are untouched, whatever became of them.
            EXPECT_EQ(ReadAll(c.sources[i]), sourceBytes[i]) << c.sources[i];
            if (file.outcome == BatchOutcome::NameRefused) {
                EXPECT_EQ(file.messages, std::vector<std::string>{file.refusal});
                EXPECT_FALSE(file.statusCounts);
            } else {
                EXPECT_TRUE(fs::exists(file.target)) << file.target;
                EXPECT_TRUE(fs::exists(file.log)) << file.log;
            }
        }
        EXPECT_EQ(summary.AllSaved(), false);
        fs::remove_all(folder_ / "out");
        fs::create_directories(folder_ / "out");
    }
    // A refused name asked nothing and showed nothing.
    EXPECT_EQ(host_.unsavedQuestions, 0);
}

// A source that cannot be read or converted is refused with the messages that say why; the
// sources around it are converted and saved.
TEST_F(BatchConversion, ASourceThatCannotBeReadDoesNotStopTheOthers) {
    const std::vector<std::string> sources = {
        Sample("conveyor.dnl", "conveyor.dnl"),
        Sample("refused-not-korvel3.dnl", "other.dnl"),
        PathText(folder_ / "missing.dnl"),
        Sample("pump-no-header.dnl", "pump.dnl"),
    };
    BatchOptions options;
    options.targetFolder = Folder("out");
    const BatchSummary summary = Run(sources, options);
    ASSERT_EQ(summary.files.size(), 4u);
    EXPECT_EQ(summary.saved, 2u);
    EXPECT_FALSE(summary.AllSaved());
    const BatchOutcome expected[] = {BatchOutcome::Saved, BatchOutcome::NotConverted,
                                     BatchOutcome::NotConverted, BatchOutcome::Saved};
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const BatchFileResult& file = summary.files[i];
        SCOPED_TRACE(file.source);
        EXPECT_EQ(file.outcome, expected[i]);
        const fs::path target = folder_ / "out" / fs::path(sources[i]).filename();
        EXPECT_EQ(fs::exists(target), expected[i] == BatchOutcome::Saved);
        if (expected[i] == BatchOutcome::Saved) {
            EXPECT_EQ(file.target, PathText(target));
            EXPECT_TRUE(file.messages.empty()) << file.messages.front();
            EXPECT_TRUE(file.statusCounts);
        } else {
            // Why, in the file's own messages; no counts, no refusal of the batch's own.
            ASSERT_EQ(file.messages.size(), 1u);
            EXPECT_NE(file.messages[0].find(file.source), std::string::npos) << file.messages[0];
            EXPECT_FALSE(file.statusCounts);
            EXPECT_EQ(file.refusal, "");
        }
    }
    EXPECT_NE(summary.files[1].messages[0].find("is not a KORVEL 3 dnl"), std::string::npos);
    EXPECT_NE(summary.files[2].messages[0].find("Can't open file"), std::string::npos)
        << summary.files[2].messages[0];
    // The Host heard which source its messages concern, and that the batch is over.
    std::vector<std::string> announced = sources;
    announced.push_back("");
    EXPECT_EQ(host_.sources, announced);
}

// Strict: a target with values waiting for a decision is not written (nor its log); once the
// defaults fill them, the same source is saved.
TEST_F(BatchConversion, StrictRefusesATargetWithWaitingValues) {
    const std::string source = Sample("conveyor.dnl", "conveyor.dnl");
    const fs::path target = folder_ / "conveyor_kr4.dnl";
    BatchOptions options;
    options.strict = true;
    std::size_t problemsSeen = 0;
    BatchObserver observer;
    observer.converted = [&](const BatchFileResult& file, std::span<const Problem> problems,
                             std::span<const NotCarriedOver>) {
        problemsSeen = problems.size();
        EXPECT_EQ(file.problemCount, problems.size());
    };

    const BatchSummary strict = Run({source}, options, observer);
    ASSERT_EQ(strict.files.size(), 1u);
    const BatchFileResult& refused = strict.files[0];
    EXPECT_EQ(refused.outcome, BatchOutcome::RefusedForProblems);
    EXPECT_GT(refused.Waiting(), 0);
    EXPECT_GE(refused.problemCount, static_cast<std::size_t>(refused.Waiting()));
    EXPECT_EQ(problemsSeen, refused.problemCount);
    EXPECT_EQ(refused.refusal, context_->GetText(kMessageNotWrittenForProblems));
    ASSERT_FALSE(refused.messages.empty());
    EXPECT_EQ(refused.messages.back(), refused.refusal);
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(refused.log));
    EXPECT_EQ(strict.saved, 0u);

    options.acceptDefaults = true;
    const BatchSummary withDefaults = Run({source}, options, observer);
    ASSERT_EQ(withDefaults.files.size(), 1u);
    const BatchFileResult& saved = withDefaults.files[0];
    EXPECT_EQ(saved.outcome, BatchOutcome::Saved);
    EXPECT_EQ(saved.Waiting(), 0);
    EXPECT_EQ(saved.problemCount, 0u);
    EXPECT_EQ(saved.StatusCount(ParTypeDefault), refused.Waiting());
    EXPECT_EQ(saved.refusal, "");
    EXPECT_TRUE(fs::exists(target));
    // The refused target was dropped without asking.
    EXPECT_EQ(host_.unsavedQuestions, 0);
}

// What a result counts is what the files hold: one target line per record, one log block
// marked "NC:" per record waiting for a decision and "C :" per record converted or copied;
// the records that need attention are listed with their keys, and the observer hears of the
// conversion before the save.
TEST_F(BatchConversion, CountsAgreeWithTheWrittenFiles) {
    const std::vector<std::string> sources = {Sample("conveyor.dnl", "conveyor.dnl"),
                                              Sample("rule-branches.dnl", "rules.dnl")};
    BatchOptions options;
    options.keepDetails = true;
    BatchObserver observer;
    int converted = 0;
    observer.converted = [&](const BatchFileResult& file, std::span<const Problem>,
                             std::span<const NotCarriedOver>) {
        ++converted;
        EXPECT_FALSE(fs::exists(file.target)) << "not yet saved: " << file.target;
    };
    const BatchSummary summary = Run(sources, options, observer);
    EXPECT_EQ(converted, 2);
    ASSERT_TRUE(summary.AllSaved());
    for (const BatchFileResult& file : summary.files) {
        SCOPED_TRACE(file.source);
        ASSERT_TRUE(file.statusCounts);
        const std::vector<std::string> targetLines = Lines(ReadAll(file.target));
        int parameterLines = 0;
        for (const std::string& line : targetLines) parameterLines += !line.starts_with(';');
        int records = 0;
        for (int count : *file.statusCounts) records += count;
        EXPECT_EQ(parameterLines, records);

        int waiting = 0, convertedBlocks = 0, notCarriedOver = 0;
        bool inNotCarriedOver = false;
        for (const std::string& line : Lines(ReadAll(file.log))) {
            waiting += line.starts_with("NC: ");
            convertedBlocks += line.starts_with("C : ");
            if (line == context_->GetText(MsgNotCarriedOverHeading)) inNotCarriedOver = true;
            if (inNotCarriedOver) notCarriedOver += line.find("KR3: P") != std::string::npos;
        }
        EXPECT_TRUE(inNotCarriedOver);
        EXPECT_EQ(waiting, file.Waiting());
        EXPECT_GT(file.Waiting(), 0);
        EXPECT_EQ(convertedBlocks, file.Converted());
        EXPECT_EQ(static_cast<std::size_t>(notCarriedOver), file.notCarriedOverCount);
        EXPECT_EQ(file.notCarriedOver.size(), file.notCarriedOverCount);

        // Every record waiting for a decision is among those that need attention, and its line
        // in the target file has no value.
        ASSERT_EQ(file.problems.size(), file.problemCount);
        int listedWaiting = 0;
        for (const BatchProblem& problem : file.problems) {
            if (problem.status != ParTypeNotConverted) continue;
            ++listedWaiting;
            const std::string start = LineStart(problem.key);
            const auto line =
                std::find_if(targetLines.begin(), targetLines.end(),
                             [&](const std::string& l) { return l.starts_with(start); });
            ASSERT_NE(line, targetLines.end()) << problem.key;
            EXPECT_EQ(line->find_first_not_of(' ', start.size() + 3), std::string::npos) << *line;
        }
        EXPECT_EQ(listedWaiting, file.Waiting());
    }
}

// Decisions are applied after the conversion and before Accept defaults: each parameter that
// needed attention after the conversion is listed with its value now and who decided it, and
// what still needs attention is counted after both.
TEST_F(BatchConversion, DecisionsComeBeforeDefaultsAndSayWhoDecided) {
    const std::string source = Sample("conveyor.dnl", "conveyor.dnl");
    DecisionList decisions;
    decisions.file = "line4.json";
    decisions.decisions = {{"300.0", "2", "Select motor type", ""},
                           {"309.0", "150", "Rated motor efficiency", ""}};
    struct Case {
        const char* name;
        bool acceptDefaults;
        DecidedBy by309;  // who decided P309.0, whose decision is refused
        std::size_t problems;
    } cases[] = {
        {"decisions only", false, DecidedBy::Nobody, 12},
        {"decisions, then defaults", true, DecidedBy::Defaults, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchOptions options;
        options.decisions = &decisions;
        options.acceptDefaults = c.acceptDefaults;
        options.keepDetails = true;
        options.targetVersion = "012";
        const BatchSummary summary = Run({source}, options);
        ASSERT_EQ(summary.files.size(), 1u);
        const BatchFileResult& file = summary.files[0];
        ASSERT_EQ(file.decisions.size(), 2u);
        EXPECT_EQ(file.decisions[0].outcome, DecisionOutcome::Applied);
        EXPECT_EQ(file.decisions[1].outcome, DecisionOutcome::Refused);
        ASSERT_EQ(file.decided.size(), 13u) << "those waiting after the conversion";
        std::map<std::string, const BatchDecided*> decided;
        for (const BatchDecided& d : file.decided) decided[d.key] = &d;
        ASSERT_TRUE(decided.count("300.0") && decided.count("309.0") && decided.count("971.0"));
        EXPECT_EQ(decided["300.0"]->by, DecidedBy::DecisionsFile);
        EXPECT_EQ(decided["300.0"]->value, "2");
        EXPECT_EQ(decided["300.0"]->name, "Select motor type");
        EXPECT_EQ(decided["309.0"]->by, c.by309);
        EXPECT_EQ(decided["309.0"]->value, c.acceptDefaults ? "0.0" : "");
        EXPECT_EQ(file.problemCount, c.problems);
        EXPECT_EQ(file.problems.size(), c.problems);
        EXPECT_EQ(file.StatusCount(ParTypeUserInput), 1);
    }
}

}  // namespace
}  // namespace paramorph
