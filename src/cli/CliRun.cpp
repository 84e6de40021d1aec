#include "cli/CliRun.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ctime>
#include <cwctype>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "app/AppContext.h"
#include "app/DnlCompare.h"
#include "app/MessageTable.h"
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

// What became of one source.
struct FileSummary {
    std::string source;
    std::string target;
    std::string log;
    std::string result;  // "saved", "refused", "not saved"
    std::array<int, 6> statusCounts{};
    bool haveCounts = false;
    struct Attention {
        std::string key;
        int status;
        std::string value;
        std::string name;
        std::string reason;
    };
    std::vector<Attention> attention;
    struct Lost {
        std::string key;
        std::string value;
        std::string defaultValue;
        std::string name;
    };
    std::vector<Lost> notCarriedOver;
    std::vector<std::string> messages;
};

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

// The path that names a file for comparisons. Windows' file systems ignore case: there the
// path is folded, so that "-o CONVEYOR.DNL conveyor.dnl" is seen to replace the source.
fs::path Canonical(const fs::path& path) {
    std::error_code ec;
    fs::path result = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) result = path.lexically_normal();
#ifdef _WIN32
    std::wstring folded = result.wstring();
    for (wchar_t& c : folded) c = static_cast<wchar_t>(std::towlower(c));
    result = fs::path(folded);
#endif
    return result;
}

fs::path DefaultTarget(const fs::path& source) {
    fs::path name = source.stem();
    name += "_kr4";
    name += source.has_extension() ? source.extension() : fs::path(".dnl");
    return source.parent_path() / name;
}

void Summarise(const Workflow& workflow, const std::vector<Problem>& problems,
               const std::vector<NotCarriedOver>& lost, FileSummary& summary) {
    summary.haveCounts = true;
    if (const ColKR4Set* set = workflow.ColKR4()) {
        for (const CParameterKR4& record : *set) {
            const int status = record.loginfo().ParType();
            if (status >= 0 && status < 6) ++summary.statusCounts[static_cast<std::size_t>(status)];
        }
    }
    for (const Problem& problem : problems) {
        summary.attention.push_back({std::string(problem.key), problem.status,
                                     std::string(problem.value), std::string(problem.name),
                                     std::string(ReasonKey(problem.reason))});
    }
    for (const NotCarriedOver& entry : lost) {
        summary.notCarriedOver.push_back({std::string(entry.key), std::string(entry.value),
                                          std::string(entry.defaultValue),
                                          std::string(entry.name)});
    }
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
                   const std::vector<Problem>& problems, const std::vector<NotCarriedOver>& lost,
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

// The summary of `convert --json`: {"files": [{"source", "target", "log", "result",
// "statusCounts", "attention", "notCarriedOver", "messages"}], "exitStatus"}. Every text in it
// is UTF-8 (paths, messages, names and values of the records).
void WriteJson(std::ostream& out, const std::vector<FileSummary>& files, int exitStatus) {
    const auto textOrNull = [](const std::string& text) {
        return text.empty() ? Json() : Json(text);
    };
    Json list = Json::array();
    for (const FileSummary& f : files) {
        Json file = Json::object();
        file["source"] = f.source;
        file["target"] = textOrNull(f.target);
        file["log"] = textOrNull(f.log);
        file["result"] = f.result;
        Json counts;
        if (f.haveCounts) {
            counts = Json::object();
            for (std::size_t s = 0; s < f.statusCounts.size(); ++s)
                counts[std::to_string(s)] = f.statusCounts[s];
        }
        file["statusCounts"] = std::move(counts);
        Json attention = Json::array();
        for (const FileSummary::Attention& entry : f.attention) {
            attention.push_back(Json{{"key", entry.key},
                                     {"status", entry.status},
                                     {"value", entry.value},
                                     {"name", entry.name},
                                     {"reason", entry.reason}});
        }
        file["attention"] = std::move(attention);
        Json lost = Json::array();
        for (const FileSummary::Lost& entry : f.notCarriedOver) {
            lost.push_back(Json{{"key", entry.key},
                                {"value", entry.value},
                                {"default", entry.defaultValue},
                                {"name", entry.name}});
        }
        file["notCarriedOver"] = std::move(lost);
        file["messages"] = f.messages;
        list.push_back(std::move(file));
    }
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

int Convert(const CliOptions& options, std::ostream& out, std::ostream& err, AfterRun after) {
    if (options.outputDir) {
        std::error_code ec;
        if (!fs::is_directory(PathFromUtf8(*options.outputDir), ec)) {
            err << "paramorph-cli: the output folder " << *options.outputDir << " does not exist\n"
                << UsageHint() << '\n';
            return kExitUsage;
        }
    }

    // A batch keeps each description set after its first load and hands out copies; a single
    // source loads its sets once anyway, so it takes them straight from the loader and skips
    // the copy.
    std::unique_ptr<CliSession> owned = StartSession(options, err, options.sources.size() > 1);
    if (!owned) return kExitFailed;
    // Freeing tens of thousands of records takes a good part of a conversion's time; a process
    // that ends anyway leaves that to the system. The session is kept reachable (and never
    // used again), so leak checkers see no lost memory.
    struct LeaveToSystem {
        std::unique_ptr<CliSession>& session;
        AfterRun after;
        ~LeaveToSystem() {
            if (after == AfterRun::Exit) leftToSystem = session.release();
        }
    } leave{owned, after};
    CliHost& host = *owned->host;
    AppContext& context = *owned->context;
    Workflow& workflow = *owned->workflow;

    context.PreferVersions(options.sourceVersion.value_or(std::string()),
                           options.targetVersion.value_or(std::string()));

    // Where each target goes; a target never replaces a source of this run, and two
    // sources never write the same target.
    std::vector<fs::path> canonicalSources;
    for (const std::string& source : options.sources)
        canonicalSources.push_back(Canonical(PathFromUtf8(source)));
    std::map<fs::path, std::string>
        claimed;  // canonical target or log -> the source that writes it

    std::vector<FileSummary> summaries;
    bool allSaved = true;
    for (std::size_t i = 0; i < options.sources.size(); ++i) {
        const std::string& source = options.sources[i];
        FileSummary summary;
        summary.source = source;
        host.SetCurrentSource(source);

        fs::path target;
        if (options.output) {
            target = PathFromUtf8(*options.output);
        } else if (options.outputDir) {
            target = PathFromUtf8(*options.outputDir) / PathFromUtf8(source).filename();
        } else {
            target = DefaultTarget(PathFromUtf8(source));
        }
        const fs::path log = LogFileName(target);
        const fs::path canonicalTarget = Canonical(target);
        const fs::path canonicalLog = Canonical(log);

        const auto text = [&host](int number, std::string_view a, std::string_view b = {}) {
            const std::array<std::string_view, 2> values{a, b};
            return host.FormatMessage(number, values);
        };
        const std::string targetName = Utf8FromPath(target);
        std::string refusal;
        for (std::size_t s = 0; s < canonicalSources.size() && refusal.empty(); ++s) {
            if (canonicalTarget == canonicalSources[s]) {
                refusal = s == i
                              ? text(kMessageTargetReplacesThisSource, targetName)
                              : text(kMessageTargetReplacesSource, targetName, options.sources[s]);
            } else if (canonicalLog == canonicalSources[s]) {
                refusal = text(kMessageLogReplacesSource, Utf8FromPath(log), options.sources[s]);
            }
        }
        if (refusal.empty()) {
            for (const fs::path& path : {canonicalTarget, canonicalLog}) {
                auto it = claimed.find(path);
                if (it != claimed.end()) {
                    refusal = text(kMessageAlreadyWritten, Utf8FromPath(path), it->second);
                    break;
                }
            }
        }
        if (!refusal.empty()) {
            refusal = text(kMessageNotConverted, refusal);
            err << TerminalText(source) << ": " << TerminalText(refusal) << '\n';
            summary.messages.push_back(refusal);
            summary.result = "refused";
            allSaved = false;
            summaries.push_back(std::move(summary));
            continue;
        }
        claimed.emplace(canonicalTarget, source);
        claimed.emplace(canonicalLog, source);

        bool ok = workflow.OpenFile(source);
        if (ok) {
            if (options.defaultsOnly) {
                ok = workflow.AcceptDefaults();
            } else {
                ok = workflow.Convert() && (!options.defaults || workflow.AcceptDefaults());
            }
        }
        if (!ok) {
            summary.result = "refused";
            summary.messages = host.TakeMessages();
            allSaved = false;
            summaries.push_back(std::move(summary));
            continue;
        }
        bool anyProblem = false;
        {
            // Released before the save, which then reuses their memory.
            const std::vector<Problem> problems = workflow.Problems();
            const std::vector<NotCarriedOver> lost = workflow.NotCarriedOverList();
            WriteWarnings(source, context, problems, lost, err);
            if (options.json) Summarise(workflow, problems, lost, summary);
            anyProblem = !problems.empty();
        }
        // A damaged source description was named when it was loaded; a target converted beside
        // it is not one to send to a drive unchecked, whether or not a rule reads it.
        if (const ColKR3Set* sourceSet = workflow.ColKR3()) {
            anyProblem = anyProblem || std::any_of(sourceSet->begin(), sourceSet->end(),
                                                   [](const CParameterKR3& record) {
                                                       return record.DescriptionDamaged();
                                                   });
        }
        if (options.strict && anyProblem) {
            // The target with its problems is not written; files already there stay.
            const std::string refusal = context.GetText(kMessageNotWrittenForProblems);
            err << TerminalText(source) << ": " << TerminalText(refusal) << '\n';
            summary.result = "not saved";
            summary.messages = host.TakeMessages();
            summary.messages.push_back(refusal);
            allSaved = false;
            summaries.push_back(std::move(summary));
            continue;
        }
        if (!workflow.SaveTo(Utf8FromPath(target))) {
            summary.result = "not saved";
            summary.messages = host.TakeMessages();
            allSaved = false;
            summaries.push_back(std::move(summary));
            continue;
        }
        summary.result = "saved";
        summary.target = workflow.TargetFile();
        summary.log = workflow.LogFile();
        summary.messages = host.TakeMessages();
        if (!options.json)
            out << TerminalText(source) << " -> " << TerminalText(summary.target) << '\n';
        summaries.push_back(std::move(summary));
    }
    host.SetCurrentSource({});

    const int status = allSaved ? kExitOk : kExitFailed;
    if (options.json) WriteJson(out, summaries, status);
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

int Check(const CliOptions& options, std::ostream& out, std::ostream& err) {
    const std::unique_ptr<CliSession> session = StartSession(options, err, true);
    if (!session) return kExitFailed;
    CliHost& host = *session->host;
    AppContext& context = *session->context;
    Workflow& workflow = *session->workflow;

    // One description set per drive line and version, loaded when a file first needs it.
    std::map<std::pair<int, std::string>, std::unique_ptr<TargetParameterSet>> sets;
    std::vector<CheckedFile> results;
    bool clean = true;
    for (const std::string& file : options.sources) {
        CheckedFile checked;
        checked.file = file;
        host.SetCurrentSource(file);
        const auto cannotCheck = [&](std::string reason, std::string text) {
            checked.problems.push_back({std::nullopt, {}, std::move(reason), text, text});
        };
        TargetFileHeader header;
        std::string error;
        if (!ReadTargetFileHeader(fs::path(file), header, error)) {
            cannotCheck("cannot open", "Can't open file " + file + ": " + error);
        } else if (header.generation3) {
            // Its version and parameters mean nothing to a KORVEL 4 description.
            cannotCheck("generation 3",
                        ReplacePlaceholder(context.GetText(kMessageCheckGeneration3), "|1", file));
        } else {
            const std::string version =
                options.targetVersion ? *options.targetVersion : header.version;
            auto& set = sets[{header.driveLine, version}];
            if (!set) {
                context.PreferVersions(std::string(), version);
                set = workflow.LoadTargetSetForCheck(header.driveLine);
            }
            if (!set) {
                std::string text;
                for (const std::string& message : host.TakeMessages()) {
                    text += text.empty() ? message : " " + message;
                }
                cannotCheck("no description", text);
            } else if (std::optional<std::vector<FileProblem>> problems =
                           CheckTargetFile(fs::path(file), set->ColKR4, error)) {
                for (const FileProblem& p : *problems) {
                    std::string reasonText = context.GetText(ReasonMessage(p.reason));
                    // The count of the problems of a reason beyond those listed.
                    if (p.notListed != 0) reasonText += ": " + MoreLinesText(context, p.notListed);
                    std::optional<std::size_t> line;
                    if (p.line != 0) line = p.line;
                    checked.problems.push_back({line, p.key, std::string(ReasonKey(p.reason)),
                                                std::move(reasonText), Cp1252ToUtf8(p.value)});
                }
            } else {
                cannotCheck("cannot open", "Can't open file " + file + ": " + error);
            }
        }
        // A log beside the file that was written with another target file.
        if (const LogMatchResult log = CheckLogOfTarget(fs::path(file));
            log.match == LogMatch::Mismatch) {
            const std::string logFile = PathText(log.logFile);
            const ProblemReason reason = ProblemReason::LogMismatch;
            std::string text = context.GetText(ReasonMessage(reason)) + ": " + logFile;
            checked.problems.push_back(
                {std::nullopt, {}, std::string(ReasonKey(reason)), std::move(text), logFile});
        }
        host.TakeMessages();
        if (!checked.problems.empty()) clean = false;
        if (!options.json) {
            // Names and values reach the terminal with their control characters escaped; an
            // empty value gets no " = ".
            const std::string shownFile = TerminalText(file);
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
            out << text;
        }
        results.push_back(std::move(checked));
    }
    host.SetCurrentSource({});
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
