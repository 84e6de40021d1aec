/*
 * Starts the built command-line program as a child process, catches its output and compares texts
 * with expected files. RunCliIn exists twice, chosen by _WIN32: one version builds an environment
 * block and a command line for CreateProcessW, the other composes a shell command for std::system.
 * Both write .stdout and .stderr into the working folder and read them back after the child has
 * ended, so a second run in the same folder replaces the first run's files. Separators in the
 * caught output are made portable here on Windows; a log file is passed through PortableLog by the
 * caller.
 */
#include "CliTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TempDir.h"

#ifdef _WIN32
#include <cwctype>

#include "model/WindowsHeaders.h"
#else
#include <sys/wait.h>
#endif

namespace paramorph {

#ifdef _WIN32

namespace {

// The char8_t string makes path read the bytes as UTF-8; a plain char string would be read in the
// system's code page.
std::wstring Wide(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end())).wstring();
}

// One argument quoted for CommandLineToArgvW.
std::wstring QuoteArgument(const std::wstring& arg) {
    std::wstring quoted = L"\"";
    // Backslashes are held back until the next character is known, since they are literal unless a
    // quote follows them.
    std::size_t backslashes = 0;
    for (wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // One backslash before a quote becomes 1 * 2 + 1 = 3: two stand for the backslash, the
        // third escapes the quote. Before any other character the held count is written unchanged.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // The closing quote follows, so trailing backslashes are doubled; otherwise an argument ending
    // in one would escape that quote and run into the next argument.
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

// Windows ignores case in variable names, so upper-case keys let "Path" and "PATH" meet in one map
// entry.
std::wstring Upper(std::wstring text) {
    for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

HANDLE OutputFile(const std::filesystem::path& file) {
    // TRUE makes the handle inheritable, which the child needs to write to it.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

RunResult RunCliIn(const std::filesystem::path& folder, const std::vector<std::string>& args,
                   std::map<std::string, std::string> environment) {
    // try_emplace keeps a time the test has passed in itself.
    environment.try_emplace("SOURCE_DATE_EPOCH", "1767323045");  // 2026-01-02 03:04:05 UTC
    environment["LC_ALL"] = "C";
    environment["TZ"] = "UTC";
    environment["XDG_CONFIG_HOME"] = testsupport::Utf8(folder / "config");
    environment["HOME"] = testsupport::Utf8(folder);

    // The environment of this process without PARAMORPH_REGISTRY, then the test's values.
    std::map<std::wstring, std::wstring> variables;  // upper-case name -> NAME=value
    if (wchar_t* block = GetEnvironmentStringsW(); block != nullptr) {
        for (const wchar_t* entry = block; *entry != L'\0'; entry += wcslen(entry) + 1) {
            std::wstring text(entry);
            // The search starts at 1 because Windows keeps entries such as "=C:=C:\dir", whose
            // name itself begins with "=".
            const std::size_t equals = text.find(L'=', 1);
            if (equals == std::wstring::npos) continue;
            const std::wstring name = Upper(text.substr(0, equals));
            if (name != L"PARAMORPH_REGISTRY") variables[name] = text;
        }
        FreeEnvironmentStringsW(block);
    }
    // Written after the inherited variables, so the test's values replace them, and a
    // PARAMORPH_REGISTRY given by the test gets in here.
    for (const auto& [name, value] : environment)
        variables[Upper(Wide(name))] = Wide(name) + L"=" + Wide(value);
    std::wstring block;
    for (const auto& [name, entry] : variables) block += entry + L'\0';
    // Every entry already ends with a null character; this further one ends the block.
    block += L'\0';

    std::wstring commandLine = QuoteArgument(std::filesystem::path(PARAMORPH_CLI).wstring());
    for (const std::string& arg : args) commandLine += L" " + QuoteArgument(Wide(arg));

    RunResult result;
    HANDLE out = OutputFile(folder / ".stdout");
    HANDLE err = OutputFile(folder / ".stderr");
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const std::wstring workingFolder = folder.wstring();
    // Without both files, or when the process cannot be created, the status stays at its initial
    // -1.
    if (out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
        CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE,
                       CREATE_UNICODE_ENVIRONMENT, block.data(), workingFolder.c_str(), &startup,
                       &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = 0;
        if (GetExitCodeProcess(process.hProcess, &code)) result.status = static_cast<int>(code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    // Closed before the files are read: opening a file without sharing write access fails while a
    // write handle is open.
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    if (err != INVALID_HANDLE_VALUE) CloseHandle(err);
    // Paths come with the system's separator; the expectations are written with "/".
    result.out = PortableSeparators(testsupport::ReadBytes(folder / ".stdout"));
    result.err = PortableSeparators(testsupport::ReadBytes(folder / ".stderr"));
    return result;
}

#else

namespace {

// Inside single quotes the shell takes everything literally except the quote itself, which has to
// close, escape and reopen: it's becomes 'it'\''s'.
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
    // These follow the fixed assignments, and env lets the later of two assignments to a name win.
    // Names go in unquoted and must be plain identifiers.
    for (const auto& [name, value] : environment) command += " " + name + "=" + Quote(value);
    command += " " + Quote(PARAMORPH_CLI);
    for (const std::string& arg : args) command += " " + Quote(arg);
    // The shell opens these files after the cd, so a relative `folder` would be resolved against
    // itself; callers pass an absolute path.
    command +=
        " >" + Quote((folder / ".stdout").string()) + " 2>" + Quote((folder / ".stderr").string());
    const int raw = std::system(command.c_str());
    RunResult result;
    // std::system returns a wait status, from which the exit code has to be extracted; -1 stands
    // for a shell that did not exit normally.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = testsupport::ReadBytes(folder / ".stdout");
    result.err = testsupport::ReadBytes(folder / ".stderr");
    return result;
}

#endif

std::string PortableSeparators(std::string text) {
#ifdef _WIN32
    // A JSON text escapes the separator; a lone backslash there starts another escape.
    const bool json = !text.empty() && (text.front() == '{' || text.front() == '[');
    // Pairs go first, so in a plain text two backslashes become one "/" and not two.
    for (std::size_t at = text.find("\\\\"); at != std::string::npos; at = text.find("\\\\", at))
        text.replace(at, 2, "/");
    for (char& c : text) {
        if (c == '\\' && !json) c = '/';
    }
#endif
    return text;
}

std::string PortableLog(std::string log) {
#ifdef _WIN32
    // The leading line feed ties the match to the start of a line, so the same words inside a line
    // are left alone.
    for (std::string_view head : {"\nSource = ", "\nTarget = "}) {
        for (std::size_t at = log.find(head); at != std::string::npos;
             at = log.find(head, at + 1)) {
            for (std::size_t i = at + head.size(); i < log.size() && log[i] != '\r'; ++i) {
                if (log[i] == '\\') log[i] = '/';
            }
        }
    }
#endif
    return log;
}

void ExpectBytes(const std::string& actual, const std::string& expectedName) {
    const std::filesystem::path expected =
        std::filesystem::path(PARAMORPH_CLI_EXPECTED_DIR) / expectedName;
    // Only a value starting with "1" rewrites the expected file, and the comparison below then
    // reads back what was just written.
    if (const char* update = std::getenv("PARAMORPH_UPDATE_EXPECTED");
        update != nullptr && *update == '1') {
        testsupport::WriteBytes(expected, actual);
    }
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(std::filesystem::exists(expected)) << expected;
    EXPECT_EQ(actual, testsupport::ReadBytes(expected)) << "differs from " << expected;
}

}  // namespace paramorph
