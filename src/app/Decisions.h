#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Review.h"

namespace paramorph {

class Workflow;

// Decisions for sister drives: the values an engineer set for parameters that waited after a
// conversion (status not converted, or a rule message where a value belongs), kept in a JSON
// file and applied to other drives of the same kind:
//   {"decisions": [{"key": "300.0", "value": "1", "name": "Select motor type"}, ...]}
// `key` and `value` are written as the editors and `convert --json`'s attention list write
// them. Readers pass over members they do not know.

// One decision.
struct Decision {
    std::string key;    // "300.0"
    std::string value;  // the value text as an editor takes it ("1", "2.50", "722:1")
    std::string name;   // the parameter's name when the decision was made (for people)
    std::string note;   // the engineer's note; may be empty
};

// A decisions file.
struct DecisionList {
    std::string file;  // where it was read from or written to, as given (UTF-8)
    std::vector<Decision> decisions;
    // Members written for people and for a check of what the file was made for; empty when
    // not given.
    std::string targetLine;     // "KORVEL 4 Standard"
    std::string targetVersion;  // "104"
    std::string date;           // when the decisions were saved, ISO 8601
    std::string note;
};

// A decisions file read; without `list` the file could not be used and `error` says why in one
// English sentence, naming the file (and the line where the JSON is broken): it cannot be
// opened, it is no JSON, it has no "decisions" array, a decision is no object, lacks its key
// or value or gives them as no text, a key is no "N.I" key, or a key is decided twice.
struct DecisionsRead {
    std::optional<DecisionList> list;
    std::string error;
};
DecisionsRead ReadDecisionsFile(const std::string& path);

// Writes `list` to `path` as UTF-8 JSON (replacing it whole or not at all; empty members of the
// list are left out); empty on success, else why not, naming the file.
std::string WriteDecisionsFile(const std::string& path, const DecisionList& list);

// What became of one decision on one drive.
enum class DecisionOutcome {
    Applied,    // the parameter waited; it now holds the decided value (status entered)
    NotNeeded,  // the parameter did not wait (converted, copied, read-only, already decided)
    Refused,    // the value failed the check an editor makes, or the drive has no such key
};

// "applied", "not needed", "refused" (as `convert --json` names them).
std::string_view DecisionOutcomeKey(DecisionOutcome outcome);

struct DecisionResult {
    std::string key;
    std::string value;
    std::string name;
    DecisionOutcome outcome = DecisionOutcome::NotNeeded;
    // Refused: why (a ProblemReason such as limits or enumeration; UnknownParameter for a key
    // the drive's description lacks; UnreadableLine for a value that cannot be read as one of
    // the parameter).
    std::optional<ProblemReason> reason;
};

// Applies `list` to the target the workflow holds: each decision whose parameter still waits
// (status not converted, or a rule message where its value belongs; never a read-only one) is
// checked as an editor checks its input (read with the workflow's decimal separator or the full
// stop, no more decimals than the parameter keeps, then ValueProblem) and, when it passes,
// becomes the record's value with the status "entered by the engineer" and a note naming the
// decisions file (MsgDecisionNote, in the interface language). All applied decisions are one
// step of the document's history (undo takes them back). One result per decision, in the
// file's order.
std::vector<DecisionResult> ApplyDecisions(Workflow& workflow, const DecisionList& list);

// The decisions of the target the workflow holds: every record the engineer set (status
// entered) whose value before its first change in the history waited, or, not changed in this
// history, whose note says it came from a decisions file. In set order; `targetLine` and
// `targetVersion` filled, `date` left to the caller.
DecisionList DecisionsOfTarget(const Workflow& workflow);

// Who set the value of a parameter that needed attention after the conversion.
enum class DecidedBy {
    Nobody,         // it still waits
    Engineer,       // in the window (not in a batch)
    DecisionsFile,  // a decisions file
    Defaults,       // Accept defaults
};

}  // namespace paramorph
