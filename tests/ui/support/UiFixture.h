#pragma once

// Support of the window tests: a commissioning tool installation in a temporary folder, a
// scripted Host whose notifications reach the window, a desktop session over both, and
// helpers for modal dialogs.

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/Registry.h"
#include "files/Clock.h"
#include "model/Locale.h"
#include "support/FixedLocale.h"
#include "support/ScriptedHost.h"
#include "support/StandardInstallation.h"
#include "support/TempDir.h"
#include "ui/DesktopSession.h"
#include "ui/HostEvents.h"
#include "ui/frmSelectLanguage.h"

class QTreeWidget;

namespace paramorph {
class CParameterKR4;
class frmParamorph;
}  // namespace paramorph

namespace paramorph::uitest {

// Records like ScriptedHost and passes the workflow's notifications on to the window. The
// language question shows the real language dialog when no answer is queued, so that tests
// can drive it.
class UiScriptedHost : public ScriptedHost, public HostEvents {
public:
    std::optional<int> ChooseLanguage(int current) override {
        if (!languageAnswers.empty()) return ScriptedHost::ChooseLanguage(current);
        languageQuestions.push_back(current);
        return ChooseLanguageWithDialog(nullptr, current);
    }
    void Notify(WorkflowEvent event) override {
        ScriptedHost::Notify(event);
        Forward(event);
    }
};

// The descriptions (with P700 and the editors' parameters P10, P722, P730, P840, P1070) and
// DNL lines of tests/support/StandardInstallation.h.
using testsupport::DnlLine;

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
// When the workflow's target set has problems, the check before saving will be shown:
// answers it with the button named `button` ("cmdSaveAnyway", "cmdReview", "cmdCancel").
void AnswerSaveCheck(const Workflow& workflow, const char* button = "cmdSaveAnyway");
// The modal dialog shown now, nullptr when none (after processing pending events).
QWidget* WaitForModal(int timeoutMs = 5000);

// The lists of the selectors: the texts of a column, the highlighted rows by position, the
// row whose first cell reads `firstCell` (-1 when none), and a click or double click on a row
// as the user gives it.
QStringList ColumnTexts(const QTreeWidget* list, int column);
QList<int> SelectedRows(const QTreeWidget* list);
int RowWithText(const QTreeWidget* list, const QString& firstCell);
void ClickRow(QTreeWidget* list, int row);
void DoubleClickRow(QTreeWidget* list, int row);

// Opens the editor of `record` from the value cell of the window's target grid, runs
// `inDialog` on it and closes it if the action left it open. Fails the test when the record
// has no row or no editor opened.
void OpenTargetEditor(frmParamorph& window, CParameterKR4* record,
                      std::function<void(QWidget*)> inDialog);
// The text of the record's value cell in the target grid.
QString TargetValueCell(frmParamorph& window, const CParameterKR4* record);

}  // namespace paramorph::uitest
