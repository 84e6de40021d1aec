/*
 * Adds a menu command that collects the decisions of the shown target, asks for a file and writes
 * them there. SaveDecisions stops early when there is nothing to save or no path comes back. The
 * outcome, good or bad, ends in one message box.
 */
#include "ui/decisions/DecisionCommands.h"

#include <QAction>
#include <QDateTime>
#include <array>
#include <string>
#include <string_view>

#include "app/AppContext.h"
#include "app/Decisions.h"
#include "app/Workflow.h"
#include "model/MessageNumbers.h"
#include "model/Utf8Path.h"
#include "ui/frmParamorph.h"

namespace paramorph {

namespace {

constexpr std::string_view kDecisionsFilter = "JSON (*.json)|*.json|*.*|*.*";

// NAME_decisions.json beside the target NAME.dnl (the one saved, else the one proposed).
std::string ProposedDecisionsFile(const Workflow& workflow) {
    const std::string target =
        workflow.TargetFile().empty() ? workflow.ProposedTargetFile() : workflow.TargetFile();
    if (target.empty()) return "decisions.json";
    const auto path = PathFromUtf8(target);
    auto name = path.stem();
    // For a target drives/pump.dnl the stem is pump, and the proposal becomes
    // drives/pump_decisions.json.
    name += "_decisions.json";
    return PathText(path.parent_path() / name);
}

}  // namespace

DecisionCommands::DecisionCommands(frmParamorph& window) : QObject(&window), window_(window) {
    setObjectName(QStringLiteral("DecisionCommands"));
    // The enabling test copies this pointer, since it is called after the constructor has
    // returned; a reference to the local variable would dangle.
    Workflow* const workflow = &window.workflow();
    saveDecisions_ = window.AddCommand(
        window.Menu(MenuItem::mnuFile),
        {QStringLiteral("mnuSaveDecisions"),
         MsgSaveDecisionsMenu,
         {},
         [this] { SaveDecisions(); },
         [workflow] { return workflow->ColKR4() != nullptr && workflow->TargetShown(); }},
        window.Action(MenuItem::mnuLine1));
}

void DecisionCommands::SaveDecisions() {
    Workflow& workflow = window_.workflow();
    Host& host = workflow.Context().host();
    DecisionList list = DecisionsOfTarget(workflow);
    if (list.decisions.empty()) {
        host.ShowMessage(MsgNoDecisions);
        return;
    }
    const std::string path =
        host.GetSaveFileName(kDecisionsFilter, ProposedDecisionsFile(workflow), nullptr);
    if (path.empty()) return;
    // Stamped after the dialog, so the time is that of writing and not of opening the dialog.
    list.date = QDateTime::currentDateTime().toString(Qt::ISODate).toStdString();
    const std::string error = WriteDecisionsFile(path, list);
    // The array below holds views, so the number needs a named string that lives until the message
    // is formatted.
    const std::string count = std::to_string(list.decisions.size());
    // An empty error text means success. The first value is then the path, otherwise the error
    // text; the second is the count in both cases.
    const std::array<std::string_view, 2> values{error.empty() ? std::string_view(path) : error,
                                                 count};
    host.ShowMessageBox(
        host.FormatMessage(error.empty() ? MsgDecisionsSaved : MsgDecisionsNotSaved, values));
}

}  // namespace paramorph
