#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/OptionReader.h"

namespace paramorph {
class AppContext;
class CompareDescription;
struct CompareResult;
struct DnlContent;
}  // namespace paramorph

namespace paramorph::cli {

struct DiffOptions {
    std::vector<std::string> files;       // exactly two: A and B
    std::optional<std::string> registry;  // --registry FILE
    std::optional<std::string> version;   // --version VVV
    std::optional<std::string> language;  // --language deu|eng|esp|fra|ita
    bool json = false;                    // --json
    bool all = false;                     // --all
    bool help = false;                    // -h, --help
};

// Parses the arguments after "diff"; on a usage error no options and the error.
ParsedOptions<DiffOptions> ParseDiffOptions(const std::vector<std::string>& args);

// The text of "diff --help".
std::string DiffHelpText();

// What is compared: both sides and the description (may be null).
struct DiffSides {
    const DnlContent* a = nullptr;
    const DnlContent* b = nullptr;
    const CompareDescription* description = nullptr;
};

// The comparison as text: the two files, then the header lines that differ, the changed
// parameters, those only in A and only in B (with `all` also the equal ones), each group under
// its heading and aligned in columns, and a line with the counts. `result` gives the counts and
// the header lines (its rows need not be kept: they are made again one at a time). Control
// characters in names, values and header lines are escaped (TerminalText).
void WriteDiffText(std::ostream& out, const AppContext& context, const std::string& a,
                   const std::string& b, const DiffSides& sides, const CompareResult& result,
                   bool all);

// The comparison as JSON: {"a", "b", "changed", "onlyInA", "onlyInB", "header"} and with
// `all` "equal", written row by row.
void WriteDiffJson(std::ostream& out, const std::string& a, const std::string& b,
                   const DiffSides& sides, const CompareResult& result, bool all);

// paramorph-cli diff: 0 when both files hold the same, 1 when they differ, 2 for trouble
// (usage, a file that cannot be compared, files of different generations, descriptions that
// cannot be read).
int RunDiff(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace paramorph::cli
