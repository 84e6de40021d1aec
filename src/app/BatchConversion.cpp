#include "app/BatchConversion.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <utility>

#include "app/AppContext.h"
#include "app/DocumentReport.h"
#include "app/Host.h"
#include "app/Workflow.h"
#include "files/ConversionLog.h"
#include "model/CLogInfo.h"
#include "model/MessageNumbers.h"
#include "model/Utf8Path.h"

namespace paramorph {

namespace {

namespace fs = std::filesystem;

// NAME_kr4.dnl beside the source NAME.dnl (the source's extension is kept).
fs::path DefaultTarget(const fs::path& source) {
    fs::path name = source.stem();
    name += "_kr4";
    name += source.has_extension() ? source.extension() : fs::path(".dnl");
    return source.parent_path() / name;
}

fs::path TargetOf(const std::string& source, const BatchOptions& options) {
    if (options.targetFile) return PathFromUtf8(*options.targetFile);
    if (options.targetFolder)
        return PathFromUtf8(*options.targetFolder) / PathFromUtf8(source).filename();
    return DefaultTarget(PathFromUtf8(source));
}

// The files the batch writes: a target or log never replaces a source of the batch, and two
// sources never write the same file.
class TargetClaims {
public:
    TargetClaims(const std::vector<std::string>& sources, const Host& host)
        : sources_(sources), host_(host) {
        for (const std::string& source : sources)
            canonicalSources_.push_back(ComparablePath(PathFromUtf8(source)));
    }

    // Why the source at `index` may not write `target` and `log` (message 1260 around the
    // reason); empty when it may, and then both are claimed for it.
    std::string Claim(std::size_t index, const fs::path& target, const fs::path& log) {
        const fs::path canonicalTarget = ComparablePath(target);
        const fs::path canonicalLog = ComparablePath(log);
        std::string refusal = ReplacesSource(index, target, canonicalTarget, log, canonicalLog);
        // The message names the file as given (Windows' comparison key is folded to lower case).
        const std::pair<const fs::path*, const fs::path*> files[] = {{&canonicalTarget, &target},
                                                                     {&canonicalLog, &log}};
        for (const auto& [key, given] : files) {
            if (!refusal.empty()) break;
            if (auto it = claimed_.find(*key); it != claimed_.end())
                refusal = Text(kMessageAlreadyWritten, PathText(WholePath(*given)), it->second);
        }
        if (!refusal.empty()) return Text(kMessageNotConverted, refusal);
        claimed_.emplace(canonicalTarget, sources_[index]);
        claimed_.emplace(canonicalLog, sources_[index]);
        return {};
    }

private:
    std::string ReplacesSource(std::size_t index, const fs::path& target,
                               const fs::path& canonicalTarget, const fs::path& log,
                               const fs::path& canonicalLog) const {
        for (std::size_t s = 0; s < canonicalSources_.size(); ++s) {
            if (canonicalTarget == canonicalSources_[s]) {
                return s == index
                           ? Text(kMessageTargetReplacesThisSource, PathText(target))
                           : Text(kMessageTargetReplacesSource, PathText(target), sources_[s]);
            }
            if (canonicalLog == canonicalSources_[s])
                return Text(kMessageLogReplacesSource, PathText(log), sources_[s]);
        }
        return {};
    }

    std::string Text(int number, std::string_view a, std::string_view b = {}) const {
        const std::array<std::string_view, 2> values{a, b};
        return host_.FormatMessage(number, values);
    }

    const std::vector<std::string>& sources_;
    const Host& host_;
    std::vector<fs::path> canonicalSources_;
    std::map<fs::path, std::string> claimed_;  // canonical target or log -> its source
};

bool AnyDescriptionDamaged(const ColKR3Set* set) {
    return set != nullptr && std::any_of(set->begin(), set->end(), [](const CParameterKR3& r) {
               return r.DescriptionDamaged();
           });
}

// One batch: the workflow, the options and the claims on the files written so far.
class BatchRun {
public:
    BatchRun(Workflow& workflow, BatchMessages& messages, const std::vector<std::string>& sources,
             const BatchOptions& options, const BatchObserver& observer)
        : workflow_(workflow),
          messages_(messages),
          sources_(sources),
          options_(options),
          observer_(observer),
          claims_(sources, workflow.Context().host()) {}

    BatchFileResult ConvertFile(std::size_t index);

private:
    // Opens and converts the source (or sets the defaults), applies the decisions and
    // accepts the defaults as the options say; false after the Host was told why.
    bool MakeTarget(BatchFileResult& file);
    // With keepDetails: who decided each parameter of `file.decided` (after the defaults).
    void SettleDecided(BatchFileResult& file, const std::vector<int>& statusBefore) const;
    // What the target holds and what needs attention; the observer hears of it. Returns the
    // source values not carried over, for the log of the save that follows.
    std::vector<NotCarriedOver> Review(BatchFileResult& file);
    // The outcome of a source whose target is not saved.
    void NotSaved(BatchFileResult& file, BatchOutcome outcome, std::string refusal = {});

    Workflow& workflow_;
    BatchMessages& messages_;
    const std::vector<std::string>& sources_;
    const BatchOptions& options_;
    const BatchObserver& observer_;
    TargetClaims claims_;
};

BatchFileResult BatchRun::ConvertFile(std::size_t index) {
    BatchFileResult file;
    file.source = sources_[index];
    const fs::path target = TargetOf(file.source, options_);
    const fs::path log = LogFileName(target);
    file.target = PathText(target);
    file.log = PathText(log);
    if (std::string refusal = claims_.Claim(index, target, log); !refusal.empty()) {
        // Nothing was done for this source: no message of the Host concerns it.
        file.outcome = BatchOutcome::NameRefused;
        file.messages.push_back(refusal);
        file.refusal = std::move(refusal);
        return file;
    }
    if (!MakeTarget(file)) {
        NotSaved(file, BatchOutcome::NotConverted);
        return file;
    }
    std::vector<NotCarriedOver> lost = Review(file);
    if (options_.strict && (file.problemCount != 0 || file.sourceDescriptionDamaged)) {
        // The target with its problems is not written; files already there stay.
        NotSaved(file, BatchOutcome::RefusedForProblems,
                 workflow_.Context().GetText(kMessageNotWrittenForProblems));
        return file;
    }
    if (!workflow_.SaveTo(file.target, std::move(lost))) {
        NotSaved(file, BatchOutcome::NotSaved);
        return file;
    }
    file.outcome = BatchOutcome::Saved;
    file.target = workflow_.TargetFile();
    file.log = workflow_.LogFile();
    file.messages = messages_.TakeMessages();
    return file;
}

bool BatchRun::MakeTarget(BatchFileResult& file) {
    if (!workflow_.OpenFile(file.source)) return false;
    file.drive = DriveInfoOf(workflow_);  // the target version once there is a target (Review)
    if (options_.defaultsOnly) return workflow_.AcceptDefaults();
    if (!workflow_.Convert()) return false;
    // The parameters that need attention right after the conversion, with their status then.
    std::vector<int> statusBefore;
    if (options_.keepDetails) {
        for (const Problem& p : workflow_.Problems()) {
            file.decided.push_back(
                {std::string(p.key), std::string(p.name), {}, DecidedBy::Nobody});
            statusBefore.push_back(p.status);
        }
    }
    if (options_.decisions != nullptr)
        file.decisions = ApplyDecisions(workflow_, *options_.decisions);
    if (options_.acceptDefaults && !workflow_.AcceptDefaults()) return false;
    if (options_.keepDetails) SettleDecided(file, statusBefore);
    return true;
}

void BatchRun::SettleDecided(BatchFileResult& file, const std::vector<int>& statusBefore) const {
    std::set<std::string_view> applied;
    for (const DecisionResult& d : file.decisions)
        if (d.outcome == DecisionOutcome::Applied) applied.insert(d.key);
    const ColKR4Set* set = workflow_.ColKR4();
    for (std::size_t i = 0; i < file.decided.size(); ++i) {
        BatchDecided& entry = file.decided[i];
        const CParameterKR4* record = set != nullptr ? set->Find(entry.key) : nullptr;
        if (record == nullptr) continue;
        entry.value = record->SValue();
        const int status = record->loginfo().ParType();
        if (applied.contains(entry.key))
            entry.by = DecidedBy::DecisionsFile;
        else if (status == ParTypeDefault && statusBefore[i] != ParTypeDefault)
            entry.by = DecidedBy::Defaults;
    }
}

std::vector<NotCarriedOver> BatchRun::Review(BatchFileResult& file) {
    // Released before the save, which then reuses their memory. The values not carried over
    // go on to the save's log: nothing changes the source set in between.
    const std::vector<Problem> problems = workflow_.Problems();
    std::vector<NotCarriedOver> lost = workflow_.NotCarriedOverList();
    file.drive = DriveInfoOf(workflow_);
    file.statusCounts = CountStatuses(workflow_.ColKR4());
    file.problemCount = problems.size();
    file.notCarriedOverCount = lost.size();
    // A damaged source description was named when it was loaded; a target converted beside it
    // is not one to send to a drive unchecked, whether or not a rule reads it.
    file.sourceDescriptionDamaged = AnyDescriptionDamaged(workflow_.ColKR3());
    if (options_.keepDetails) KeepReviewDetails(file, problems, lost);
    if (observer_.converted) observer_.converted(file, problems, lost);
    return lost;
}

void BatchRun::NotSaved(BatchFileResult& file, BatchOutcome outcome, std::string refusal) {
    file.outcome = outcome;
    file.messages = messages_.TakeMessages();
    if (!refusal.empty()) {
        file.messages.push_back(refusal);
        file.refusal = std::move(refusal);
    }
    // The next source replaces the target without asking: a batch keeps nothing for later.
    workflow_.DiscardTarget();
}

}  // namespace

int BatchFileResult::StatusCount(int status) const {
    if (!statusCounts || status < 0 || status >= static_cast<int>(statusCounts->size())) return 0;
    return (*statusCounts)[static_cast<std::size_t>(status)];
}

int BatchFileResult::Converted() const {
    return StatusCount(ParTypeConverted) + StatusCount(ParTypeCopied);
}

int BatchFileResult::Waiting() const { return StatusCount(ParTypeNotConverted); }

BatchSummary ConvertBatch(Workflow& workflow, BatchMessages& messages,
                          const std::vector<std::string>& sources, const BatchOptions& options,
                          const BatchObserver& observer) {
    workflow.Context().PreferVersions(options.sourceVersion, options.targetVersion);
    BatchRun run(workflow, messages, sources, options, observer);
    BatchSummary summary;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (observer.stopRequested && observer.stopRequested()) {
            summary.stopped = true;
            break;
        }
        messages.SetCurrentSource(sources[i]);
        BatchFileResult file = run.ConvertFile(i);
        if (file.outcome == BatchOutcome::Saved) ++summary.saved;
        if (observer.finished) observer.finished(file);
        summary.files.push_back(std::move(file));
    }
    messages.SetCurrentSource({});
    return summary;
}

}  // namespace paramorph
