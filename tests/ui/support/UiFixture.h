#pragma once

// Support of the window tests: a commissioning tool installation in a temporary folder, a
// scripted Host whose notifications reach the window, a desktop session over both, and
// helpers for modal dialogs.

#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/Registry.h"
#include "app/ScriptedHost.h"
#include "files/Clock.h"
#include "model/Locale.h"
#include "support/TempDir.h"
#include "ui/DesktopSession.h"
#include "ui/HostEvents.h"

namespace paramorph::uitest {

// Records like ScriptedHost and passes the workflow's notifications on to the window.
class UiScriptedHost : public ScriptedHost, public HostEvents {
public:
    void Notify(WorkflowEvent event) override {
        ScriptedHost::Notify(event);
        Forward(event);
    }
};

// Description of the generation-3 standard drive (prefix krst_): P1 control mode, P2 rated
// current (float, 2 decimals), P3 ramp-up time, P9 display, P51 input function, P112 drive
// type (read-only) and P700 with three indices. Names differ per language.
std::string SourceDescriptionText(std::string_view version);

// Description of the generation-4 standard drive (prefix kr4s_): P5 enumeration (a rule
// target), P9 read-only firmware number, P701, P1120, P1121, P1135 (rule targets, floats
// with limits 0 to 650), P1200 (no rule: stays unconverted), P2000 with three indices, P722
// a binector and connector output, P840 binector input, P1070 connector input, P730 bit
// field, P10 read-only enumeration.
std::string TargetDescriptionText(std::string_view version);

// One DNL parameter line: number, index, value right-aligned in columns 13 to 28.
std::string DnlLine(int number, int index, std::string_view value);
// A source file with a seven-line header (device version 10.4) and values for P1, P2, P3,
// P9, P51, P112 and P700.0 to P700.2, lines ended by CR LF.
std::string SourceDnl();

// A Tessaro (or no) installation with one source version (104) and one target version
// (012), the language of the tool as given.
class Installation {
public:
    enum class Tool { Tessaro, None };
    explicit Installation(Tool tool = Tool::Tessaro, std::string_view language = "english");

    // A fresh registry over the installation (each session owns one).
    std::unique_ptr<Registry> OpenRegistry() const;
    const std::filesystem::path& Root() const { return dir_.Path(); }
    std::filesystem::path RegistryFile() const { return dir_ / "registry.reg"; }
    // Writes a file below the root; returns its path.
    std::filesystem::path Write(std::string_view relative, std::string_view bytes) const;
    // The source file of SourceDnl(), written once.
    std::filesystem::path SourceFile() const { return dir_ / "work/pump.dnl"; }

private:
    testsupport::TempDir dir_;
};

// A desktop session over an installation with a scripted host, a pinned locale ("." as the
// decimal separator) and a pinned clock.
class Session {
public:
    explicit Session(const Installation& installation);
    // Over any registry (the sample installation, for instance).
    explicit Session(std::unique_ptr<Registry> registry);
    ~Session();

    UiScriptedHost host;
    FixedLocale locale{'.'};
    FixedClock clock{2025, 3, 14, 9, 30, 15};
    std::unique_ptr<DesktopSession> desktop;
};

// Binds the dialogs' captions to the message table of a language (for dialogs tested
// without a main window).
void BindTexts(int languageId);

// Runs `action` on the next modal dialog as soon as it is shown (the caller then opens it
// with exec()). The action gets the dialog; it must close it.
void OnNextModal(std::function<void(QWidget*)> action);
// The modal dialog shown now, nullptr when none (after processing pending events).
QWidget* WaitForModal(int timeoutMs = 5000);

}  // namespace paramorph::uitest
