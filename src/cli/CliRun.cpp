#include "cli/CliRun.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "app/AppContext.h"
#include "app/BatchConversion.h"
#include "app/MessageTable.h"
#include "app/PlantReport.h"
#include "app/Registry.h"
#include "app/Review.h"
#include "app/Workflow.h"
#include "cli/CliHost.h"
#include "cli/CliOptions.h"
#include "cli/DiffCommand.h"
#include "cli/Json.h"
#include "description/CodePage1252.h"
#include "files/Clock.h"
#include "files/ConversionLog.h"
#include "files/SourceDnlFile.h"
#include "model/Locale.h"
#include "model/MessageNumbers.h"
#include "model/Utf8Path.h"
#include "model/ValueFormat.h"

#ifndef PARAMORPH_VERSION_STRING
#define PARAMORPH_VERSION_STRING "0.0.0"
#endif

namespace paramorph::cli {

namespace {

namespace fs = std::filesystem;

// The session of a run whose process ends right after it (see AfterRun::Exit).
struct CliSession;
CliSession* leftToSystem = nullptr;

// The moment written into headers and logs: SOURCE_DATE_EPOCH when set (reproducible
// output), else the system's local time.
std::unique_ptr<Clock> MakeClock() {
    if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
        char* end = nullptr;
        const long long seconds = std::strtoll(epoch, &end, 10);
        if (end != nullptr && *end == '\0' && seconds >= 0) {
            const std::time_t time = static_cast<std::time_t>(seconds);
            std::tm moment{};
#ifdef _WIN32
            gmtime_s(&moment, &time);
#else
            gmtime_r(&time, &moment);
#endif
            return std::make_unique<FixedClock>(moment);
        }
    }
    return std::make_unique<SystemClock>();
}

// "... and N more lines like this." in the interface language.
std::string MoreLinesText(const AppContext& context, std::size_t more) {
    return ReplacePlaceholder(context.GetText(kMessageMoreLines), "|1", std::to_string(more));
}

// " = value" after a parameter's key; nothing for an empty value (no "P300.0 =  (...)").
void AppendValue(std::string& text, std::string_view value) {
    if (!TrimSpaces(value).empty()) text.append(" = ").append(value);
}

// One warning line per problem and one line per value the target does not get, on standard
// error in the interface language. Of each kind (each reason, and the values not carried
// over) the first kMaxListedLines are listed and the rest counted in one line: a set of
// thousands of records waiting for a decision gives 21 lines, not thousands. The log, the
// window and `--json` keep every record.
void WriteWarnings(const std::string& source, const AppContext& context,
                   std::span<const Problem> problems, std::span<const NotCarriedOver> lost,
                   std::ostream& err) {
    // Built in memory and written at once: standard error is unbuffered. Texts from the records
    // may hold control characters: they reach the terminal escaped.
    std::string text;
    const std::string shownSource = TerminalText(source);
    const std::string warning = context.GetText(kMessageWarning);
    std::map<ProblemReason, std::size_t> perReason;
    for (const Problem& problem : problems) {
        if (++perReason[problem.reason] > kMaxListedLines) continue;
        text.append(shownSource).append(": ").append(warning).append(": P").append(problem.key);
        AppendValue(text, TerminalText(problem.value));
        text.append(" (").append(TerminalText(problem.name)).append("): ");
        text.append(context.GetText(ReasonMessage(problem.reason))).append("\n");
    }
    for (const auto& [reason, count] : perReason) {
        if (count <= kMaxListedLines) continue;
        text.append(shownSource).append(": ").append(warning).append(": ");
        text.append(context.GetText(ReasonMessage(reason))).append(": ");
        text.append(MoreLinesText(context, count - kMaxListedLines)).append("\n");
    }
    if (!lost.empty()) {
        const std::string heading = context.GetText(MsgNotCarriedOverHeading);
        const std::string defaultLabel = context.GetText(MsgColumnDefault);
        for (std::size_t i = 0; i < lost.size() && i < kMaxListedLines; ++i) {
            const NotCarriedOver& entry = lost[i];
            text.append(shownSource).append(": ").append(heading).append(": P").append(entry.key);
            AppendValue(text, TerminalText(entry.value));
            text.append(" (").append(defaultLabel);
            text.append(": ").append(TerminalText(entry.defaultValue)).append(") ");
            text.append(TerminalText(entry.name)).append("\n");
        }
        if (lost.size() > kMaxListedLines) {
            text.append(shownSource).append(": ").append(heading).append(": ");
            text.append(MoreLinesText(context, lost.size() - kMaxListedLines)).append("\n");
        }
    }
    err.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// One warning line per decision that was refused, on standard error in the interface language:
// "SOURCE: Warning: P300.0 = 7 (name): decision not applied: reason".
void WriteRefusedDecisions(const BatchFileResult& file, const AppContext& context,
                           std::ostream& err) {
    std::string text;
    const std::string lead = TerminalText(file.source) + ": " + context.GetText(kMessageWarning);
    const std::string refused = context.GetText(MsgDecisionRefused);
    for (const DecisionResult& d : file.decisions) {
        if (d.outcome != DecisionOutcome::Refused) continue;
        text.append(lead).append(": P").append(TerminalText(d.key));
        AppendValue(text, TerminalText(d.value));
        if (!d.name.empty()) text.append(" (").append(TerminalText(d.name)).append(")");
        text.append(": ").append(refused);
        if (d.reason) text.append(": ").append(context.GetText(ReasonMessage(*d.reason)));
        text.append("\n");
    }
    err.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// What became of each decision of a file in `convert --json`.
Json DecisionsJson(const BatchFileResult& f) {
    Json list = Json::array();
    for (const DecisionResult& d : f.decisions) {
        list.push_back(
            Json{{"key", d.key},
                 {"value", d.value},
                 {"name", d.name},
                 {"result", std::string(DecisionOutcomeKey(d.outcome))},
                 {"reason", d.reason ? Json(std::string(ReasonKey(*d.reason))) : Json()}});
    }
    return list;
}

// The result of a source as `convert --json` names it.
std::string ResultKey(BatchOutcome outcome) {
    switch (outcome) {
        case BatchOutcome::Saved:
            return "saved";
        case BatchOutcome::NameRefused:
        case BatchOutcome::NotConverted:
            return "refused";
        case BatchOutcome::RefusedForProblems:
        case BatchOutcome::NotSaved:
            break;
    }
    return "not saved";
}

// One source in the summary of `convert --json`; `decisions` with --decisions.
Json FileJson(const BatchFileResult& f, bool decisions) {
    const bool saved = f.outcome == BatchOutcome::Saved;
    Json file = Json::object();
    file["source"] = f.source;
    file["target"] = saved ? Json(f.target) : Json();
    file["log"] = saved ? Json(f.log) : Json();
    file["result"] = ResultKey(f.outcome);
    Json counts;
    if (f.statusCounts) {
        counts = Json::object();
        for (std::size_t s = 0; s < f.statusCounts->size(); ++s)
            counts[std::to_string(s)] = (*f.statusCounts)[s];
    }
    file["statusCounts"] = std::move(counts);
    Json attention = Json::array();
    for (const BatchProblem& entry : f.problems) {
        attention.push_back(Json{{"key", entry.key},
                                 {"status", entry.status},
                                 {"value", entry.value},
                                 {"name", entry.name},
                                 {"reason", std::string(ReasonKey(entry.reason))}});
    }
    file["attention"] = std::move(attention);
    if (decisions) file["decisions"] = DecisionsJson(f);
    Json lost = Json::array();
    for (const BatchLostValue& entry : f.notCarriedOver) {
        lost.push_back(Json{{"key", entry.key},
                            {"value", entry.value},
                            {"default", entry.defaultValue},
                            {"name", entry.name}});
    }
    file["notCarriedOver"] = std::move(lost);
    file["messages"] = f.messages;
    return file;
}

// The summary of `convert --json`: {"files": [{"source", "target", "log", "result",
// "statusCounts", "attention", "decisions" (with --decisions), "notCarriedOver", "messages"}],
// "exitStatus"}. Every text in it is UTF-8 (paths, messages, names and values of the records).
void WriteJson(std::ostream& out, const std::vector<BatchFileResult>& files, int exitStatus,
               bool decisions) {
    Json list = Json::array();
    for (const BatchFileResult& f : files) list.push_back(FileJson(f, decisions));
    Json document = Json::object();
    document["files"] = std::move(list);
    document["exitStatus"] = exitStatus;
    out << JsonText(document, JsonLayout::Spaced) << '\n';
}

// What the commands that convert and check set up alike: the registry, the message host, the
// application context and the workflow, in the language --language names.
struct CliSession {
    std::unique_ptr<Registry> registry;
    std::unique_ptr<CliHost> host;
    std::unique_ptr<AppContext> context;
    CLocale locale;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Workflow> workflow;  // destroyed first: it refers to all of the above
};

// A session ready for work; nullptr once the reason was written to `err` (the registry cannot
// be read, or message 51: no commissioning tool). `keepSets` as in WorkflowOptions.
std::unique_ptr<CliSession> StartSession(const CliOptions& options, std::ostream& err,
                                         bool keepSets) {
    auto session = std::make_unique<CliSession>();
    RegistryResult<Registry> read = OpenRegistry(options.registry);
    if (!read.registry) {
        err << read.error << '\n';
        return nullptr;
    }
    session->registry = std::move(read.registry);
    session->host = std::make_unique<CliHost>(err);
    session->context = std::make_unique<AppContext>(*session->host, *session->registry);
    session->clock = MakeClock();
    session->workflow = std::make_unique<Workflow>(*session->context, session->locale,
                                                   *session->clock, WorkflowOptions{keepSets});
    if (!session->workflow->Initialise()) return nullptr;
    if (options.language) {
        for (std::size_t i = 0; i < Languages().size(); ++i) {
            if (Languages()[i].code == *options.language)
                session->workflow->ChangeLanguage(static_cast<int>(i));
        }
    }
    return session;
}

// Keeps the session of a run whose process ends right after it (AfterRun::Exit): freeing tens
// of thousands of records takes a good part of a conversion's time, and a process that ends
// anyway leaves that to the system. The session stays reachable (and is never used again), so
// leak checkers see no lost memory.
struct LeaveToSystem {
    std::unique_ptr<CliSession>& session;
    AfterRun after;
    ~LeaveToSystem() {
        if (after == AfterRun::Exit) leftToSystem = session.release();
    }
};

// --report: the plant report of the batch, written whole or not at all. False after the reason
// went to `err`.
bool WriteReport(const CliOptions& options, const BatchSummary& summary, const CliSession& session,
                 std::ostream& err) {
    const std::string& report = *options.report;
    const AppContext& context = *session.context;
    if (const std::string taken = ReportReplaces(report, summary.files); !taken.empty()) {
        std::string text =
            ReplacePlaceholder(context.GetText(report_messages::ReplacesBatchFile), "|1", report);
        err << TerminalText(ReplacePlaceholder(text, "|2", taken)) << '\n';
        return false;
    }
    PlantReportInput input;
    input.files = summary.files;
    input.created = session.clock->Now();
    input.decisionsFile = options.decisions.value_or(std::string());
    const std::string bytes = ReportFormatOf(report) == ReportFormat::Csv
                                  ? PlantReportCsv(input, context)
                                  : PlantReportHtml(input, context);
    const std::string error = WriteReportFile(report, bytes, context);
    if (!error.empty()) err << TerminalText(error) << '\n';
    return error.empty();
}

BatchOptions BatchOptionsOf(const CliOptions& options) {
    BatchOptions batch;
    batch.targetFile = options.output;
    batch.targetFolder = options.outputDir;
    batch.sourceVersion = options.sourceVersion.value_or(std::string());
    batch.targetVersion = options.targetVersion.value_or(std::string());
    batch.acceptDefaults = options.defaults;
    batch.defaultsOnly = options.defaultsOnly;
    batch.strict = options.strict;
    batch.keepDetails = options.json || options.report.has_value();
    return batch;
}

int Convert(const CliOptions& options, std::ostream& out, std::ostream& err, AfterRun after) {
    if (options.outputDir) {
        std::error_code ec;
        if (!fs::is_directory(PathFromUtf8(*options.outputDir), ec)) {
            err << "paramorph-cli: the output folder " << *options.outputDir << " does not exist\n"
                << UsageHint() << '\n';
            return kExitUsage;
        }
    }

    // The decisions are read once, before anything is converted.
    std::optional<DecisionList> decisions;
    if (options.decisions) {
        DecisionsRead read = ReadDecisionsFile(*options.decisions);
        if (!read.list) {
            err << "paramorph-cli: " << TerminalText(read.error) << '\n';
            return kExitFailed;
        }
        decisions = std::move(read.list);
    }

    // A batch keeps each description set after its first load and hands out copies; a single
    // source loads its sets once anyway, so it takes them straight from the loader and skips
    // the copy.
    std::unique_ptr<CliSession> session = StartSession(options, err, options.sources.size() > 1);
    if (!session) return kExitFailed;
    const LeaveToSystem leave{session, after};
    const AppContext& context = *session->context;

    // The messages of the Host went to standard error as they came; the warnings of a source
    // follow its conversion, its refusal or "SOURCE -> TARGET" its outcome.
    BatchObserver observer;
    observer.converted = [&](const BatchFileResult& file, std::span<const Problem> problems,
                             std::span<const NotCarriedOver> lost) {
        WriteRefusedDecisions(file, context, err);
        WriteWarnings(file.source, context, problems, lost, err);
    };
    observer.finished = [&](const BatchFileResult& file) {
        if (!file.refusal.empty())
            err << TerminalText(file.source) << ": " << TerminalText(file.refusal) << '\n';
        if (file.outcome == BatchOutcome::Saved && !options.json)
            out << TerminalText(file.source) << " -> " << TerminalText(file.target) << '\n';
    };
    BatchOptions batch = BatchOptionsOf(options);
    batch.decisions = decisions ? &*decisions : nullptr;
    const BatchSummary summary =
        ConvertBatch(*session->workflow, *session->host, options.sources, batch, observer);
    int status = summary.AllSaved() ? kExitOk : kExitFailed;
    if (options.report && !WriteReport(options, summary, *session, err)) status = kExitFailed;
    if (options.json) WriteJson(out, summary.files, status, decisions.has_value());
    return status;
}

// The problems of one checked file; a file that cannot be checked has one entry without
// line whose reason says why.
struct CheckedFile {
    std::string file;
    struct Entry {
        std::optional<std::size_t> line;
        std::string key;
        std::string reason;  // the JSON key of the reason
        std::string text;    // the reason in the interface language
        std::string value;
    };
    std::vector<Entry> problems;
};

// The result of `check --json`: {"files": [{"file", "result", "problems": [{"key", "line",
// "reason", "value"}]}]}, in the compact layout. Values are UTF-8 (decoded from the file).
void WriteCheckJson(std::ostream& out, const std::vector<CheckedFile>& files) {
    Json list = Json::array();
    for (const CheckedFile& f : files) {
        Json problems = Json::array();
        for (const CheckedFile::Entry& e : f.problems) {
            problems.push_back(Json{{"key", e.key.empty() ? Json() : Json(e.key)},
                                    {"line", e.line ? Json(*e.line) : Json()},
                                    {"reason", e.reason},
                                    {"value", e.value}});
        }
        list.push_back(Json{{"file", f.file},
                            {"result", f.problems.empty() ? "ok" : "problems"},
                            {"problems", std::move(problems)}});
    }
    out << JsonText(Json{{"files", std::move(list)}}, JsonLayout::Compact) << '\n';
}

// Checks written target files against the descriptions of a session: one description set per
// drive line and version, loaded when a file first needs it.
class FileChecker {
public:
    FileChecker(CliSession& session, const CliOptions& options)
        : session_(session), context_(*session.context), options_(options) {}

    CheckedFile Check(const std::string& file);

private:
    // A file that cannot be checked: one entry without line whose reason says why.
    static void CannotCheck(CheckedFile& checked, std::string reason, const std::string& text) {
        checked.problems.push_back({std::nullopt, {}, std::move(reason), text, text});
    }
    // The description set for the file's drive line and version; nullptr after messages.
    TargetParameterSet* SetFor(const TargetFileHeader& header);
    // Every line of the file against its description.
    void CheckLines(CheckedFile& checked, const TargetFileHeader& header);
    // A log beside the file that was written with another target file.
    void CheckLog(CheckedFile& checked);

    CliSession& session_;
    AppContext& context_;
    const CliOptions& options_;
    std::map<std::pair<int, std::string>, std::unique_ptr<TargetParameterSet>> sets_;
};

CheckedFile FileChecker::Check(const std::string& file) {
    CheckedFile checked;
    checked.file = file;
    const TargetFileHeader header = ReadTargetFileHeader(fs::path(file));
    if (!header.ok) {
        CannotCheck(checked, "cannot open", "Can't open file " + file + ": " + header.error);
    } else if (header.generation3) {
        // Its version and parameters mean nothing to a KORVEL 4 description.
        CannotCheck(checked, "generation 3",
                    ReplacePlaceholder(context_.GetText(kMessageCheckGeneration3), "|1", file));
    } else {
        CheckLines(checked, header);
    }
    CheckLog(checked);
    session_.host->TakeMessages();
    return checked;
}

TargetParameterSet* FileChecker::SetFor(const TargetFileHeader& header) {
    const std::string version = options_.targetVersion.value_or(header.version);
    std::unique_ptr<TargetParameterSet>& set = sets_[{header.driveLine, version}];
    if (!set) {
        context_.PreferVersions(std::string(), version);
        set = session_.workflow->LoadTargetSetForCheck(header.driveLine);
    }
    return set.get();
}

void FileChecker::CheckLines(CheckedFile& checked, const TargetFileHeader& header) {
    const TargetParameterSet* set = SetFor(header);
    if (!set) {
        std::string text;
        for (const std::string& message : session_.host->TakeMessages())
            text += text.empty() ? message : " " + message;
        CannotCheck(checked, "no description", text);
        return;
    }
    const TargetFileCheck check = CheckTargetFile(fs::path(checked.file), set->ColKR4);
    if (!check.ok) {
        CannotCheck(checked, "cannot open", "Can't open file " + checked.file + ": " + check.error);
        return;
    }
    for (const FileProblem& p : check.problems) {
        std::string reasonText = context_.GetText(ReasonMessage(p.reason));
        // The count of the problems of a reason beyond those listed.
        if (p.notListed != 0) reasonText += ": " + MoreLinesText(context_, p.notListed);
        std::optional<std::size_t> line;
        if (p.line != 0) line = p.line;
        checked.problems.push_back({line, p.key, std::string(ReasonKey(p.reason)),
                                    std::move(reasonText), Cp1252ToUtf8(p.value)});
    }
}

void FileChecker::CheckLog(CheckedFile& checked) {
    const LogMatchResult log = CheckLogOfTarget(fs::path(checked.file));
    if (log.match != LogMatch::Mismatch) return;
    const std::string logFile = PathText(log.logFile);
    const ProblemReason reason = ProblemReason::LogMismatch;
    std::string text = context_.GetText(ReasonMessage(reason)) + ": " + logFile;
    checked.problems.push_back(
        {std::nullopt, {}, std::string(ReasonKey(reason)), std::move(text), logFile});
}

// The lines of a checked file on standard output: "FILE:LINE: KEY = VALUE: REASON" per
// problem, or "FILE: No problems". Names and values reach the terminal with their control
// characters escaped; an empty value gets no " = ".
std::string CheckedText(const CheckedFile& checked, const AppContext& context) {
    const std::string shownFile = TerminalText(checked.file);
    std::string text;
    if (checked.problems.empty())
        text += shownFile + ": " + context.GetText(kMessageCheckClean) + '\n';
    for (const CheckedFile::Entry& e : checked.problems) {
        text += shownFile;
        if (e.line) text += ':' + std::to_string(*e.line);
        text += ": ";
        if (!e.key.empty()) {
            text += 'P' + e.key;
            AppendValue(text, TerminalText(e.value));
            text += ": " + TerminalText(e.text);
        } else if (e.line) {
            text += TerminalText(e.text) + ": " + TerminalText(e.value);
        } else {
            text += TerminalText(e.text);
        }
        text += '\n';
    }
    return text;
}

int Check(const CliOptions& options, std::ostream& out, std::ostream& err) {
    const std::unique_ptr<CliSession> session = StartSession(options, err, true);
    if (!session) return kExitFailed;
    FileChecker checker(*session, options);
    std::vector<CheckedFile> results;
    bool clean = true;
    for (const std::string& file : options.sources) {
        session->host->SetCurrentSource(file);
        CheckedFile checked = checker.Check(file);
        if (!checked.problems.empty()) clean = false;
        if (!options.json) out << CheckedText(checked, *session->context);
        results.push_back(std::move(checked));
    }
    session->host->SetCurrentSource({});
    if (options.json) WriteCheckJson(out, results);
    return clean ? kExitOk : kExitFailed;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           AfterRun after) {
    if (!args.empty() && args[0] == "diff")
        return RunDiff(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    const ParsedOptions<CliOptions> parsed = ParseCliOptions(args);
    const std::optional<CliOptions>& options = parsed.options;
    if (!options) {
        err << "paramorph-cli: " << parsed.error << '\n' << UsageHint() << '\n';
        return kExitUsage;
    }
    switch (options->command) {
        case CliCommand::Help:
            out << HelpText();
            return kExitOk;
        case CliCommand::Version:
            out << "paramorph-cli " << PARAMORPH_VERSION_STRING << '\n';
            return kExitOk;
        case CliCommand::Convert:
            break;
        case CliCommand::Check:
            return Check(*options, out, err);
    }
    return Convert(*options, out, err, after);
}

}  // namespace paramorph::cli
