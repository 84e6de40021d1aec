#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace paramorph::cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;  // a source was refused or could not be saved
inline constexpr int kExitUsage = 2;

// How the caller goes on after RunCli.
enum class AfterRun {
    Continue,  // in-process use (tests, benchmarks): everything is released
    Exit,      // the process ends right after: the description sets and converted records are
               // left to the operating system instead of being freed one by one
};

// Runs paramorph-cli with the arguments after the program name; output and messages go to
// `out` and `err`. Returns the exit status.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           AfterRun after = AfterRun::Continue);

}  // namespace paramorph::cli
