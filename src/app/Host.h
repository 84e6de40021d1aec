#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/MessageSink.h"

namespace paramorph {

class AppContext;

// Which version dialog is asked for.
enum class VersionKind {
    Source,  // frmInputKR3Version, prompt message 300
    Target   // frmInputKR4Version, prompt message 320 (both target lines)
};

// The answer to the question before unsaved changes would be lost.
enum class UnsavedAnswer {
    Save,     // save them first (the action goes on only when the save succeeds)
    Discard,  // go on without saving
    Cancel    // keep them: the action does not happen
};

// What changed in the workflow, so that a window can redraw what it shows. The state
// itself is read back from the Workflow (menu state, sets, flags).
enum class WorkflowEvent {
    MenuChanged,        // enabled / visible / checked states or captions
    SourceGridFilled,   // the source set was (re)built and must be shown
    TargetGridFilled,   // the target set was (re)built or its values changed
    TargetGridCleared,  // the target set was released
    LayoutChanged       // grid visibility (target only view, start picture)
};

// Everything the program needs from the outside world: message boxes, file dialogs,
// version and language choice, the shell and the busy pointer. The desktop program, the
// command line and the tests each provide one. Lower layers report through the
// MessageSink part.
class Host : public MessageSink {
public:
    // The program context whose language resolves numbered messages; without one,
    // messages are shown in German.
    void AttachContext(const AppContext* context) { context_ = context; }
    const AppContext* Context() const { return context_; }

    // Message n of the current interface language with "|1" replaced by `value`, in the
    // standard box (ShowMessageBox). A number without text shows "error".
    void ShowMessage(int number, std::string_view value = {}) override;
    // Message n followed by `detail` on further lines, in one standard box.
    virtual void ShowMessageWithDetail(int number, std::string_view detail);
    // A fixed text (not from the message table) in the standard box.
    void ShowText(std::string_view text) override;

    // The text ShowMessage shows for message n.
    std::string MessageText(int number, std::string_view value = {}) const;

    // Message n of the current interface language with "|1", "|2", ... replaced.
    std::string FormatMessage(int number, std::span<const std::string_view> values) const override;

    // --- provided by the platform -------------------------------------------------------

    // Modal box: warning icon, one OK button, title "Paramorph".
    virtual void ShowMessageBox(std::string_view text) = 0;
    // Modal box with OK and Cancel (warning icon); true for OK. Used where asking again
    // makes sense (a drive that is not ready).
    virtual bool AskRetry(std::string_view text) = 0;
    // Modal box with the error icon and OK.
    virtual void ShowError(std::string_view text) = 0;

    // Open dialog for an existing file. `filter` in the form "KR3 (*.dnl)|*.dnl|*.*|*.*"
    // (first entry selected). Returns the chosen path, or "" when cancelled.
    virtual std::string GetOpenFileName(std::string_view filter) = 0;
    // Says why a name chosen in the save dialog cannot be taken (and returns true), or
    // returns false for a name that can.
    using SaveNameRefused = std::function<bool(const std::string& path)>;
    // Save dialog starting with `initialName`. A name `refused` turns down (when given) is
    // not taken: the dialog asks again, starting with that name, before it asks whether an
    // existing file is to be replaced. Returns the chosen path, or "" when cancelled.
    virtual std::string GetSaveFileName(std::string_view filter, std::string_view initialName,
                                        const SaveNameRefused& refused) = 0;

    // Version dialog: `candidates` are version texts ("010", "012", "100") in ascending
    // order, at least two; `preselected` is one of them (the highest). Returns one of the
    // candidates (any other text is taken as `preselected`), or "" when the user cancelled:
    // then the Open or Convert that asked does not happen.
    virtual std::string ChooseVersion(VersionKind kind, const std::vector<std::string>& candidates,
                                      std::string_view preselected) = 0;

    // The question before a target set with unsaved changes is replaced or released:
    // message 1000 with the buttons 1001 Save, 1002 Discard and 1003 Cancel.
    virtual UnsavedAnswer AskUnsavedChanges() = 0;

    // Language dialog (positions 0 Deutsch ... 4 Italiano, see Languages()); `current` is
    // the preselected position. The chosen position, or nullopt for Cancel.
    virtual std::optional<int> ChooseLanguage(int current) = 0;

    // Opens a document with the program associated with its type; does not wait. False when
    // no program took it (none is set up for the type); reports nothing itself.
    virtual bool OpenWithShell(const std::string& path) = 0;
    // Shows the conversion log: by default the program registered for its type opens it.
    virtual void OpenLog(const std::string& path) { OpenWithShell(path); }

    // Hourglass pointer on / off. Calls nest: the pointer is normal again after as many
    // EndBusy as BeginBusy.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;

    // The workflow changed something visible. Default: nothing.
    virtual void Notify(WorkflowEvent event);

private:
    const AppContext* context_ = nullptr;
};

// Hourglass for the lifetime of a scope, also when the step stops early.
class BusyScope {
public:
    explicit BusyScope(Host& host) : host_(host) { host_.BeginBusy(); }
    ~BusyScope() { host_.EndBusy(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    Host& host_;
};

}  // namespace paramorph
