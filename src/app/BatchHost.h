#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/BatchConversion.h"
#include "app/Host.h"

namespace paramorph {

// The Host of a batch that nobody watches message by message (the command line, the plant
// window's conversion thread): every message box becomes one line kept for the result of the
// source it concerns; nothing is asked (file names and versions are settled before the
// workflow runs: version dialogs take the preselection, retries are cancelled).
class BatchHost : public Host, public BatchMessages {
public:
    // The source the following messages concern ("" for none).
    void SetCurrentSource(std::string source) override { source_ = std::move(source); }
    // The messages shown since the last call (text only).
    std::vector<std::string> TakeMessages() override;

    void ShowMessageBox(std::string_view text) override { Line(text); }
    // A report of several lines: one line each.
    void ShowLines(std::span<const std::string> lines) override;
    bool AskRetry(std::string_view text) override;
    void ShowError(std::string_view text) override { Line(text); }
    std::string GetOpenFileName(std::string_view) override { return {}; }
    std::string GetSaveFileName(std::string_view, std::string_view,
                                const SaveNameRefused&) override {
        return {};
    }
    std::string ChooseVersion(VersionKind, const std::vector<std::string>&,
                              std::string_view preselected) override {
        return std::string(preselected);
    }
    std::optional<int> ChooseLanguage(int) override { return std::nullopt; }
    // Each source is saved or reported as not saved before the next one is opened: nothing
    // is kept for later, so the next source goes on.
    UnsavedAnswer AskUnsavedChanges() override { return UnsavedAnswer::Discard; }
    bool OpenWithShell(const std::string&) override { return false; }
    void BeginBusy() override {}
    void EndBusy() override {}

protected:
    // A message was kept, as one line, while `source` was current; for hosts that also show
    // it. Default: nothing.
    virtual void Shown(const std::string& /*source*/, const std::string& /*line*/) {}

private:
    void Line(std::string_view text);

    std::string source_;
    std::vector<std::string> messages_;
};

}  // namespace paramorph
