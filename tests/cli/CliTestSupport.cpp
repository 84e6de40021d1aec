#include "CliTestSupport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "support/TempDir.h"

namespace paramorph {

namespace {

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

}  // namespace

RunResult RunCliIn(const std::filesystem::path& folder, const std::vector<std::string>& args,
                   std::map<std::string, std::string> environment) {
    environment.try_emplace("SOURCE_DATE_EPOCH", "1767323045");  // 2026-01-02 03:04:05 UTC
    std::string command = "cd " + Quote(folder.string()) +
                          " && env -u PARAMORPH_REGISTRY LC_ALL=C TZ=UTC XDG_CONFIG_HOME=" +
                          Quote((folder / "config").string()) + " HOME=" + Quote(folder.string());
    for (const auto& [name, value] : environment) command += " " + name + "=" + Quote(value);
    command += " " + Quote(PARAMORPH_CLI);
    for (const std::string& arg : args) command += " " + Quote(arg);
    command +=
        " >" + Quote((folder / ".stdout").string()) + " 2>" + Quote((folder / ".stderr").string());
    const int raw = std::system(command.c_str());
    RunResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = testsupport::ReadBytes(folder / ".stdout");
    result.err = testsupport::ReadBytes(folder / ".stderr");
    return result;
}

void ExpectBytes(const std::string& actual, const std::string& expectedName) {
    const std::filesystem::path expected =
        std::filesystem::path(PARAMORPH_CLI_EXPECTED_DIR) / expectedName;
    if (const char* update = std::getenv("PARAMORPH_UPDATE_EXPECTED");
        update != nullptr && *update == '1') {
        testsupport::WriteBytes(expected, actual);
    }
    ASSERT_TRUE(std::filesystem::exists(expected)) << expected;
    EXPECT_EQ(actual, testsupport::ReadBytes(expected)) << "differs from " << expected;
}

}  // namespace paramorph
