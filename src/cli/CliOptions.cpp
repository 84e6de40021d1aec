/*
 * Turns the words after the program name into a CliOptions value or one line saying why they are
 * refused, and supplies the help and hint texts. ParseCliOptions settles the command from the
 * first word, lets OptionReader walk the rest with ReadOption called per option, and only then
 * tests the options against each other. No step prints or touches the file system: the caller
 * shows the error and picks the exit status. Later code relies on the combinations refused here,
 * so it does not test them again.
 */
#include "cli/CliOptions.h"

#include <string_view>

#include "app/PlantReport.h"

namespace paramorph::cli {

// Kept apart from the error texts because the caller prints it on a line of its own, also for a
// usage error found after parsing, such as an output folder that does not exist.
std::string UsageHint() { return "Try 'paramorph-cli --help' for more information."; }

namespace {

// The parts of --help: the usage lines and what convert does, the options of convert, then its
// output, exit status and the check command.
constexpr std::string_view kHelpUsage = R"(Usage: paramorph-cli convert [OPTIONS] SOURCE.dnl...
       paramorph-cli check [--registry FILE] [--target-version VVV] [--language LANG]
                           [--json] FILE.dnl...
       paramorph-cli diff [OPTIONS] A.dnl B.dnl   (see 'paramorph-cli diff --help')
       paramorph-cli --help
       paramorph-cli --version

Converts parameter files (DNL) of KORVEL 3 Standard drives into parameter files of
KORVEL 4 Standard drives, each with its conversion log beside it (same name, extension
.log). The parameter descriptions of both drive generations are read from the installed
commissioning tool (Tessaro or Omnivo), found through the registry.

)";
// Raw string: line breaks and indentation reach the terminal exactly as typed, and the character
// pair that closes the literal must not occur inside the text. Nothing ties this list to
// ReadOption, so an option added, renamed or removed there has to be changed here by hand as well.
constexpr std::string_view kHelpConvertOptions = R"(Options of convert:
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
      --decisions FILE    After converting, give the parameters the conversion left open
                          the values decided for them in FILE, a decisions file the
                          desktop program writes (File > Save Decisions...) for sister
                          drives: {"decisions": [{"key": "300.0", "value": "1"}, ...]}.
                          A decision is checked as the value editors check input; one
                          for a parameter that does not wait is not needed, one that
                          fails the check (or names a parameter the target lacks) is
                          refused with a warning line. The status of an applied value
                          is 3 (entered); its log entry names the file. Before
                          --defaults; not with --defaults-only.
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
                          does not get ("notCarriedOver": key, value, default, name);
                          with --decisions also what became of each decision
                          ("decisions": key, value, name, result: applied, not needed or
                          refused, reason: why it was refused, else null).
      --strict            Do not save a target whose parameters need attention: the
                          target file and its log are left untouched, exit status 1.
      --report FILE       After the batch, write a conversion report for the plant's
                          owner: FILE.html, one self-contained page (summary, a chart of
                          the statuses per drive and per drive its files, plant line,
                          drive type and versions, the parameters that need attention,
                          the values not carried over and the messages; printable on
                          A4), or FILE.csv, one row per drive (UTF-8). Its texts are in
                          the interface language. It never replaces a source, target or
                          log of the batch (exit status 1); standard output is the same
                          with or without it.
  -h, --help              Show this text.
      --version           Show the program version.

)";
// The number of listed lines (20) and the exit statuses are plain text here, not derived from
// kMaxListedLines or the kExit constants; a change to those needs a change here too.
constexpr std::string_view kHelpOutputAndCheck =
    R"(Messages of the conversion go to standard error, one per line, in the interface language,
each after the source file it concerns, followed by one warning line per parameter that
needs attention and one line per source value the target does not get: the first 20 of
each kind, then one line with how many more (the log and --json list every one). Without
--json each saved target is reported on standard output as "SOURCE -> TARGET".

The environment variable SOURCE_DATE_EPOCH (seconds since 1970, UTC) pins the date and
time written into target headers and logs.

Exit status: 0 when every source was converted and saved; 1 when any source was refused
or could not be saved (the others are still converted), or the decisions file cannot be
used (nothing is converted then); 2 for a usage error.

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

}  // namespace

std::string HelpText() {
    // The parts are joined without a separator: each of the first two ends with an empty line of
    // its own, which keeps the headings apart. The last ends with a line break, so the caller adds
    // none.
    std::string text(kHelpUsage);
    text.append(kHelpConvertOptions).append(kHelpOutputAndCheck);
    return text;
}

namespace {

// The empty optional is what marks a failure: the caller looks at the options first and reads the
// error only when there are none.
ParsedOptions<CliOptions> Refused(std::string error) { return {std::nullopt, std::move(error)}; }

// The extension of a file name as given (".PDF"); "" without one.
std::string ExtensionOf(const std::string& path) {
    // The folder is cut off first, so that a dot in a folder name is not taken for an extension:
    // "out.d/plant" gives "plant" and then no extension. Without a separator find_last_of returns
    // npos, and npos + 1 wraps to 0, which keeps the whole path.
    const std::string name = path.substr(path.find_last_of("/\\") + 1);
    const std::size_t dot = name.find_last_of('.');
    // Only the last dot counts, and it stays in the result: "plant.v2.PDF" gives ".PDF", in the
    // case it was typed.
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// The command word: convert, check, or --help / --version alone. Nothing for another word.
std::optional<CliCommand> CommandOf(const std::string& word) {
    // Exact, case-sensitive comparison. The word "diff" is not known here because RunCli takes it
    // out before the options are parsed.
    if (word == "convert") return CliCommand::Convert;
    if (word == "check") return CliCommand::Check;
    if (word == "--help" || word == "-h") return CliCommand::Help;
    if (word == "--version") return CliCommand::Version;
    return std::nullopt;
}

// check reads a written file: only the options that say where its description comes from
// and how to report.
bool IsOptionOfCheck(const std::string& name) {
    // A name listed here must also have a branch in ReadOption; otherwise check lets it through
    // only to have it reported as unknown.
    return name == "--registry" || name == "--target-version" || name == "--json" ||
           name == "--language";
}

// Reads the option the reader stands at into `options`.
bool ReadOption(OptionReader& reader, CliOptions& options) {
    const std::string& name = reader.Name();
    // Has to stand before the branches below, which do not look at the command. It also catches
    // misspelt names, so "check --strict" and "check --strikt" get the same kind of message.
    if (options.command == CliCommand::Check && !IsOptionOfCheck(name))
        return reader.Fail("option " + name + " is not an option of check");
    if (name == "-o" || name == "--output") return reader.Value(options.output);
    if (name == "--output-dir") return reader.Value(options.outputDir);
    if (name == "--registry") return reader.Value(options.registry);
    if (name == "--report") return reader.Value(options.report);
    if (name == "--language") return reader.LanguageValue(options.language);
    if (name == "--source-version") return reader.VersionValue(options.sourceVersion, "104");
    if (name == "--target-version") return reader.VersionValue(options.targetVersion, "104");
    if (name == "--decisions") return reader.Value(options.decisions);
    if (name == "--defaults") return reader.Flag(options.defaults);
    if (name == "--defaults-only") return reader.Flag(options.defaultsOnly);
    if (name == "--json") return reader.Flag(options.json);
    if (name == "--strict") return reader.Flag(options.strict);
    // --version counts only as the first word, where CommandOf takes it. This branch keeps a name
    // that --help lists from being called unknown.
    if (name == "--version") return reader.Fail("--version is not an option of convert");
    return reader.Fail("unknown option '" + name + "'");
}

// What is wrong with the options taken together; empty when nothing is.
std::string CombinationError(const CliOptions& options) {
    // Tested first because the test of -o below is also true for zero sources: "convert -o a.dnl"
    // should hear that the source is missing, not that there are too many.
    if (options.sources.empty())
        return options.command == CliCommand::Check ? "no file to check given"
                                                    : "no source file given";
    // Precedes the count of sources, whose message recommends --output-dir; someone who gave both
    // options would otherwise be told to use what is already there. For check, this and the tests
    // that follow find nothing, since ReadOption refuses those options.
    if (options.output && options.outputDir) return "-o and --output-dir cannot be used together";
    if (options.output && options.sources.size() != 1)
        return "-o takes one source only; use --output-dir for several";
    if (options.defaults && options.defaultsOnly)
        return "--defaults and --defaults-only cannot be used together";
    // Decisions fill what a conversion left open, and --defaults-only does not convert. Together
    // with --defaults they are allowed: the decisions apply first, the defaults take the rest.
    if (options.decisions && options.defaultsOnly)
        return "--decisions and --defaults-only cannot be used together";
    if (options.report) {
        const std::optional<ReportFormat> format = ReportFormatOf(*options.report);
        // Pdf is a format ReportFormatOf can return, but the command line does not write it.
        // WriteReport treats whatever is not CSV as HTML, so a name let through here would get a
        // page under the wrong extension. Refusing it now also comes before the batch runs, not
        // after.
        if (!format || *format == ReportFormat::Pdf)
            return "--report " + *options.report +
                   ": the report is written as .html or .csv, not as '" +
                   ExtensionOf(*options.report) + "'";
    }
    return {};
}

}  // namespace

ParsedOptions<CliOptions> ParseCliOptions(const std::vector<std::string>& args) {
    // Must come before args[0] is read below.
    if (args.empty()) return Refused("missing command: use 'paramorph-cli convert SOURCE.dnl...'");
    CliOptions options;
    const std::optional<CliCommand> command = CommandOf(args[0]);
    if (!command) {
        return Refused("unknown command '" + args[0] +
                       "': use 'paramorph-cli convert SOURCE.dnl...' or 'paramorph-cli check "
                       "FILE.dnl...'");
    }
    options.command = *command;
    // Returns before the remaining words are read: anything after --help or --version is ignored,
    // and no source file is required.
    if (options.command == CliCommand::Help || options.command == CliCommand::Version)
        return {options, {}};

    // Reading starts at index 1, behind the command word. File names collect in options.sources,
    // while the lambda passes each option to ReadOption together with the same options object.
    OptionReader reader(args);
    switch (reader.ReadAll(1, options.sources,
                           [&](OptionReader& r) { return ReadOption(r, options); })) {
        case OptionReader::End::Help:
            // Help found among the options replaces the command and skips the combination test, so
            // "convert --help" works without a source.
            options.command = CliCommand::Help;
            return {options, {}};
        case OptionReader::End::UsageError:
            // Options read up to the error are dropped, so the caller never sees a half-filled
            // set.
            return Refused(reader.Error());
        case OptionReader::End::AllRead:
            break;
    }
    // Possible only after the last word: options and files may come in any order, so "-o a.dnl"
    // cannot be judged until the sources are counted.
    if (std::string error = CombinationError(options); !error.empty()) return Refused(error);
    return {options, {}};
}

}  // namespace paramorph::cli
