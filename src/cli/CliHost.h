#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/BatchConversion.h"
#include "app/Host.h"

namespace paramorph::cli {

// The Host of the command line: every message box becomes one line on standard error,
// after the source file it concerns; nothing is asked (the command line settles file
// names and versions before the workflow runs: version dialogs take the preselection,
// retries are cancelled). It keeps the messages of each source of a batch for its result.
class CliHost : public Host, public BatchMessages {
public:
    explicit CliHost(std::ostream& err) : err_(err) {}

    // The source the following messages concern ("" for none).
    void SetCurrentSource(std::string source) override { source_ = std::move(source); }
    // The messages shown since the last call (text only).
    std::vector<std::string> TakeMessages() override;

    void ShowMessageBox(std::string_view text) override;
    // A report of several lines: one line each on standard error.
    void ShowLines(std::span<const std::string> lines) override;
    bool AskRetry(std::string_view text) override;
    void ShowError(std::string_view text) override;
    std::string GetOpenFileName(std::string_view filter) override;
    std::string GetSaveFileName(std::string_view filter, std::string_view initialName,
                                const SaveNameRefused& refused) override;
    std::string ChooseVersion(VersionKind kind, const std::vector<std::string>& candidates,
                              std::string_view preselected) override;
    std::optional<int> ChooseLanguage(int current) override;
    // Each source is saved or reported as not saved before the next one is opened: nothing
    // is kept for later, so the next source goes on.
    UnsavedAnswer AskUnsavedChanges() override { return UnsavedAnswer::Discard; }
    bool OpenWithShell(const std::string& path) override;
    void BeginBusy() override {}
    void EndBusy() override {}

private:
    void Line(std::string_view text);

    std::ostream& err_;
    std::string source_;
    std::vector<std::string> messages_;
};

}  // namespace paramorph::cli
