#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/ConversionLog.h"
#include "model/DriveLine.h"
#include "model/ParValue.h"
#include "model/ParameterSet.h"

namespace paramorph {

// Why a target value needs the engineer's attention before it goes to a drive.
enum class ProblemReason {
    NotConverted,        // still waiting for a decision (status 0)
    Message,             // a rule message stands where a value belongs
    Limits,              // outside the parameter's lower and upper limit
    Enumeration,         // not one of the parameter's enumeration values
    Bits,                // bits set beyond the parameter's bit field
    Reference,           // a connector or binector reference to a parameter not in the set
    BadSourceValue,      // waiting because a source value it needs could not be read
    UnknownParameter,    // a checked file names a parameter the description does not know
    DuplicateKey,        // a checked file gives the same parameter twice
    UnreadableLine,      // a checked file holds a line that is no parameter line
    ValueTooWide,        // a value runs past its 16-character field (read or to be written)
    MissingParameter,    // a checked file lacks a parameter of its description set
    IncompleteLine,      // a checked file holds a parameter line cut short
    DamagedDescription,  // its description or default came from a damaged description file
    LogMismatch,         // a target file and its log come from different saves
};

// The last reason, for tables indexed by reason.
inline constexpr ProblemReason kLastProblemReason = ProblemReason::LogMismatch;

// The reason as the command line's JSON reports it ("not converted", "limits", ...).
std::string_view ReasonKey(ProblemReason reason);
// Number of the interface message that explains the reason to the user.
int ReasonMessage(ProblemReason reason);

// One target record that needs attention. The texts are views into the record: valid while
// the set is unchanged (take copies to keep them longer).
struct Problem {
    std::string_view key;  // "1120.0"
    std::string_view name;
    std::string_view value;  // the value text as it would be written
    int status = 0;          // the conversion status of the record
    ProblemReason reason = ProblemReason::NotConverted;
};

// The reason a target record needs attention, nullopt when it needs none. Read-only records
// only when their value is wider than its 16-character field. The first matching reason
// counts: a bad source value (waiting, or given its default in its place), waiting for a
// decision, a rule message, limits, enumeration, bit field, reference, a value wider than its
// field (written as a blank field).
std::optional<ProblemReason> RecordProblem(const CParameterKR4& record, const ColKR4Set& set);

// The value-based checks (message, limits, enumeration, bits, reference) of `value` as a
// value of `record`; also used for values read from a file. An enumeration value must lie
// within the list and, when `enumTextKnown` is false, counts as no enumeration value (the
// description gives no text for it).
std::optional<ProblemReason> ValueProblem(const CParameterKR4& record, const ParValue& value,
                                          const ColKR4Set& set, bool enumTextKnown = true);

// The description gives a text for `value` when `record` is an enumeration with value texts
// (reads them afresh); true for every other record and for a value that is no number.
bool EnumTextKnown(CParameterKR4& record, const ParValue& value);

// A rule wrote one of its messages instead of a value: a text where a number belongs, or a
// text with blanks where a reference or bit text belongs.
bool HoldsMessage(const CParameterKR4& record, const ParValue& value);

// Every record of the set that needs attention, in set order.
std::vector<Problem> FindProblems(const ColKR4Set& set);

// How many problems there are of each reason (indexed by the enum's value).
std::vector<std::size_t> CountByReason(const std::vector<Problem>& problems);

// A source value the new drive will not get: it differs from its default and no rule of
// the conversion reads it. The texts are views into the source record (valid while the set is
// unchanged); the log writes the same lines.
using NotCarriedOver = NotCarriedOverLine;

// The writable source records whose value differs from their default and that no rule
// reads (rules read index 0 of the parameters their catalogue rows name), in set order.
std::vector<NotCarriedOver> FindNotCarriedOver(const ColKR3Set& set);
// The same with the list of read parameter numbers given (ascending), for tests and callers
// that already hold it.
std::vector<NotCarriedOver> FindNotCarriedOver(const ColKR3Set& set,
                                               const std::vector<int>& readNumbers);

// One problem of a target DNL file that was already written.
struct FileProblem {
    std::size_t line = 0;  // 1-based line number in the file; 0 for a parameter the file lacks
    std::string key;       // "1082.0"; empty for a line that cannot be read
    std::string value;     // the value text as the line holds it (the line for a bad line)
    ProblemReason reason = ProblemReason::UnreadableLine;
    // Not 0: this entry lists nothing itself but stands for that many further problems of its
    // reason (only the first kMaxListedFileProblems of each reason are listed).
    std::size_t notListed = 0;
};

// How many problems of one reason a check of a written file lists; the rest are counted.
inline constexpr std::size_t kMaxListedFileProblems = 100;
// How much of a line or value a problem keeps.
inline constexpr std::size_t kMaxShownLine = 80;

// What the header of a target DNL file says about the drive it is meant for, read by the
// lines' labels (HeaderLayout::Labelled): the device type and version lines may stand anywhere
// among the comment lines the file begins with.
struct TargetFileHeader {
    bool ok = false;    // false: the file cannot be opened
    std::string error;  // why it cannot be opened (the system's reason); empty when `ok`
    int driveLine = DriveLineStandard;  // DriveLineVector when the device type names it
    std::string version;  // "104" from ";Device version:<TAB>10.4"; empty when not given
    // The file is one of a generation-3 drive: its device type names KORVEL 3, or it has no
    // device type of KORVEL 4 and holds the drive type parameter r112 (index 0).
    bool generation3 = false;
};

// Reads the header lines (";" lines before the first parameter line), then looks through the
// parameter lines for r112, keeping nothing of them (memory stays bounded whatever the file's
// size).
TargetFileHeader ReadTargetFileHeader(const std::filesystem::path& file);

// What a check of a target DNL file found.
struct TargetFileCheck {
    bool ok = false;    // false: the file cannot be opened
    std::string error;  // why it cannot be opened (the system's reason); empty when `ok`
    std::vector<FileProblem> problems;
};

// Checks every line of a target DNL file against a target set: comment lines and empty
// lines are passed over; a line without number, index and the "|00|" field is unreadable;
// a key given again is a duplicate; a key the set lacks is unknown; a line that ends before
// column 28 is cut short; a value that runs on past column 28 is too wide; the value of a
// writable record is checked as ValueProblem does; then every parameter of the set the file
// does not hold is missing (a whole file holds them all). Of each reason the first
// kMaxListedFileProblems are listed, then one entry counts the rest (`notListed`); memory
// stays bounded whatever the file's size.
TargetFileCheck CheckTargetFile(const std::filesystem::path& file, const ColKR4Set& set);

// A record's key in the "P1120.0" / "r19.0" form the user sees.
std::string DisplayKey(const CParameterKR4& record);

}  // namespace paramorph
