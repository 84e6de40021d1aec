#pragma once

#include <QObject>

class QAction;
class QLabel;

namespace paramorph {

class Workflow;
class frmParamorph;

// The review of a conversion in the main window: View > Needs Attention Only, Next and
// Previous Problem (F8, Shift+F8), Source Values Not Carried Over, the colour legend, the
// count of problems in the status bar, and the check before a save, which lists the problems
// and may send the engineer back to review them.
class ReviewCommands : public QObject {
    Q_OBJECT
public:
    // Adds its commands to the window's View menu; lives as long as the window.
    explicit ReviewCommands(frmParamorph& window);
    ~ReviewCommands() override;

    // The review of `window`; null where it has none.
    static ReviewCommands* Of(const frmParamorph& window);

    QAction* AttentionOnlyAction() const { return attentionOnly_; }
    QAction* NextProblemAction() const { return nextProblem_; }
    QAction* PreviousProblemAction() const { return previousProblem_; }
    QAction* NotCarriedOverAction() const { return notCarriedOver_; }
    QLabel* ProblemCountLabel() const { return problems_; }

    // Save with problems: shows them; true when the save should go on. Review there shows
    // only the values that need attention, the first of them selected.
    bool CheckBeforeSave();
    // Selects the problem after (before) the current row in set order, wrapping round,
    // unfolding its element where needed.
    void GoToProblem(bool forward);

private:
    void Refresh();
    void AttentionOnlyToggled(bool on);

    frmParamorph& window_;
    Workflow* workflow_;
    QAction* attentionOnly_ = nullptr;
    QAction* nextProblem_ = nullptr;
    QAction* previousProblem_ = nullptr;
    QAction* notCarriedOver_ = nullptr;
    QLabel* problems_ = nullptr;
};

}  // namespace paramorph
