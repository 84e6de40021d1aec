#pragma once

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/Host.h"
#include "app/MenuState.h"
#include "app/Workflow.h"
#include "model/CParameterKR4.h"
#include "ui/GridLayoutRules.h"
#include "ui/MainMenus.h"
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
class MainStatusBar;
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
    QAction* Action(MenuItem item) const { return menus_->Action(item); }
    // The Edit menu (after File); other commands may be added to it.
    QMenu* EditMenu() const { return menus_->EditMenu(); }
    QAction* UndoAction() const { return menus_->UndoAction(); }
    QAction* RedoAction() const { return menus_->RedoAction(); }
    QTableView* TDBGridKR3() const { return gridKR3_; }
    QTableView* TDBGridKR4() const { return gridKR4_; }
    SourceGridModel* SourceModel() const { return sourceModel_; }
    TargetGridModel* TargetModel() const { return targetModel_; }
    Picture* Picture1() const { return picture_; }
    QLabel* SourceGridCaption() const { return captionKR3_; }
    QLabel* TargetGridCaption() const { return captionKR4_; }
    const MainLayout& CurrentLayout() const { return layout_; }

    // --- what the feature rooms build on -------------------------------------------------
    // A command of a feature (find, review, compare, legend) in one of the window's menus
    // (Menu(mnuFile), EditMenu(), ...), before `before`, after a separator when
    // `separatorBefore`: its caption and enabled state follow the language and the state.
    using WindowCommand = MainMenus::Command;
    QAction* AddCommand(QMenu* menu, WindowCommand command, QAction* before = nullptr,
                        bool separatorBefore = false) {
        return menus_->AddCommand(menu, std::move(command), before, separatorBefore);
    }
    // The menu of a top-level item of the menu table (mnuFile, mnuView, ...).
    QMenu* Menu(MenuItem item) const { return menus_->Menu(item); }
    MainStatusBar& Status() const { return *status_; }
    // Shows only the target rows that need attention (and the heads of their elements), or all
    // again; the selected row stays selected where it is shown. Tells AttentionOnlyChanged.
    void SetAttentionOnly(bool on);
    bool AttentionOnly() const;
    // Makes `row` of the target grid the current one and scrolls it into view.
    void SelectTargetRow(int row);

signals:
    // The window has applied the menu state, filled or cleared the target grid or taken an
    // edited value: features redraw what depends on it.
    void ViewRefreshed();
    void AttentionOnlyChanged(bool on);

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
    // The items of the menu table run their commands while the menu state offers them.
    void ConnectMenuCommands();
    void UpdateTitle();
    void BuildGrids();
    void ApplyMenuState();
    void ApplyVisibility();
    void LayoutWindow();
    void FillTargetGrid();
    void TDBGridKR4_Click(const QModelIndex& index);
    void TraceFromTarget();
    void TraceFromSource();
    // Folds (false), unfolds (true) or toggles (nullopt) the indexed parameter whose head
    // row is `row`; false when nothing changed.
    bool FoldRow(int row, std::optional<bool> unfold);
    // A key pressed in the target grid; true when it was used.
    bool TargetGridKey(int key);
    // Column widths from the designed widths, the contents and the grid width.
    void FitColumns();
    // The rows or texts of `grid` changed: its columns are measured again soon.
    void ColumnsChanged(QTableView* grid);
    static QString DroppedSourceFile(const QDropEvent* event);

    Workflow& workflow_;
    AppContext& context_;
    QString programFolder_;
    MainMenus* menus_ = nullptr;
    Picture* picture_ = nullptr;
    QLabel* captionKR3_ = nullptr;
    QLabel* captionKR4_ = nullptr;
    QTableView* gridKR3_ = nullptr;
    QTableView* gridKR4_ = nullptr;
    SourceGridModel* sourceModel_ = nullptr;
    TargetGridModel* targetModel_ = nullptr;
    MainLayout layout_;

    // Which grid a command filled: the keyboard focus goes there when the command ends.
    QTableView* filledGrid_ = nullptr;
    MainStatusBar* status_ = nullptr;
    // The grid's columns are to be measured again (FitColumns).
    bool dirtyKR3_ = true;
    bool dirtyKR4_ = true;
    std::vector<int> contentsKR3_;
    std::vector<int> contentsKR4_;
    int valueWidth_ = 0;
};

}  // namespace paramorph
