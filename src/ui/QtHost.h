#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QMessageBox;

#include "app/Host.h"
#include "ui/HostEvents.h"

namespace paramorph {

// The desktop program's Host: Qt message boxes, the platform's file dialogs, the version
// and language dialogs, the shell and the busy pointer.
class QtHost : public Host, public HostEvents {
public:
    QtHost() = default;

    // The window that owns the dialogs (nullptr before the main window exists).
    void SetOwner(QWidget* owner) { owner_ = owner; }

    void ShowMessageBox(std::string_view text) override;
    bool AskRetry(std::string_view text) override;
    void ShowError(std::string_view text) override;
    std::string GetOpenFileName(std::string_view filter) override;
    std::string GetSaveFileName(std::string_view filter, std::string_view initialName,
                                const SaveNameRefused& refused) override;
    // Asks whether the existing `file` is to be replaced; true for Yes.
    bool ConfirmReplace(const QString& file);
    std::string ChooseVersion(VersionKind kind, const std::vector<std::string>& candidates,
                              std::string_view preselected) override;
    std::optional<int> ChooseLanguage(int current) override;
    UnsavedAnswer AskUnsavedChanges() override;
    bool OpenWithShell(const std::string& path) override;
    // The log opens in the program registered for it; where there is none, in a read-only
    // text window of this program.
    void OpenLog(const std::string& path) override;
    // Always the text window (tests, desktops whose launcher fails silently).
    void SetLogWindowOnly(bool on) { forceLogWindow_ = on; }
    void BeginBusy() override;
    void EndBusy() override;
    void Notify(WorkflowEvent event) override;

    // A filter in the form "Description|pattern|Description|pattern" as a Qt name filter
    // list ("Description (pattern);;..."); the pattern "*.*" (every file) becomes "*".
    static QString QtFilter(std::string_view filter);

    // Sets up the unsaved-changes question in `box`: message 1000 of `host`'s language,
    // the buttons Save (the default), Discard and Cancel (Escape).
    static void SetUpUnsavedChangesBox(QMessageBox& box, const Host& host);
    // The answer of a box set up that way after exec().
    static UnsavedAnswer UnsavedAnswerOf(const QMessageBox& box);

private:
    QPointer<QWidget> owner_;
    bool forceLogWindow_ = false;
};

}  // namespace paramorph
