#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/MenuState.h"

class QAction;
class QMainWindow;
class QMenu;

namespace paramorph {

class AppContext;
class EditHistory;

// The main window's menu bar, built one way: the items of the menu table (MenuItems(): File,
// Convert, View, Options, ?) with their shortcuts, the Edit menu with Undo and Redo, and the
// commands the feature rooms add (AddCommand). Captions follow the interface language, each
// menu's items get access keys of their own, and the enabled states follow the menu state and
// the commands' conditions.
class MainMenus : public QObject {
    Q_OBJECT
public:
    // A command of a feature (find, review, compare, legend) in one of the menus.
    struct Command {
        QString name;                   // object name, "mnuFind"
        int caption = 0;                // message number of its caption
        QList<QKeySequence> keys;       // window-wide shortcuts
        std::function<void()> run;      // what it does when chosen
        std::function<bool()> enabled;  // when it can be chosen; always where empty
        bool checkable = false;         // a toggle: `run` is not used, see QAction::toggled
    };

    MainMenus(QMainWindow& window, const AppContext& context);

    QAction* Action(MenuItem item) const { return actions_[static_cast<std::size_t>(item)]; }
    // The menu of a top-level item of the table (mnuFile, mnuView, ...).
    QMenu* Menu(MenuItem item) const { return menus_[static_cast<std::size_t>(item)]; }
    QMenu* EditMenu() const { return edit_; }
    QAction* UndoAction() const { return undo_; }
    QAction* RedoAction() const { return redo_; }

    // Adds `command` to `menu`, before `before` (at the end where null), after a separator
    // when `separatorBefore`.
    QAction* AddCommand(QMenu* menu, Command command, QAction* before = nullptr,
                        bool separatorBefore = false);
    // Captions, enabled, visible and checked states of the table's items from `menu`, then
    // the commands'.
    void Apply(const MenuState& menu);
    // Undo / Redo named after the step they take back or do again ("Undo P1120 = 12.50"); a
    // step without a description is named `unnamedStep` (Accept defaults).
    void ShowHistory(const EditHistory& history, const std::string& unnamedStep);

private:
    void BuildTable();
    void BuildEditMenu();
    void SetShortcuts();
    void RefreshCommands();

    QMainWindow& window_;
    const AppContext& context_;
    std::array<QAction*, kMenuItemCount> actions_{};
    std::array<QMenu*, kMenuItemCount> menus_{};
    QMenu* edit_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    std::vector<std::pair<QAction*, Command>> commands_;
};

}  // namespace paramorph
