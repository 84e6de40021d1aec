#include "app/Decisions.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "app/AppContext.h"
#include "app/MessageTable.h"
#include "app/Workflow.h"
#include "files/ReplacingFileWriter.h"
#include "model/CLogInfo.h"
#include "model/MessageNumbers.h"
#include "model/Utf8Path.h"
#include "model/ValueFormat.h"

namespace paramorph {

namespace {

using Json = nlohmann::ordered_json;

// Member names of the file.
constexpr const char* kDecisions = "decisions";
constexpr const char* kKey = "key";
constexpr const char* kValue = "value";
constexpr const char* kName = "name";
constexpr const char* kNote = "note";
constexpr const char* kTargetLine = "targetLine";
constexpr const char* kTargetVersion = "targetVersion";
constexpr const char* kDate = "date";

DecisionsRead Failed(std::string error) { return {std::nullopt, std::move(error)}; }

// The line of the byte at the 1-based position `byte` (nlohmann-json's parse_error::byte).
std::size_t LineOfByte(const std::string& text, std::size_t byte) {
    const std::size_t end = std::min(text.size(), byte == 0 ? 0 : byte - 1);
    return 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + end, '\n'));
}

// What nlohmann-json says is wrong, without its own prefix and position.
std::string ParseFault(const std::string& what) {
    const std::size_t at = what.find("parse error");
    const std::size_t colon = at == std::string::npos ? at : what.find(": ", at);
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

// "N.I": a parameter number and an index in decimal digits, as the target's keys are written.
bool IsParameterKey(std::string_view key) {
    const std::size_t dot = key.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == key.size() || dot > 5 ||
        key.size() - dot - 1 > 4)
        return false;
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
               (part.size() == 1 || part.front() != '0');
    };
    return digits(key.substr(0, dot)) && digits(key.substr(dot + 1));
}

// Reads the text member `name` of `object` into `out`; an error (naming `where`) when it is
// there but no text, or missing although `required`.
std::string TextMember(const Json& object, const char* name, std::string& out, bool required,
                       const std::string& where) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) {
        return required ? where + ": the member \"" + name + "\" is missing" : std::string();
    }
    if (!it->is_string()) return where + ": \"" + name + "\" is no text (write it in quotes)";
    out = it->get<std::string>();
    return {};
}

// One entry of the "decisions" array; an error naming `where` when it cannot be used.
std::string ReadDecision(const Json& entry, const std::string& where, Decision& decision) {
    if (!entry.is_object()) return where + " is no object {\"key\": ..., \"value\": ...}";
    if (std::string error = TextMember(entry, kKey, decision.key, true, where); !error.empty())
        return error;
    if (std::string error = TextMember(entry, kValue, decision.value, true, where); !error.empty())
        return error;
    if (!IsParameterKey(decision.key)) {
        return where + ": the key \"" + decision.key +
               "\" is no parameter key (number.index, such as \"300.0\")";
    }
    if (std::string error = TextMember(entry, kName, decision.name, false, where); !error.empty())
        return error;
    return TextMember(entry, kNote, decision.note, false, where);
}

// The list of a parsed file; an error naming the file when it cannot be used.
std::string ReadList(const Json& document, const std::string& file, DecisionList& list) {
    const auto decisions = document.is_object() ? document.find(kDecisions) : document.end();
    if (!document.is_object() || decisions == document.end() || !decisions->is_array()) {
        return file +
               ": no \"decisions\" array (a decisions file holds {\"decisions\": "
               "[{\"key\": \"300.0\", \"value\": \"1\"}, ...]})";
    }
    const std::pair<const char*, std::string*> members[] = {{kTargetLine, &list.targetLine},
                                                            {kTargetVersion, &list.targetVersion},
                                                            {kDate, &list.date},
                                                            {kNote, &list.note}};
    for (const auto& [name, out] : members) {
        if (std::string error = TextMember(document, name, *out, false, file); !error.empty())
            return error;
    }
    std::map<std::string, std::size_t> seen;  // key -> its decision's number
    for (std::size_t i = 0; i < decisions->size(); ++i) {
        const std::string where = file + ": decision " + std::to_string(i + 1);
        Decision decision;
        if (std::string error = ReadDecision((*decisions)[i], where, decision); !error.empty())
            return error;
        if (auto [it, fresh] = seen.emplace(decision.key, i + 1); !fresh) {
            return where + ": the key \"" + decision.key + "\" was decided already in decision " +
                   std::to_string(it->second);
        }
        list.decisions.push_back(std::move(decision));
    }
    return {};
}

// The parameter waits for the engineer: not converted, or a rule message where its value
// belongs.
bool Waits(const CParameterKR4& record) {
    if (record.ReadOnly()) return false;
    return record.loginfo().ParType() == ParTypeNotConverted ||
           HoldsMessage(record, record.Value());
}

// The value of a state waited for the engineer (see Waits).
bool Waited(const CParameterKR4& record, const CParameterKR4::ValueState& state) {
    return state.parType == ParTypeNotConverted || HoldsMessage(record, state.value);
}

// The typed text read as an editor reads it: the format's value, or nothing when the text is
// no value of the format or has more decimals than the format keeps (the editor would show
// the rounded value first instead of taking it).
std::optional<ParValue> ReadValue(const CParameterKR4& record, std::string_view text,
                                  char separator) {
    std::optional<ParValue> value;
    std::string normalised(text);
    if (!ParseValueTarget(record.DataType(), text, value, normalised, separator))
        return std::nullopt;
    if (!value) return ParValue();
    if (DecimalsOfFormat(record.DataType()) >= 0 && value->IsNumber()) {
        std::optional<ParValue> rounded;
        std::string again = normalised;
        if (!ParseValueTarget(record.DataType(), normalised, rounded, again, '.') || !rounded ||
            rounded->AsDouble() != value->AsDouble())
            return std::nullopt;
    }
    return value;
}

// Checks the decided text as an editor checks its input and, when it passes, makes it the
// record's value, entered by the engineer, with `note`. The reason it was refused otherwise.
std::optional<ProblemReason> Decide(CParameterKR4& record, const std::string& text,
                                    const ColKR4Set& set, char separator, const std::string& note,
                                    TargetValueChanges& changes) {
    const std::string_view typed = TrimSpaces(text);
    const std::optional<ParValue> value = ReadValue(record, typed, separator);
    if (!value) return ProblemReason::UnreadableLine;
    if (auto reason = ValueProblem(record, *value, set, EnumTextKnown(record, *value)))
        return reason;
    CParameterKR4::ValueState before = record.CaptureValueState();
    record.SetSValue(typed, separator);
    if (record.BadValue()) {
        const bool unreadable = record.FaultText() == FaultTextInput;
        record.RestoreValueState(before);
        return unreadable ? ProblemReason::UnreadableLine : ProblemReason::Limits;
    }
    record.loginfo().SetParType(ParTypeUserInput);
    record.loginfo().SetLogText(note);
    changes.push_back({record.key(), std::move(before), record.CaptureValueState()});
    return std::nullopt;
}

// The file's name without its folder, as notes name it.
std::string FileName(const std::string& file) {
    const std::string name = PathText(PathFromUtf8(file).filename());
    return name.empty() ? file : name;
}

}  // namespace

DecisionsRead ReadDecisionsFile(const std::string& path) {
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    if (!in) {
        return Failed("Can't open file " + path + ": " +
                      std::generic_category().message(errno != 0 ? errno : ENOENT));
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return Failed("Can't read file " + path);
    const std::string text = std::move(bytes).str();
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::parse_error& e) {
        return Failed(path + ", line " + std::to_string(LineOfByte(text, e.byte)) +
                      ": the file is no valid JSON: " + ParseFault(e.what()));
    }
    DecisionList list;
    list.file = path;
    if (std::string error = ReadList(document, path, list); !error.empty())
        return Failed(std::move(error));
    return {std::move(list), {}};
}

std::string WriteDecisionsFile(const std::string& path, const DecisionList& list) {
    Json document = Json::object();
    const std::pair<const char*, const std::string*> members[] = {
        {kTargetLine, &list.targetLine},
        {kTargetVersion, &list.targetVersion},
        {kDate, &list.date},
        {kNote, &list.note}};
    for (const auto& [name, value] : members) {
        if (!value->empty()) document[name] = *value;
    }
    Json decisions = Json::array();
    for (const Decision& d : list.decisions) {
        Json entry = {{kKey, d.key}, {kValue, d.value}, {kName, d.name}};
        if (!d.note.empty()) entry[kNote] = d.note;
        decisions.push_back(std::move(entry));
    }
    document[kDecisions] = std::move(decisions);
    const std::string text =
        document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    ReplacingFileWriter writer(PathFromUtf8(path));
    if (!writer.Write(text) || !writer.Commit())
        return "Can't save file " + path + ": " + writer.Error();
    return {};
}

std::string_view DecisionOutcomeKey(DecisionOutcome outcome) {
    switch (outcome) {
        case DecisionOutcome::Applied:
            return "applied";
        case DecisionOutcome::NotNeeded:
            return "not needed";
        case DecisionOutcome::Refused:
            break;
    }
    return "refused";
}

std::vector<DecisionResult> ApplyDecisions(Workflow& workflow, const DecisionList& list) {
    std::vector<DecisionResult> results;
    ColKR4Set* set = workflow.ColKR4();
    const AppContext& context = workflow.Context();
    const std::string file = FileName(list.file);
    const std::string note = ReplacePlaceholder(context.GetText(MsgDecisionNote), "|1", file);
    TargetValueChanges changes;
    for (const Decision& d : list.decisions) {
        DecisionResult& result = results.emplace_back();
        result.key = d.key;
        result.value = d.value;
        result.name = d.name;
        CParameterKR4* record = set != nullptr ? set->Find(d.key) : nullptr;
        if (record == nullptr) {
            result.outcome = DecisionOutcome::Refused;
            result.reason = ProblemReason::UnknownParameter;
        } else if (!Waits(*record)) {
            result.outcome = DecisionOutcome::NotNeeded;
        } else if ((result.reason = Decide(*record, d.value, *set, workflow.DecimalSeparator(),
                                           note, changes))) {
            result.outcome = DecisionOutcome::Refused;
        } else {
            result.outcome = DecisionOutcome::Applied;
        }
    }
    workflow.RecordTargetChanges(std::move(changes),
                                 ReplacePlaceholder(context.GetText(MsgDecisionsStep), "|1", file));
    return results;
}

DecisionList DecisionsOfTarget(const Workflow& workflow) {
    DecisionList list;
    const ColKR4Set* set = workflow.ColKR4();
    if (set == nullptr) return list;
    list.targetLine =
        workflow.DriveLine() == DriveLineVector ? "KORVEL 4 Vector" : "KORVEL 4 Standard";
    list.targetVersion = workflow.Context().TargetVersion();
    // The state of each record before its first change in the history.
    std::map<std::string_view, const CParameterKR4::ValueState*> first;
    for (const EditHistory::Step& step : workflow.History().Done()) {
        for (const TargetValueChange& change : step.changes)
            first.emplace(change.key, &change.before);
    }
    for (const CParameterKR4& record : *set) {
        if (record.ReadOnly() || record.loginfo().ParType() != ParTypeUserInput) continue;
        const auto it = first.find(record.key());
        // Not changed in this history: a decision applied before it began (its note says so).
        const bool waited =
            it != first.end() ? Waited(record, *it->second) : !record.loginfo().LogText().empty();
        if (waited) list.decisions.push_back({record.key(), record.SValue(), record.text(), {}});
    }
    return list;
}

}  // namespace paramorph
