/*
 * Adds the review commands to the View menu, a problem count to the status bar and a check that
 * the workflow runs before a save. The constructor wires it all; afterwards the window's
 * ViewRefreshed signal keeps the count current. The attention-only filter is held by both the
 * window and a checkable action, tied together by signals in both directions. The save check and
 * the F8 commands share GoToProblem, which walks the target set and lets the grid model reveal the
 * record it finds.
 */
#include "ui/review/ReviewCommands.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <optional>
#include <vector>

#include "app/AppContext.h"
#include "app/MessageTable.h"
#include "app/Review.h"
#include "app/Workflow.h"
#include "model/MessageNumbers.h"
#include "ui/LegendDialog.h"
#include "ui/MainStatusBar.h"
#include "ui/TargetGridModel.h"
#include "ui/frmParamorph.h"
#include "ui/review/NotCarriedOverDialog.h"
#include "ui/review/PreSaveCheck.h"

namespace paramorph {

namespace {

using M = MenuItem;

// Both parts are needed: a target set must exist and the workflow must be showing it. The menu
// entries and the count label use this same test.
bool TargetShown(const Workflow& workflow) {
    return workflow.ColKR4() != nullptr && workflow.TargetShown();
}

}  // namespace

// The window is the QObject parent and so deletes this object. The workflow pointer is kept
// separately because the destructor must reach it without going through the window.
ReviewCommands::ReviewCommands(frmParamorph& window)
    : QObject(&window), window_(window), workflow_(&window.workflow()) {
    setObjectName(QStringLiteral("ReviewCommands"));
    Workflow* const workflow = &window.workflow();
    QMenu* view = window.Menu(M::mnuView);
    auto target = [workflow] { return TargetShown(*workflow); };
    attentionOnly_ = window.AddCommand(
        view, {QStringLiteral("mnuAttentionOnly"), MsgAttentionOnly, {}, {}, target, true}, nullptr,
        true);
    // The entry has no handler of its own. Listening to toggled instead means that a click and a
    // setChecked() from code take the same path.
    connect(attentionOnly_, &QAction::toggled, this, &ReviewCommands::AttentionOnlyToggled);
    nextProblem_ = window.AddCommand(view, {QStringLiteral("mnuNextProblem"),
                                            MsgNextProblem,
                                            {QKeySequence(Qt::Key_F8)},
                                            [this] { GoToProblem(true); },
                                            target});
    previousProblem_ = window.AddCommand(view, {QStringLiteral("mnuPreviousProblem"),
                                                MsgPreviousProblem,
                                                {QKeySequence(Qt::SHIFT | Qt::Key_F8)},
                                                [this] { GoToProblem(false); },
                                                target});
    notCarriedOver_ = window.AddCommand(
        view, {QStringLiteral("mnuNotCarriedOver"),
               MsgNotCarriedOverMenu,
               {},
               [this, workflow] {
                   NotCarriedOverDialog dialog(
                       workflow->NotCarriedOverList(),
                       [workflow](int n) { return workflow->Context().GetText(n); }, &window_);
                   dialog.exec();
               },
               [workflow] { return workflow->ColKR3() != nullptr && TargetShown(*workflow); }});
    window.AddCommand(view,
                      {QStringLiteral("mnuLegend"),
                       MsgLegendMenu,
                       {},
                       [this] {
                           LegendDialog legend(&window_);
                           legend.exec();
                       },
                       {}},
                      nullptr, true);

    problems_ = new QLabel(&window);
    problems_->setObjectName(QStringLiteral("lblProblems"));
    window.statusBar()->addPermanentWidget(problems_);
    // The text is looked up at each call rather than stored, so it follows the message table in
    // use at that moment.
    window.TargetModel()->SetReasonTexts([workflow](ProblemReason reason) {
        return QString::fromStdString(workflow->Context().GetText(ReasonMessage(reason)));
    });
    connect(&window, &frmParamorph::ViewRefreshed, this, &ReviewCommands::Refresh);
    // The way back from the window to the action. It does not loop, because QAction emits toggled
    // only when its state really changes.
    connect(&window, &frmParamorph::AttentionOnlyChanged, attentionOnly_, &QAction::setChecked);
    // The callback captures this object, so it must be taken back before the object goes; the
    // destructor does that.
    workflow->SetSaveCheck([this] { return CheckBeforeSave(); });
    Refresh();
}

// The window is being destroyed when its children are: only the workflow, which outlives it,
// is touched here.
ReviewCommands::~ReviewCommands() { workflow_->SetSaveCheck(nullptr); }

// Finds the object by the name set in the constructor, among the window's direct children only;
// null when the window has none.
ReviewCommands* ReviewCommands::Of(const frmParamorph& window) {
    return window.findChild<ReviewCommands*>(QStringLiteral("ReviewCommands"),
                                             Qt::FindDirectChildrenOnly);
}

void ReviewCommands::Refresh() {
    const Workflow& workflow = window_.workflow();
    problems_->setVisible(TargetShown(workflow));
    problems_->setText(QString::fromStdString(
        ReplacePlaceholder(workflow.Context().GetText(MsgProblemCount), "|1",
                           std::to_string(window_.TargetModel()->ProblemCount()))));
}

void ReviewCommands::AttentionOnlyToggled(bool on) {
    // The filter has to be applied first, because the row count tested next is that of the
    // filtered grid. With no rows left, the status bar explains the empty table.
    window_.SetAttentionOnly(on);
    if (on && window_.TargetModel()->rowCount() == 0)
        window_.Status().ShowMessage(
            QString::fromStdString(window_.workflow().Context().GetText(MsgNoProblems)));
}

// The result tells the workflow whether the save may go on. Without problems it is true and
// nothing is asked; Review and Cancel both give false, and Review also moves the grid to the first
// problem.
bool ReviewCommands::CheckBeforeSave() {
    const Workflow& workflow = window_.workflow();
    const std::vector<Problem> problems = workflow.Problems();
    if (problems.empty()) return true;
    const PreSaveAnswer answer = AskBeforeSave(
        &window_, problems, [&workflow](int n) { return workflow.Context().GetText(n); });
    if (answer == PreSaveAnswer::SaveAnyway) return true;
    if (answer == PreSaveAnswer::Review) {
        TargetGridModel& model = *window_.TargetModel();
        // The toggled signal runs its slot before setChecked returns, so the model is already
        // filtered when its rows are counted on the next line.
        attentionOnly_->setChecked(true);
        if (model.rowCount() > 0) window_.SelectTargetRow(0);
        // The first row may be the head of an element with the problem.
        if (!model.ProblemOf(model.Record(0))) GoToProblem(true);
        window_.TDBGridKR4()->setFocus();
    }
    return false;
}

// Goes to the nearest problem after or before the current row and wraps round at the ends. With
// problems at positions 2, 5 and 9, forward from 5 gives 9 and from 9 gives 2; backward from 2
// gives 9. Without a target set, rows or problems it does nothing.
void ReviewCommands::GoToProblem(bool forward) {
    const TargetGridModel& model = *window_.TargetModel();
    const ColKR4Set* set = window_.workflow().ColKR4();
    if (!set || model.rowCount() == 0 || model.ProblemCount() == 0) return;
    // In set order, so that problems of folded elements are found too.
    const CParameterKR4* current = model.Record(window_.TDBGridKR4()->currentIndex().row());
    // Stays empty when the current record is not found in the set; forward then takes the first
    // problem and backward the last.
    std::optional<std::size_t> position;
    std::vector<std::pair<std::size_t, const CParameterKR4*>> problems;
    std::size_t i = 0;
    for (const CParameterKR4& record : *set) {
        // Records are matched by address, so the model has to hand out pointers into this same
        // set, not copies.
        if (&record == current) position = i;
        if (model.ProblemOf(&record)) problems.emplace_back(i, &record);
        ++i;
    }
    if (problems.empty()) return;
    // The wrap-around result, kept unless a loop below finds a problem further on in the wanted
    // direction.
    const CParameterKR4* target = forward ? problems.front().second : problems.back().second;
    if (forward) {
        for (const auto& [at, record] : problems)
            if (!position || at > *position) {
                target = record;
                break;
            }
    } else {
        // The list is in ascending order, so walking it from the end meets the nearest earlier
        // problem first. The strict comparison skips the current record, which may be a problem
        // itself.
        for (auto it = problems.rbegin(); it != problems.rend(); ++it)
            if (!position || it->first < *position) {
                target = it->second;
                break;
            }
    }
    // The row is taken from Reveal, as the target may have been in a folded element until now; a
    // negative result leaves the selection alone.
    const int row = window_.TargetModel()->Reveal(target);
    if (row >= 0) window_.SelectTargetRow(row);
}

}  // namespace paramorph
