#include "cli/CliRun.h"

#include <array>
#include <cstdlib>
#include <ctime>
#include <cwctype>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "app/AppContext.h"
#include "app/Registry.h"
#include "app/Workflow.h"
#include "cli/CliHost.h"
#include "cli/CliOptions.h"
#include "cli/DiffCommand.h"
#include "cli/Json.h"
#include "files/Clock.h"
#include "files/ConversionLog.h"
#include "files/SourceDnlFile.h"
#include "model/Locale.h"
#include "model/Utf8Path.h"
#include "model/ValueFormat.h"

#ifndef PARAMORPH_VERSION_STRING
#define PARAMORPH_VERSION_STRING "0.0.0"
#endif

namespace paramorph::cli {

namespace {

namespace fs = std::filesystem;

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

// A rule wrote one of its messages instead of a value: a text where a number belongs, or a
// text with blanks (references such as 722:0 have none).
bool HoldsRuleMessage(const CParameterKR4& record) {
    const int status = record.loginfo().ParType();
    if (status != ParTypeConverted && status != ParTypeCopied) return false;
    if (!record.Value().IsText()) return false;
    if (record.DataType() != FormatText && record.DataType() != FormatBits) return true;
    return record.Value().AsText().find(' ') != std::string::npos;
}

void Summarise(const ColKR4Set* set, FileSummary& summary) {
    summary.haveCounts = true;
    if (set == nullptr) return;
    for (const CParameterKR4& record : *set) {
        const int status = record.loginfo().ParType();
        if (status >= 0 && status < 6) ++summary.statusCounts[static_cast<std::size_t>(status)];
        if (record.ReadOnly()) continue;
        if (status == ParTypeNotConverted) {
            summary.attention.push_back(
                {record.key(), status, record.SValue(), record.text(), "not converted"});
        } else if (HoldsRuleMessage(record)) {
            summary.attention.push_back(
                {record.key(), status, record.SValue(), record.text(), "message"});
        }
    }
}

void WriteJson(std::ostream& out, const std::vector<FileSummary>& files, int exitStatus) {
    out << "{\n  \"files\": [";
    for (std::size_t i = 0; i < files.size(); ++i) {
        const FileSummary& f = files[i];
        out << (i == 0 ? "\n" : ",\n") << "    {\n";
        out << "      \"source\": " << JsonString(f.source) << ",\n";
        out << "      \"target\": " << (f.target.empty() ? "null" : JsonString(f.target)) << ",\n";
        out << "      \"log\": " << (f.log.empty() ? "null" : JsonString(f.log)) << ",\n";
        out << "      \"result\": " << JsonString(f.result) << ",\n";
        out << "      \"statusCounts\": ";
        if (f.haveCounts) {
            out << "{";
            for (std::size_t s = 0; s < f.statusCounts.size(); ++s) {
                out << (s == 0 ? "" : ", ") << "\"" << s << "\": " << f.statusCounts[s];
            }
            out << "}";
        } else {
            out << "null";
        }
        out << ",\n      \"attention\": [";
        for (std::size_t a = 0; a < f.attention.size(); ++a) {
            const auto& entry = f.attention[a];
            out << (a == 0 ? "\n" : ",\n") << "        {\"key\": " << JsonString(entry.key)
                << ", \"status\": " << entry.status << ", \"value\": " << JsonString(entry.value)
                << ", \"name\": " << JsonString(entry.name)
                << ", \"reason\": " << JsonString(entry.reason) << "}";
        }
        out << (f.attention.empty() ? "]" : "\n      ]") << ",\n      \"messages\": [";
        for (std::size_t m = 0; m < f.messages.size(); ++m) {
            out << (m == 0 ? "" : ", ") << JsonString(f.messages[m]);
        }
        out << "]\n    }";
    }
    out << (files.empty() ? "]" : "\n  ]") << ",\n  \"exitStatus\": " << exitStatus << "\n}\n";
}

int Convert(const CliOptions& options, std::ostream& out, std::ostream& err) {
    if (options.outputDir) {
        std::error_code ec;
        if (!fs::is_directory(PathFromUtf8(*options.outputDir), ec)) {
            err << "paramorph-cli: the output folder " << *options.outputDir << " does not exist\n"
                << UsageHint() << '\n';
            return kExitUsage;
        }
    }

    std::string registryError;
    std::unique_ptr<Registry> registry = OpenRegistry(options.registry, registryError);
    if (!registry) {
        err << registryError << '\n';
        return kExitFailed;
    }

    CliHost host(err);
    AppContext context(host, *registry);
    CLocale locale;
    std::unique_ptr<Clock> clock = MakeClock();
    // A batch keeps each description set after its first load and hands out copies; a single
    // source loads its sets once anyway, so it takes them straight from the loader and skips
    // the copy.
    Workflow workflow(context, locale, *clock, WorkflowOptions{options.sources.size() > 1});
    if (!workflow.Initialise()) return kExitFailed;  // message 51 was shown

    if (options.language) {
        for (std::size_t i = 0; i < Languages().size(); ++i) {
            if (Languages()[i].code == *options.language)
                workflow.ChangeLanguage(static_cast<int>(i));
        }
    }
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

        std::string refusal;
        for (std::size_t s = 0; s < canonicalSources.size() && refusal.empty(); ++s) {
            if (canonicalTarget == canonicalSources[s]) {
                refusal = s == i ? "the target file " + Utf8FromPath(target) +
                                       " would replace this source file"
                                 : "the target file " + Utf8FromPath(target) +
                                       " would replace the source file " + options.sources[s];
            } else if (canonicalLog == canonicalSources[s]) {
                refusal = "the log file " + Utf8FromPath(log) + " would replace the source file " +
                          options.sources[s];
            }
        }
        if (refusal.empty()) {
            for (const fs::path& path : {canonicalTarget, canonicalLog}) {
                auto it = claimed.find(path);
                if (it != claimed.end()) {
                    refusal =
                        "the file " + Utf8FromPath(path) + " is already written for " + it->second;
                    break;
                }
            }
        }
        if (!refusal.empty()) {
            err << source << ": " << refusal << "; the source is not converted.\n";
            summary.messages.push_back(refusal + "; the source is not converted.");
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
        if (options.json) Summarise(workflow.ColKR4(), summary);  // only the JSON report shows it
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
        if (!options.json) out << source << " -> " << summary.target << '\n';
        summaries.push_back(std::move(summary));
    }
    host.SetCurrentSource({});

    const int status = allSaved ? kExitOk : kExitFailed;
    if (options.json) WriteJson(out, summaries, status);
    return status;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && args[0] == "diff")
        return RunDiff(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    std::string error;
    std::optional<CliOptions> options = ParseCliOptions(args, error);
    if (!options) {
        err << "paramorph-cli: " << error << '\n' << UsageHint() << '\n';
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
    }
    return Convert(*options, out, err);
}

}  // namespace paramorph::cli
