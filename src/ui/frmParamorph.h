#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/Host.h"
#include "app/MenuState.h"
#include "app/Workflow.h"
#include "model/CParameterKR4.h"
#include "ui/GridLayoutRules.h"
#include "ui/ValueReceiver.h"

class QAction;
class QCloseEvent;
class QLabel;
class QMenu;
class QModelIndex;
class QTableView;

namespace paramorph {

class AppContext;
class CParameterKR4;
class ElidedLabel;
class Picture;
class SourceGridModel;
class TargetGridModel;
class Workflow;

// The main window: the menu of the conversion workflow, the start picture and the two
// parameter grids (source TDBGridKR3 on the left, target TDBGridKR4 on the right). The
// workflow decides what the menu offers and which sets exist; the window renders its state
// whenever the workflow reports a change (OnWorkflowEvent) and opens the value editors from
// the target grid. Besides the workflow's menus it has an Edit menu with Undo and Redo of
// target value changes (editors and Accept defaults), whose history the workflow's document
// keeps; the title shows the file name and the document's modified marker.
class frmParamorph : public QMainWindow, public ValueReceiver {
    Q_OBJECT
public:
    // The workflow (and its context and host) must outlive the window. The host's
    // notifications are to be passed on to OnWorkflowEvent.
    explicit frmParamorph(Workflow& workflow, QWidget* parent = nullptr);
    ~frmParamorph() override;

    // Initialisation of the window: places the start picture, then runs the workflow's
    // initialisation. False when no commissioning tool was found (message 51 has been
    // shown): the window must not be shown and the program ends.
    bool Initialise();

    // The folder the readme files are read from (by default the program's own folder).
    void SetProgramFolder(const QString& folder) { programFolder_ = folder; }

    // Opens a source file as Open does after its file dialog (command line, dropped file).
    // Does nothing while Open cannot be chosen from the menu.
    void OpenSourceFile(const QString& path);

    // Redraws what the workflow changed.
    void OnWorkflowEvent(WorkflowEvent event);

    // An editor's accepted value (on its copy of the record): the document takes it as one
    // step of the history, and the value cell of the record's grid row is repainted.
    void PutValueToKR4x(CParameterKR4& objPar) override;

    Workflow& workflow() const { return workflow_; }
    QAction* Action(MenuItem item) const { return actions_[static_cast<std::size_t>(item)]; }
    // The Edit menu (after File); other commands may be added to it.
    QMenu* EditMenu() const { return mnuEdit_; }
    QAction* UndoAction() const { return actUndo_; }
    QAction* RedoAction() const { return actRedo_; }
    QTableView* TDBGridKR3() const { return gridKR3_; }
    QTableView* TDBGridKR4() const { return gridKR4_; }
    SourceGridModel* SourceModel() const { return sourceModel_; }
    TargetGridModel* TargetModel() const { return targetModel_; }
    Picture* Picture1() const { return picture_; }
    QLabel* SourceGridCaption() const { return captionKR3_; }
    QLabel* TargetGridCaption() const { return captionKR4_; }
    const MainLayout& CurrentLayout() const { return layout_; }

    // --- review ----------------------------------------------------------------------------
    QAction* FindAction() const { return mnuFind_; }
    QAction* FindNextAction() const { return mnuFindNext_; }
    QAction* FindPreviousAction() const { return mnuFindPrevious_; }
    QAction* AttentionOnlyAction() const { return mnuAttentionOnly_; }
    QAction* NextProblemAction() const { return mnuNextProblem_; }
    QAction* PreviousProblemAction() const { return mnuPreviousProblem_; }
    QAction* NotCarriedOverAction() const { return mnuNotCarriedOver_; }
    QLabel* ProblemCountLabel() const { return lblProblems_; }
    // Looks for `text` in both grids (target grid first) from the current hit on, forwards
    // or backwards, wrapping round; selects the hit, unfolding its parameter where needed.
    // False when nothing matches.
    bool FindParameter(const QString& text, bool forward = true);
    // The status bar: source and target file, counts of the target parameters by state,
    // and a message on the left ("Saved to ..."). Further fields go to its right end.
    QLabel* AddStatusField(const QString& objectName);
    void ShowStatusMessage(const QString& text);
    // The whole message, also where the status bar shows only part of it.
    QString StatusMessage() const;
    ElidedLabel* StatusSourceField() const { return lblStatusSource_; }
    ElidedLabel* StatusTargetField() const { return lblStatusTarget_; }
    QLabel* StatusCountsField() const { return lblStatusCounts_; }
    // Target parameters by state: converted (or copied), waiting for input, entered by the
    // user, defaults accepted, read-only. Waiting are the records still at "not converted" and
    // those whose value is empty where one belongs (a rule that wrote nothing): the same the
    // review and the check before saving count as "waiting for a decision".
    struct StatusCounts {
        int converted = 0;
        int waiting = 0;
        int entered = 0;
        int defaults = 0;
        int readOnly = 0;
    };
    StatusCounts CountStates() const;
    // Re-reads the file names and counts into the status bar.
    void UpdateStatusBar();

public slots:
    void mnuOpen_Click();
    void mnuStore_Click();
    void mnuStoreAt_Click();
    void mnuTerminate_Click();
    void mnuConvertKR3_Click();
    void mnuDefaultKR4_Click();
    void mnuClearKR4S_Click();
    void mnuKR4ParOnly_Click();
    void mnuShowLogFile_Click();
    void mnuLanguage_Click();
    void mnuStartTessaro_Click();
    void mnuDriveInfo_Click();
    void mnuReadMe_Click();
    void mnuVersionInfo_Click();
    // The edit button of the current row's value cell: opens the editor that fits the
    // row's parameter, or message 63 for a read-only plain parameter.
    void TDBGridKR4_ButtonClick();
    // Review: the attention filter, the problem after / before the current row, the search
    // dialog and its repetition, the list of source values the target does not get.
    void mnuAttentionOnly_Click(bool on);
    void mnuNextProblem_Click();
    void mnuPreviousProblem_Click();
    void mnuFind_Click();
    void mnuFindNext_Click();
    void mnuFindPrevious_Click();
    void mnuNotCarriedOver_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The close box and Exit: unsaved changes are asked for first; Cancel keeps the window.
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs a menu command; when it filled a grid, that grid gets the keyboard focus.
    void FocusFilledGrid(const std::function<void()>& command);
    void BuildMenus();
    void BuildEditMenu();
    // Captions and states of Undo and Redo ("Undo P1120 = 12.50").
    void UpdateUndoActions();
    void UpdateTitle();
    void BuildGrids();
    void ApplyMenuState();
    void ApplyVisibility();
    void LayoutWindow();
    void FillTargetGrid();
    void TDBGridKR4_Click(const QModelIndex& index);
    void BuildReviewMenus();
    void ApplyReviewState();
    // Save with problems: shows them; true when the save should go on.
    bool CheckBeforeSave();
    void GoToProblem(bool forward);
    void SelectTargetRow(int row);
    void TraceFromTarget();
    void TraceFromSource();
    void UpdateProblemCount();
    // Folds (false), unfolds (true) or toggles (nullopt) the indexed parameter whose head
    // row is `row`; false when nothing changed.
    bool FoldRow(int row, std::optional<bool> unfold);
    // A key pressed in the target grid; true when it was used.
    bool TargetGridKey(int key);
    void BuildStatusBar();
    void ShowSaved();
    // Column widths from the designed widths, the contents and the grid width.
    void FitColumns();
    void ColumnsChanged();
    static int ContentWidth(QTableView* grid, int column);
    int ValueWidth() const;
    static QString DroppedSourceFile(const QDropEvent* event);

    Workflow& workflow_;
    AppContext& context_;
    QString programFolder_;
    std::array<QAction*, kMenuItemCount> actions_{};
    std::array<QMenu*, kMenuItemCount> menus_{};
    Picture* picture_ = nullptr;
    QLabel* captionKR3_ = nullptr;
    QLabel* captionKR4_ = nullptr;
    QTableView* gridKR3_ = nullptr;
    QTableView* gridKR4_ = nullptr;
    SourceGridModel* sourceModel_ = nullptr;
    TargetGridModel* targetModel_ = nullptr;
    MainLayout layout_;

    QMenu* mnuEdit_ = nullptr;
    QAction* actUndo_ = nullptr;
    QAction* actRedo_ = nullptr;
    // Which grid a command filled: the keyboard focus goes there when the command ends.
    QTableView* filledGrid_ = nullptr;
    QAction* mnuFind_ = nullptr;
    QAction* mnuFindNext_ = nullptr;
    QAction* mnuFindPrevious_ = nullptr;
    QAction* mnuAttentionOnly_ = nullptr;
    QAction* mnuNextProblem_ = nullptr;
    QAction* mnuPreviousProblem_ = nullptr;
    QAction* mnuNotCarriedOver_ = nullptr;
    QAction* mnuLegend_ = nullptr;
    QLabel* lblProblems_ = nullptr;
    QString findText_;
    // The last search hit: a target or a source record.
    const void* lastHit_ = nullptr;
    ElidedLabel* lblStatusSource_ = nullptr;
    ElidedLabel* lblStatusTarget_ = nullptr;
    QLabel* lblStatusCounts_ = nullptr;
    ElidedLabel* lblStatusMessage_ = nullptr;
    bool columnsDirty_ = true;
    std::vector<int> contentsKR3_;
    std::vector<int> contentsKR4_;
    int valueWidth_ = 0;
};

}  // namespace paramorph
