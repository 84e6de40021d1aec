#pragma once

// Running the built paramorph-cli from the tests and comparing its files with expected/.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace paramorph {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs paramorph-cli with `args` in `folder`, with the C locale, UTC, the clock pinned to
// 2026-01-02 03:04:05 (SOURCE_DATE_EPOCH) and the configuration folder inside `folder`;
// PARAMORPH_REGISTRY is unset unless `environment` sets it. Output and messages are caught
// in files of `folder` (.stdout, .stderr).
RunResult RunCliIn(const std::filesystem::path& folder, const std::vector<std::string>& args,
                   std::map<std::string, std::string> environment = {});

// On Windows: every "\\" becomes "/", so that texts naming paths compare with expectations
// written for "/"; in a JSON text (one that starts with "{" or "[") only the escaped separator
// "\\\\" does, as a lone backslash there starts an escape such as "\t". Elsewhere the text as
// it is.
std::string PortableSeparators(std::string text);

// On Windows: the paths of a log's "Source = " and "Target = " lines with "/". Elsewhere the
// log as it is.
std::string PortableLog(std::string log);

// `actual` equals expected/<expectedName> byte for byte. With PARAMORPH_UPDATE_EXPECTED=1
// the expected file is written from `actual` first (review before committing).
void ExpectBytes(const std::string& actual, const std::string& expectedName);

}  // namespace paramorph
