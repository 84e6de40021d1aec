#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/OptionReader.h"

namespace paramorph::cli {

enum class CliCommand { Convert, Check, Help, Version };

struct CliOptions {
    CliCommand command = CliCommand::Convert;
    std::vector<std::string> sources;
    std::optional<std::string> output;         // -o FILE
    std::optional<std::string> outputDir;      // --output-dir DIR
    std::optional<std::string> registry;       // --registry FILE
    std::optional<std::string> language;       // --language deu|eng|esp|fra|ita (lower case)
    std::optional<std::string> sourceVersion;  // --source-version VVV
    std::optional<std::string> targetVersion;  // --target-version VVV
    std::optional<std::string> decisions;      // --decisions FILE
    std::optional<std::string> report;         // --report FILE.html|FILE.csv
    bool defaults = false;                     // --defaults
    bool defaultsOnly = false;                 // --defaults-only
    bool json = false;                         // --json
    bool strict = false;                       // --strict: a target with problems is not saved
};

// Parses the arguments after the program name; on a usage error no options and the error.
ParsedOptions<CliOptions> ParseCliOptions(const std::vector<std::string>& args);

// The text of --help.
std::string HelpText();
// One line pointing at --help, for usage errors.
std::string UsageHint();

}  // namespace paramorph::cli
