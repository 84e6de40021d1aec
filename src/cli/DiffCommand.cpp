/*
 * Compares two DNL parameter files and reports the differences as aligned text or as JSON. RunDiff
 * drives it: it parses the arguments, finds a registry, sets the language, reads both files and
 * loads descriptions when there is a registry, and a failure on the way ends the run with the
 * usage status. CompareDnl then supplies the counts and header differences, while the writers
 * fetch the parameter rows themselves by walking the same DiffSides again for each group. Those
 * sides are plain pointers into the files and the description set, so both must live until the
 * writer returns.
 */
#include "cli/DiffCommand.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/AppContext.h"
#include "app/DnlCompare.h"
#include "app/Registry.h"
#include "cli/CliHost.h"
#include "cli/CliOptions.h"
#include "cli/CliRun.h"
#include "cli/Json.h"
#include "model/Utf8Path.h"

namespace paramorph::cli {

namespace {

namespace m = compare_messages;

constexpr std::string_view kArrow = "\xE2\x86\x92";  // U+2192

// Characters of UTF-8 text as a terminal shows them side by side (one per code point).
std::size_t Width(std::string_view text) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80 for them
    // and they are skipped. The arrow, bytes E2 86 92, counts as one.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Text already at or over the width comes back whole, not cut. The guard also keeps the unsigned
// subtraction from wrapping round.
std::string PadRight(std::string text, std::size_t width) {
    const std::size_t w = Width(text);
    if (w < width) text.append(width - w, ' ');
    return text;
}

// Puts the blanks in front, so the values of A end flush at the column that the arrow follows.
std::string PadLeft(const std::string& text, std::size_t width) {
    const std::size_t w = Width(text);
    return w < width ? std::string(width - w, ' ') + text : text;
}

// A text of a file or description as the terminal gets it (control characters escaped).
std::string Shown(std::string_view text) { return TerminalText(text); }

// Output goes out in pieces of about this size.
constexpr std::size_t kOutputPiece = 64 * 1024;

// A tab has no fixed width and would upset the columns. It is replaced before Shown runs, so it
// counts as one plain blank there.
std::string WithoutTabs(std::string text) {
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

// Padding and empty last columns leave blanks at the end of a line; this takes them off in place.
// A line of blanks alone becomes empty.
void TrimEnd(std::string& line) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
}

// Bits 0, 3 and 7 give "0, 3, 7"; an empty list gives an empty text, so the caller checks for that
// first.
std::string BitList(const std::vector<int>& bits) {
    std::string list;
    for (int bit : bits) {
        if (!list.empty()) list += ", ";
        list += std::to_string(bit);
    }
    return list;
}

// A registry that knows nothing: the comparison then goes without descriptions.
class NoRegistry : public Registry {
public:
    // The value argument stays untouched, so a caller has to go by the result.
    bool QueryRegistryValue(std::string_view, std::string_view, RegistryValue&) const override {
        return false;
    }
};

}  // namespace

// Printed as it stands, with its own final newline. The options listed here have to be kept in
// step with ReadDiffOption, and the exit statuses with RunDiff.
std::string DiffHelpText() {
    return R"(Usage: paramorph-cli diff [OPTIONS] A.dnl B.dnl

Compares two parameter files (DNL) of drives of the same generation, parameter by parameter
(number and index), and lists the header lines that differ, the parameters whose values
differ, and those only in A or only in B. Files of a KORVEL 3 and a KORVEL 4 drive are not
compared: the conversion log tells what became of each parameter.

With the descriptions of the installed commissioning tool each parameter shows its name and
unit, enumeration values their text, and values compare by meaning: numbers by their value
(5.0 equals 5.00), bit fields bit by bit. Without descriptions values compare as text.

Options:
      --registry FILE     Read the registry from FILE (see 'paramorph-cli --help'). Without
                          it the registry of PARAMORPH_REGISTRY or the default location is
                          read when there is one; otherwise no descriptions are used.
      --version VVV       Description version to use (three digits, 012 for 1.2). Default:
                          the version in the header of A (else B) when installed, else the
                          highest installed version.
      --language LANG     Language of texts and names: deu, eng, esp, fra or ita. Default:
                          the language of the commissioning tool, English without one.
      --json              Print the result as JSON: {"a", "b", "changed": [{"key", "name",
                          "a", "b", "unit"}], "onlyInA": [{"key", "name", "value", "unit"}],
                          "onlyInB": [...], "header": [{"line", "a", "b"}]}; with --all also
                          "equal".
      --all               Also list the parameters that are equal.
  -h, --help              Show this text.

Exit status: 0 when the files hold the same parameters, values and header lines; 1 when they
differ; 2 for trouble (a file that cannot be read or is no DNL file, files of different drive
generations, descriptions that cannot be read, a usage error).
)";
}

namespace {

// Reads the option the reader stands at into `options`.
bool ReadDiffOption(OptionReader& reader, DiffOptions& options) {
    const std::string& name = reader.Name();
    if (name == "--registry") return reader.Value(options.registry);
    if (name == "--version") return reader.VersionValue(options.version, "012");
    if (name == "--language") return reader.LanguageValue(options.language);
    if (name == "--json") return reader.Flag(options.json);
    if (name == "--all") return reader.Flag(options.all);
    return reader.Fail("unknown option '" + name + "' of diff");
}

}  // namespace

// Returns either options with an empty error, or no options with the error text. RunDiff tells the
// two apart by the options alone.
ParsedOptions<DiffOptions> ParseDiffOptions(const std::vector<std::string>& args) {
    DiffOptions options;
    OptionReader reader(args);
    switch (reader.ReadAll(0, options.files,
                           [&](OptionReader& r) { return ReadDiffOption(r, options); })) {
        case OptionReader::End::Help:
            // Help returns ahead of the file count check, so "diff --help" works without any
            // files.
            options.help = true;
            return {options, {}};
        case OptionReader::End::UsageError:
            return {std::nullopt, reader.Error()};
        case OptionReader::End::AllRead:
            break;
    }
    // Later code takes files[0] and files[1] without checking, and relies on this test. Three
    // files give "diff compares two files, 3 given".
    if (options.files.size() != 2) {
        return {std::nullopt,
                "diff compares two files, " + std::to_string(options.files.size()) + " given"};
    }
    return {options, {}};
}

// The two files in `sides` must be set, while the description may be null. `result` has to come
// from the same sides, since its counts head the groups whose rows are fetched here.
void WriteDiffText(std::ostream& out, const AppContext& context, const std::string& a,
                   const std::string& b, const DiffSides& sides, const CompareResult& result,
                   bool all) {
    out << "A: " << TerminalText(a) << "\nB: " << TerminalText(b) << '\n';

    if (!result.header.empty()) {
        // Measured on the text exactly as it is printed, after tabs are replaced and control
        // characters escaped; measuring the raw text would misalign the arrows.
        std::size_t width = 0;
        for (const HeaderDifference& h : result.header)
            width = std::max(width, Width(Shown(WithoutTabs(h.a))));
        out << '\n'
            << CompareText(context, m::HeadingHeader) << " (" << result.header.size() << ")\n";
        for (const HeaderDifference& h : result.header) {
            std::string line = "  " + std::to_string(h.line) + "  " +
                               PadRight(Shown(WithoutTabs(h.a)), width) + "  " +
                               std::string(kArrow) + "  " + Shown(WithoutTabs(h.b));
            TrimEnd(line);
            out << line << '\n';
        }
    }

    // The rows are made one at a time: once for the column widths, then once per group.
    auto listed = [&](const CompareRow& row) { return all || row.kind != CompareKind::Equal; };
    // A width that stays 0 drops its column: without names there is no name column, and without
    // changed rows or rows only in B there is no arrow or B column.
    std::size_t keyW = 0, nameW = 0, aW = 0, bW = 0;
    // Equal rows count towards the widths only with --all; otherwise a long value that is not
    // printed would stretch the columns.
    VisitCompareRows(*sides.a, *sides.b, sides.description, [&](const CompareRow& row) {
        if (!listed(row)) return;
        keyW = std::max(keyW, Width(row.key));
        nameW = std::max(nameW, Width(Shown(row.name)));
        aW = std::max(aW, Width(Shown(ShownValue(row.a, row.aText))));
        if (row.kind == CompareKind::Changed || row.kind == CompareKind::OnlyInB)
            bW = std::max(bW, Width(Shown(ShownValue(row.b, row.bText))));
    });

    // Walks the whole comparison again and keeps the rows of one kind, which costs time but holds
    // no row list in memory. The count comes from `result` because the heading goes out before the
    // rows are seen. A group with no rows writes nothing, not even its heading.
    auto group = [&](CompareKind kind, const std::string& heading, std::size_t count) {
        if (count == 0) return;
        out << '\n' << heading << " (" << count << ")\n";
        std::string text;  // written in pieces of about 64 KiB
        VisitCompareRows(*sides.a, *sides.b, sides.description, [&](const CompareRow& row) {
            if (row.kind != kind) return;
            // An equal row has A but not B here: its value appears once, in the A column, in the
            // spelling A uses.
            const bool hasA = kind != CompareKind::OnlyInB;
            const bool hasB = kind == CompareKind::Changed || kind == CompareKind::OnlyInB;
            std::string line = "  " + PadRight(row.key, keyW) + "  ";
            if (nameW > 0) line += PadRight(Shown(row.name), nameW) + "  ";
            line += PadLeft(hasA ? Shown(ShownValue(row.a, row.aText)) : std::string(), aW);
            if (bW > 0) {
                // The arrow with two blanks on either side is five columns wide. Rows without it
                // get five blanks, so the B column starts at the same place.
                line += kind == CompareKind::Changed ? "  " + std::string(kArrow) + "  "
                                                     : std::string(5, ' ');
                line += PadRight(hasB ? Shown(ShownValue(row.b, row.bText)) : std::string(), bW);
            }
            // Without a unit this adds just two blanks, which TrimEnd removes unless changed bits
            // follow.
            line += "  " + Shown(row.unit);
            if (!row.changedBits.empty())
                line += "  " + CompareText(context, m::Bits, {BitList(row.changedBits)});
            TrimEnd(line);
            text += line;
            text += '\n';
            // Tested after whole lines, so a piece may run over the limit by part of a row. What
            // remains at the end is written after the walk.
            if (text.size() >= kOutputPiece) {
                out << text;
                text.clear();
            }
        });
        out << text;
    };
    group(CompareKind::Changed, CompareText(context, m::HeadingChanged), result.changed);
    group(CompareKind::OnlyInA, CompareText(context, m::HeadingOnlyIn, {"A"}), result.onlyInA);
    group(CompareKind::OnlyInB, CompareText(context, m::HeadingOnlyIn, {"B"}), result.onlyInB);
    if (all) group(CompareKind::Equal, CompareText(context, m::HeadingEqual), result.equal);

    // The counts line is written even when nothing differs, and it gives the number of equal
    // parameters without --all too.
    out << '\n';
    if (result.Same()) out << CompareText(context, m::NoDifferences) << '\n';
    out << CompareText(context, m::CountsLine,
                       {std::to_string(result.changed), std::to_string(result.onlyInA),
                        std::to_string(result.onlyInB), std::to_string(result.equal),
                        std::to_string(result.header.size())})
        << '\n';
}

// Paths and values go in without TerminalText, since the JSON writer does its own escaping. Values
// are the plain row.a and row.b, not the ShownValue text of the terminal output.
void WriteDiffJson(std::ostream& out, const std::string& a, const std::string& b,
                   const DiffSides& sides, const CompareResult& result, bool all) {
    // The document's frame is laid out here and each value written by nlohmann-json; the rows
    // are made and written one at a time, in the layout JsonLayout::Spaced gives a whole
    // document.
    out << "{\n  \"a\": " << JsonString(a) << ",\n  \"b\": " << JsonString(b);
    auto list = [&](const char* name, CompareKind kind) {
        out << ",\n  " << JsonString(name) << ": [";
        // Chooses the separator and the closing bracket: the first entry gets no comma, and a list
        // without entries closes as "[]". An empty `text` could not tell this, as it is also empty
        // after a piece was written.
        bool first = true;
        std::string text;
        VisitCompareRows(*sides.a, *sides.b, sides.description, [&](const CompareRow& row) {
            if (row.kind != kind) return;
            Json entry{{"key", row.key}, {"name", row.name}};
            if (kind == CompareKind::Changed) {
                // A changed row carries "a" and "b", the others a single "value". For equal rows
                // that is A's spelling: with descriptions, 5.0 in A and 5.00 in B are listed as
                // 5.0.
                entry["a"] = row.a;
                entry["b"] = row.b;
            } else {
                entry["value"] = kind == CompareKind::OnlyInB ? row.b : row.a;
            }
            entry["unit"] = row.unit;
            text += first ? "\n    " : ",\n    ";
            // An entry stands two levels deep in the document, matching the four blanks written
            // before it; the header array further down stands one level deep.
            text += JsonText(entry, JsonLayout::Spaced, 2);
            first = false;
            if (text.size() >= kOutputPiece) {
                out << text;
                text.clear();
            }
        });
        out << text << (first ? "]" : "\n  ]");
    };
    list("changed", CompareKind::Changed);
    list("onlyInA", CompareKind::OnlyInA);
    list("onlyInB", CompareKind::OnlyInB);
    Json header = Json::array();
    for (const HeaderDifference& h : result.header)
        header.push_back(Json{{"line", h.line}, {"a", h.a}, {"b", h.b}});
    out << ",\n  \"header\": " << JsonText(header, JsonLayout::Spaced, 1);
    // The "equal" key is present with --all even when its list is empty, and absent otherwise.
    if (all) list("equal", CompareKind::Equal);
    out << "\n}\n";
}

namespace {

// The registry: the one named, else the usual one when there is one. No registry and no error:
// the files are compared without descriptions.
RegistryResult<Registry> DiffRegistry(const DiffOptions& options) {
    // A registry named by --registry keeps its error, which RunDiff reports and ends on.
    if (options.registry) return OpenRegistry(options.registry);
    std::unique_ptr<Registry> registry;
    const RegistryChoice choice = ChooseRegistryFile(std::nullopt);
    // With an error code, exists() reports trouble as false instead of throwing, so a default file
    // that cannot be looked up counts as absent.
    std::error_code ec;
    if (choice.named || choice.file.empty() || std::filesystem::exists(choice.file, ec))
        registry = OpenRegistry(std::nullopt).registry;
    // On Windows the usual registry is the system's own, which is always there: it counts
    // when it names a commissioning tool.
    if (registry && choice.file.empty()) {
        // The probe's host writes to a stream that is thrown away, so looking for a tool that may
        // well be missing shows the user no message.
        std::ostringstream ignored;
        CliHost quiet(ignored);
        AppContext probe(quiet, *registry);
        if (!probe.FindHostTools()) registry.reset();
    }
    return {std::move(registry), std::string()};
}

// Messages in English; texts and names in the language asked for, else the tool's, else
// English without a tool. False after message 51 (a registry without a commissioning tool).
bool SetDiffLanguage(AppContext& context, const DiffOptions& options, bool withRegistry) {
    // Set before FindHostTools, so a message from that call is already in English.
    context.SetMessageLanguage(LanguageEnglish);
    if (withRegistry) {
        if (!context.FindHostTools()) return false;
        context.ChooseTextLanguage();
    }
    const auto languages = Languages();
    const std::string language = options.language.value_or(withRegistry ? "" : "eng");
    // SetLanguage takes a position in Languages(), not a code, so the code is looked up here. This
    // runs after ChooseTextLanguage, which lets --language override the tool's language.
    for (std::size_t i = 0; i < languages.size(); ++i) {
        if (languages[i].code == language) context.SetLanguage(static_cast<int>(i));
    }
    return true;
}

// Owns the contents that DiffSides later points into, in command line order: `a` is the first
// file.
struct DiffFiles {
    DnlReadResult a;
    DnlReadResult b;
};

// Both files, read and of the same generation; nullopt once `err` was told why not.
std::optional<DiffFiles> ReadDiffFiles(const DiffOptions& options, const AppContext& context,
                                       std::ostream& err) {
    // Both files are read before either error is looked at, so two bad files are both reported in
    // one run.
    DiffFiles files{ReadDnlForCompare(PathFromUtf8(options.files[0])),
                    ReadDnlForCompare(PathFromUtf8(options.files[1]))};
    // The names become the texts given on the command line, before the error messages below are
    // made.
    files.a.content.name = options.files[0];
    files.b.content.name = options.files[1];
    bool readable = true;
    for (const DnlReadResult* side : {&files.a, &files.b}) {
        if (side->error == DnlReadError::None) continue;
        err << "paramorph-cli: " << TerminalText(ReadErrorText(context, *side)) << '\n';
        readable = false;
    }
    if (!readable) return std::nullopt;
    // Generations are compared once both files are known to be readable; a failed read has already
    // returned above.
    if (!SameGeneration(files.a.content, files.b.content)) {
        err << "paramorph-cli: "
            << TerminalText(OtherGenerationText(context, files.a.content, files.b.content)) << '\n';
        return std::nullopt;
    }
    return files;
}

}  // namespace

// Returns kExitOk for no differences, kExitFailed when the files differ, and kExitUsage for all
// trouble, so a script can tell a difference from a failed run.
int RunDiff(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParsedOptions<DiffOptions> parsed = ParseDiffOptions(args);
    const std::optional<DiffOptions>& options = parsed.options;
    if (!options) {
        err << "paramorph-cli: " << parsed.error
            << "\nTry 'paramorph-cli diff --help' for more information.\n";
        return kExitUsage;
    }
    if (options->help) {
        out << DiffHelpText();
        return kExitOk;
    }
    const RegistryResult<Registry> read = DiffRegistry(*options);
    if (!read.error.empty()) {
        err << read.error << '\n';
        return kExitUsage;
    }
    const std::unique_ptr<Registry>& registry = read.registry;
    // Declared before the context, like the host, because the context works on them by reference
    // and they must outlive it.
    NoRegistry noRegistry;
    CliHost host(err);
    AppContext context(host, registry ? *registry : noRegistry);
    // Comes before the files are read, since the texts of read errors are made through this
    // context.
    if (!SetDiffLanguage(context, *options, registry != nullptr)) return kExitUsage;
    const std::optional<DiffFiles> files = ReadDiffFiles(*options, context, err);
    if (!files) return kExitUsage;
    const DnlContent& a = files->a.content;
    const DnlContent& b = files->b.content;

    // Stays empty without a registry. It is declared at this level because `sides` keeps a raw
    // pointer to the set inside it until the output is written.
    std::optional<CompareDescriptionSet> description;
    if (registry) {
        const int driveLine = a.driveLine != 0 ? a.driveLine : b.driveLine;
        const std::string headerVersion = !a.version.empty() ? a.version : b.version;
        description = LoadCompareDescription(context, CommonGeneration(a, b), driveLine,
                                             options->version.value_or(""), headerVersion);
        // Once a registry is in use, a failed load ends the run instead of falling back to a
        // comparison as text.
        if (!description) return kExitUsage;
    }

    // Counted first, then written row by row: no comparison holds all its rows.
    const DiffSides sides{&a, &b, description ? description->description.get() : nullptr};
    const CompareResult result = CompareDnl(a, b, sides.description, false);
    if (options->json) {
        WriteDiffJson(out, options->files[0], options->files[1], sides, result, options->all);
    } else {
        WriteDiffText(out, context, options->files[0], options->files[1], sides, result,
                      options->all);
    }
    // The status follows the comparison alone; --json and --all change what is printed, not the
    // result.
    return result.Same() ? kExitOk : kExitFailed;
}

}  // namespace paramorph::cli
