#include "cli/CliHost.h"

#include "cli/Json.h"

namespace paramorph::cli {

void CliHost::Line(std::string_view text) {
    // One message, one line.
    std::string line(text);
    for (char& c : line) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    messages_.push_back(line);
    // Texts that name the file themselves ("conveyor.dnl, line 10: ...") get no second name.
    // Control characters (in a file name, say) are shown escaped, never sent to the terminal.
    if (!source_.empty() && !line.starts_with(source_)) err_ << TerminalText(source_) << ": ";
    err_ << TerminalText(line) << '\n';
    err_.flush();
}

std::vector<std::string> CliHost::TakeMessages() {
    std::vector<std::string> taken;
    taken.swap(messages_);
    return taken;
}

void CliHost::ShowMessageBox(std::string_view text) { Line(text); }

void CliHost::ShowLines(std::span<const std::string> lines) {
    for (const std::string& line : lines) Line(line);
}

bool CliHost::AskRetry(std::string_view text) {
    Line(text);
    return false;
}

void CliHost::ShowError(std::string_view text) { Line(text); }

std::string CliHost::GetOpenFileName(std::string_view) { return {}; }

std::string CliHost::GetSaveFileName(std::string_view, std::string_view, const SaveNameRefused&) {
    return {};
}

std::string CliHost::ChooseVersion(VersionKind, const std::vector<std::string>&,
                                   std::string_view preselected) {
    return std::string(preselected);
}

std::optional<int> CliHost::ChooseLanguage(int) { return std::nullopt; }

bool CliHost::OpenWithShell(const std::string&) { return false; }

}  // namespace paramorph::cli
