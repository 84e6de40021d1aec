#include "cli/CliOptions.h"

#include <algorithm>

#include "model/TextHelpers.h"

namespace paramorph::cli {

namespace {

bool IsVersionText(const std::string& text) {
    return text.size() == 3 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string UsageHint() { return "Try 'paramorph-cli --help' for more information."; }

std::string HelpText() {
    return R"(Usage: paramorph-cli convert [OPTIONS] SOURCE.dnl...
       paramorph-cli check [--registry FILE] [--target-version VVV] [--language LANG]
                           [--json] FILE.dnl...
       paramorph-cli diff [OPTIONS] A.dnl B.dnl   (see 'paramorph-cli diff --help')
       paramorph-cli --help
       paramorph-cli --version

Converts parameter files (DNL) of KORVEL 3 Standard drives into parameter files of
KORVEL 4 Standard drives, each with its conversion log beside it (same name, extension
.log). The parameter descriptions of both drive generations are read from the installed
commissioning tool (Tessaro or Omnivo), found through the registry.

Options of convert:
  -o, --output FILE       Write the target file to FILE (one source only).
      --output-dir DIR    Write each target file into the existing folder DIR under the
                          file name of its source.
                          Without -o and --output-dir each target is written beside its
                          source as NAME_kr4.dnl (source NAME.dnl).
                          A target that would replace a source file, or the target of an
                          earlier source, is refused; existing other files are replaced.
      --registry FILE     Read the registry from FILE, an export in the format regedit
                          writes (.reg). Default: the file named by the environment
                          variable PARAMORPH_REGISTRY, else
                          $XDG_CONFIG_HOME/paramorph/registry.reg (~/.config when
                          XDG_CONFIG_HOME is not set); on Windows the registry itself.
                          Relative paths in the file are taken from the file's folder.
      --language LANG     Interface language and language of the description texts:
                          deu, eng, esp, fra or ita. Default: the language the
                          commissioning tool is set to (English texts with German
                          messages when that language is unknown).
      --source-version VVV
                          KORVEL 3 description version (three digits, 104 for 10.4) for
                          sources without a header; a source with a header names its own.
                          Default: the highest installed version up to 050.
      --target-version VVV
                          KORVEL 4 description version. Default: the highest installed.
                          A version that is not installed refuses the source.
      --defaults          After converting, give every parameter the conversion left open
                          its default value (log marker for accepted defaults).
      --defaults-only     Do not convert: the target file holds the KORVEL 4 defaults.
      --json              Print a summary as JSON on standard output: per source the
                          target and log paths, the result, the number of parameters per
                          conversion status (0 not converted, 1 converted, 2 copied,
                          3 entered, 4 default accepted, 5 read-only), the parameters
                          that need attention ("attention": key, status, value, name,
                          reason: not converted, message, limits, enumeration, bits,
                          reference or bad source value) and the source values the target
                          does not get ("notCarriedOver": key, value, default, name).
      --strict            Do not save a target whose parameters need attention: the
                          target file and its log are left untouched, exit status 1.
  -h, --help              Show this text.
      --version           Show the program version.

Messages of the conversion go to standard error, one per line, in the interface language,
each after the source file it concerns, followed by one warning line per parameter that
needs attention and one line per source value the target does not get: the first 20 of
each kind, then one line with how many more (the log and --json list every one). Without
--json each saved target is reported on standard output as "SOURCE -> TARGET".

The environment variable SOURCE_DATE_EPOCH (seconds since 1970, UTC) pins the date and
time written into target headers and logs.

Exit status: 0 when every source was converted and saved; 1 when any source was refused
or could not be saved (the others are still converted); 2 for a usage error.

check reads KORVEL 4 Standard parameter files that were already written (by this program
or any other) and checks every line against the KORVEL 4 description: values outside
their limits, values that are no enumeration value, bits beyond a bit field, references
to parameters that do not exist, rule messages where a value belongs, unknown parameter
numbers, parameters given twice and lines that cannot be read. The description version
is taken from the file's header (";Device version:"), else --target-version, else the
highest installed. Each problem is one line "FILE:LINE: KEY = VALUE: REASON" on standard
output; --json prints {"files":[{"file":...,"result":"ok"|"problems","problems":[{"key":
...,"line":...,"reason":...,"value":...}]}]} instead. Exit status: 0 when every file is
clean, 1 when any file has problems or cannot be read, 2 for a usage error.
)";
}

std::optional<CliOptions> ParseCliOptions(const std::vector<std::string>& args,
                                          std::string& error) {
    CliOptions options;
    if (args.empty()) {
        error = "missing command: use 'paramorph-cli convert SOURCE.dnl...'";
        return std::nullopt;
    }
    if (args[0] == "--help" || args[0] == "-h") {
        options.command = CliCommand::Help;
        return options;
    }
    if (args[0] == "--version") {
        options.command = CliCommand::Version;
        return options;
    }
    if (args[0] == "check") {
        options.command = CliCommand::Check;
    } else if (args[0] != "convert") {
        error = "unknown command '" + args[0] +
                "': use 'paramorph-cli convert SOURCE.dnl...' or 'paramorph-cli check FILE.dnl...'";
        return std::nullopt;
    }
    const bool check = options.command == CliCommand::Check;

    bool onlySources = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string arg = args[i];
        if (onlySources || arg.empty() || arg[0] != '-' || arg == "-") {
            options.sources.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlySources = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            options.command = CliCommand::Help;
            return options;
        }
        std::string name = arg;
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            if (std::size_t eq = arg.find('='); eq != std::string::npos) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
            }
        }
        auto flag = [&](bool& target) {
            if (inlineValue) {
                error = "option " + name + " takes no value";
                return false;
            }
            target = true;
            return true;
        };
        auto value = [&](std::optional<std::string>& target) {
            if (target) {
                error = "option " + name + " is given twice";
                return false;
            }
            if (inlineValue) {
                target = *inlineValue;
            } else if (i + 1 < args.size()) {
                target = args[++i];
            } else {
                error = "option " + name + " needs a value";
                return false;
            }
            if (target->empty()) {
                error = "option " + name + " needs a value";
                return false;
            }
            return true;
        };
        bool ok = false;
        if (check && name != "--registry" && name != "--target-version" && name != "--json" &&
            name != "--language") {
            error = "option " + name + " is not an option of check";
            return std::nullopt;
        }
        if (name == "-o" || name == "--output") {
            ok = value(options.output);
        } else if (name == "--output-dir") {
            ok = value(options.outputDir);
        } else if (name == "--registry") {
            ok = value(options.registry);
        } else if (name == "--language") {
            ok = value(options.language);
            if (ok) {
                options.language = LowerAscii(*options.language);
                static const char* const kCodes[] = {"deu", "eng", "esp", "fra", "ita"};
                if (std::find(std::begin(kCodes), std::end(kCodes), *options.language) ==
                    std::end(kCodes)) {
                    error = "unknown language '" + *options.language +
                            "': use deu, eng, esp, fra or ita";
                    ok = false;
                }
            }
        } else if (name == "--source-version" || name == "--target-version") {
            std::optional<std::string>& target =
                name == "--source-version" ? options.sourceVersion : options.targetVersion;
            ok = value(target);
            if (ok && !IsVersionText(*target)) {
                error = "option " + name + " needs three digits such as 104, not '" + *target + "'";
                ok = false;
            }
        } else if (name == "--defaults") {
            ok = flag(options.defaults);
        } else if (name == "--defaults-only") {
            ok = flag(options.defaultsOnly);
        } else if (name == "--json") {
            ok = flag(options.json);
        } else if (name == "--strict") {
            ok = flag(options.strict);
        } else if (name == "--version") {
            error = check ? "--version is not an option of check"
                          : "--version is not an option of convert";
        } else {
            error = "unknown option '" + name + "'";
        }
        if (!ok) return std::nullopt;
    }

    if (options.sources.empty()) {
        error = check ? "no file to check given" : "no source file given";
        return std::nullopt;
    }
    if (options.output && options.outputDir) {
        error = "-o and --output-dir cannot be used together";
        return std::nullopt;
    }
    if (options.output && options.sources.size() != 1) {
        error = "-o takes one source only; use --output-dir for several";
        return std::nullopt;
    }
    if (options.defaults && options.defaultsOnly) {
        error = "--defaults and --defaults-only cannot be used together";
        return std::nullopt;
    }
    return options;
}

}  // namespace paramorph::cli
