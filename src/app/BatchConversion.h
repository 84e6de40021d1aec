#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/Decisions.h"
#include "app/Review.h"

namespace paramorph {

class Workflow;

// Converting many source files in one go (a whole plant): where each target goes, which
// targets would replace a source or each other, converting and saving each file through the
// workflow, and what became of each. Nothing here prints: the command line and the windows
// show the results their own way.

// Where the messages of the workflow's Host go while a batch runs, so that each file's result
// holds its messages: the Host keeps what it shows (and may show it as well).
class BatchMessages {
public:
    virtual ~BatchMessages() = default;
    // The source the following messages concern; "" once the batch is over.
    virtual void SetCurrentSource(std::string source) = 0;
    // The messages shown since the last call, as text, in order.
    virtual std::vector<std::string> TakeMessages() = 0;
};

// What a batch does with its sources.
struct BatchOptions {
    // Where the targets go: into this one file (a batch of one source; a second source would
    // write the same file and is refused), or into this existing folder, each under its
    // source's file name. Neither: beside its source as NAME_kr4.dnl (for NAME.dnl; the
    // source's extension is kept).
    std::optional<std::string> targetFile;
    std::optional<std::string> targetFolder;
    // Description versions asked for ("104", "012"); empty: none. A version that is not
    // installed refuses the sources that need it.
    std::string sourceVersion;
    std::string targetVersion;
    bool acceptDefaults = false;  // after converting, every value left open takes its default
    bool defaultsOnly = false;    // no conversion: each target holds the defaults
    // A target with values that need attention, or converted beside a damaged source
    // description, is not saved.
    bool strict = false;
    // Each result keeps the records that need attention and the source values not carried
    // over (BatchFileResult::problems, notCarriedOver); otherwise only their counts.
    bool keepDetails = false;
    // Decisions applied to every converted target before Accept defaults (see
    // ApplyDecisions); nullptr: none. Not applied with defaultsOnly.
    const DecisionList* decisions = nullptr;
};

// What became of one source.
enum class BatchOutcome {
    Saved,               // its target file and log are written
    NameRefused,         // its target or log would replace a source or a target of the batch
    NotConverted,        // it could not be read or converted (its messages say why)
    RefusedForProblems,  // strict: its target needs attention, nothing was written
    NotSaved,            // the save failed (its messages say why)
};

// The number of target records per conversion status, indexed by status (ParTypeNotConverted
// 0 ... ParTypeReadOnly 5).
using StatusCounts = std::array<int, 6>;

// A target record that needs attention, its texts copied.
struct BatchProblem {
    std::string key;  // "300.0"
    std::string name;
    std::string value;
    int status = 0;
    ProblemReason reason = ProblemReason::NotConverted;
};

// A parameter that needed attention after the conversion and what became of it, its texts
// copied.
struct BatchDecided {
    std::string key;
    std::string name;
    std::string value;  // its value now (as it is written)
    DecidedBy by = DecidedBy::Nobody;
};

// What the source's header and the loaded descriptions say of a drive (texts UTF-8; empty
// where not known).
struct BatchDriveInfo {
    std::string plantLine;      // the header's third line after ";Plant:" ("Conveyor 4, Hall B")
    std::string driveType;      // "KORVEL 3 Standard"
    std::string driveVersion;   // the source's firmware version, "031"
    std::string sourceVersion;  // the version of the source descriptions loaded, "031"
    std::string targetVersion;  // the version of the target descriptions loaded, "104"
};

// A source value the target does not get, its texts copied.
struct BatchLostValue {
    std::string key;
    std::string value;
    std::string defaultValue;
    std::string name;
};

struct BatchFileResult {
    std::string source;
    // Where its target and log go; once saved, the names the workflow wrote them under.
    std::string target;
    std::string log;
    BatchOutcome outcome = BatchOutcome::NotConverted;
    // Set once the source was converted (whatever happened after).
    std::optional<StatusCounts> statusCounts;
    std::size_t problemCount = 0;         // target records that need attention
    std::size_t notCarriedOverCount = 0;  // source values the target does not get
    bool sourceDescriptionDamaged = false;
    BatchDriveInfo drive;  // once the source was opened
    // With BatchOptions::decisions: one result per decision, in the file's order.
    std::vector<DecisionResult> decisions;
    // With BatchOptions::keepDetails: the parameters that needed attention after the
    // conversion (before decisions and defaults), in set order, and who decided them.
    std::vector<BatchDecided> decided;
    // With BatchOptions::keepDetails: what still needs attention (after decisions and
    // defaults), and the source values the target does not get.
    std::vector<BatchProblem> problems;
    std::vector<BatchLostValue> notCarriedOver;  // with BatchOptions::keepDetails
    // The messages about this file in the interface language, in order: those its conversion
    // and save showed through the Host, then `refusal`.
    std::vector<std::string> messages;
    // The batch's own reason for not converting or not saving the file (NameRefused,
    // RefusedForProblems). No Host was given it: whoever shows the result shows it. Empty
    // otherwise.
    std::string refusal;

    // Target records of a status (0 without counts).
    int StatusCount(int status) const;
    // Records a rule converted or copied from the source.
    int Converted() const;
    // Records still waiting for a decision.
    int Waiting() const;
};

struct BatchSummary {
    std::vector<BatchFileResult> files;  // in the order of the sources, those reached
    std::size_t saved = 0;
    // BatchObserver::stopRequested stopped it before every source was reached.
    bool stopped = false;
    bool AllSaved() const { return saved == files.size(); }
};

// Progress of a batch, for whoever shows it; each may be empty.
struct BatchObserver {
    // A source was converted; its target is not yet saved or refused. `problems` and
    // `notCarriedOver` are views into the sets, valid during the call.
    std::function<void(const BatchFileResult& file, std::span<const Problem> problems,
                       std::span<const NotCarriedOver> notCarriedOver)>
        converted;
    // What became of a source is settled.
    std::function<void(const BatchFileResult& file)> finished;
    // Asked before each source: true stops the batch there (what was saved stays saved).
    // May be called from the thread the batch runs on only.
    std::function<bool()> stopRequested;
};

// Converts `sources` one after the other through `workflow` (set up and initialised; its Host
// is `messages`). Each source's target goes where the options say; a target or log that would
// replace a source of the batch, or a file an earlier source writes, refuses that source, and
// the others go on. A target that is not saved is dropped without asking the Host. The
// preferred versions stay set on the workflow's context.
BatchSummary ConvertBatch(Workflow& workflow, BatchMessages& messages,
                          const std::vector<std::string>& sources, const BatchOptions& options,
                          const BatchObserver& observer = {});

}  // namespace paramorph
