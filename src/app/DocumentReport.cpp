/*
 * Turns the state of a workflow into one report entry. ReportOfDocument drives the rest: it takes
 * the file names and header facts first, stops there when no target set exists, and otherwise adds
 * the outcome, the status counts, the review lists and the records whose value someone decided.
 * The review lists arrive as views into the sets, so their texts are copied into the entry.
 */
#include "app/DocumentReport.h"

#include "app/Workflow.h"
#include "files/DnlHeader.h"
#include "model/CLogInfo.h"

namespace paramorph {

namespace {

// The text of a header line after its label (";Plant:", ";Device type:"), spaces and tabs
// trimmed; empty when the line has no label.
std::string AfterLabel(const std::string& line) {
    // The first colon ends the label, so later ones stay in the text: ";Plant: A:B" gives "A:B".
    const std::size_t colon = line.find(':');
    if (line.empty() || line[0] != ';' || colon == std::string::npos) return {};
    std::string_view text = std::string_view(line).substr(colon + 1);
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(" \t\r");
    // Both ends are positions, hence the + 1: " Mill 2 " has first 1 and last 6, so 6 characters
    // are kept.
    return std::string(text.substr(first, last - first + 1));
}

constexpr std::size_t kPlantLine = 3;

// Who set the value of a record that needed attention, judged by its status now.
std::optional<DecidedBy> DecidedByStatus(int status, TargetOrigin origin) {
    // User input counts whatever the origin of the set; the default and unconverted states name a
    // decider only after a conversion.
    if (status == ParTypeUserInput) return DecidedBy::Engineer;
    if (origin != TargetOrigin::Converted) return std::nullopt;
    if (status == ParTypeDefault) return DecidedBy::Defaults;
    if (status == ParTypeNotConverted) return DecidedBy::Nobody;
    return std::nullopt;
}

}  // namespace

StatusCounts CountStatuses(const ColKR4Set* set) {
    StatusCounts counts{};
    if (set == nullptr) return counts;
    for (const CParameterKR4& record : *set) {
        const int status = record.loginfo().ParType();
        // A status outside the table is skipped rather than written past its end, so the counts
        // can add up to less than the size of the set.
        if (status >= 0 && status < static_cast<int>(counts.size()))
            ++counts[static_cast<std::size_t>(status)];
    }
    return counts;
}

BatchDriveInfo DriveInfoOf(const Workflow& workflow) {
    const AppContext& context = workflow.Context();
    const HeaderLines& header = context.SourceHeader();
    BatchDriveInfo drive;
    drive.plantLine = AfterLabel(header[kPlantLine - 1]);
    drive.driveType = AfterLabel(header[kDeviceTypeLine - 1]);
    drive.driveVersion = VersionOfVersionLine(header[kDeviceVersionLine - 1]);
    drive.sourceVersion = context.SourceVersion();
    if (workflow.TargetSet() != nullptr) drive.targetVersion = context.TargetVersion();
    return drive;
}

void KeepReviewDetails(BatchFileResult& file, std::span<const Problem> problems,
                       std::span<const NotCarriedOver> lost) {
    // Entries are appended, so a second call for the same `file` would add to the lists of the
    // first.
    for (const Problem& p : problems) {
        file.problems.push_back(
            {std::string(p.key), std::string(p.name), std::string(p.value), p.status, p.reason});
    }
    for (const NotCarriedOver& n : lost) {
        file.notCarriedOver.push_back({std::string(n.key), std::string(n.value),
                                       std::string(n.defaultValue), std::string(n.name)});
    }
}

BatchFileResult ReportOfDocument(const Workflow& workflow) {
    BatchFileResult file;
    file.source = workflow.SourceFile();
    file.target = workflow.TargetFile();
    file.log = workflow.LogFile();
    if (!workflow.SourceFile().empty()) file.drive = DriveInfoOf(workflow);
    const ColKR4Set* set = workflow.ColKR4();
    if (set == nullptr) return file;
    // Changes not yet saved make the outcome NotSaved even when a target file is named, since that
    // file does not hold them.
    file.outcome = !file.target.empty() && !workflow.HasUnsavedChanges() ? BatchOutcome::Saved
                                                                         : BatchOutcome::NotSaved;
    file.statusCounts = CountStatuses(set);
    const std::vector<Problem> problems = workflow.Problems();
    const std::vector<NotCarriedOver> lost = workflow.NotCarriedOverList();
    file.problemCount = problems.size();
    file.notCarriedOverCount = lost.size();
    KeepReviewDetails(file, problems, lost);
    for (const CParameterKR4& record : *set) {
        const std::optional<DecidedBy> by =
            DecidedByStatus(record.loginfo().ParType(), workflow.Origin());
        if (by) file.decided.push_back({record.key(), record.text(), record.SValue(), *by});
    }
    return file;
}

}  // namespace paramorph
