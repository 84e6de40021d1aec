/*
 * Builds the menu bar from the menu table, adds an Edit menu and further commands, and keeps
 * captions, access keys and states current. Table actions are reached by item number through two
 * arrays, while added commands sit in a list with their caption and condition. Apply brings
 * everything in line with a menu state; opening a menu re-evaluates the commands only. Setting a
 * caption replaces the whole text, access key included, so keys are assigned after the captions
 * each time.
 */
#include "ui/MainMenus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <map>

#include "app/AppContext.h"
#include "app/EditHistory.h"
#include "model/MessageNumbers.h"
#include "ui/AccessKeys.h"
#include "ui/UiText.h"

namespace paramorph {

namespace {

using M = MenuItem;

}  // namespace

// The order of the calls matters: shortcuts and the Edit menu need the actions BuildTable creates,
// and the loop over the menu bar must come last to reach the Edit menu too. The window owns this
// object; the context is held by reference and must outlive it.
MainMenus::MainMenus(QMainWindow& window, const AppContext& context)
    : QObject(&window), window_(window), context_(context) {
    BuildTable();
    SetShortcuts();
    BuildEditMenu();
    // Items whose captions change when a menu opens keep keys of their own.
    for (QAction* top : window.menuBar()->actions()) {
        if (QMenu* menu = top->menu())
            connect(menu, &QMenu::aboutToShow, this, [this, menu] {
                RefreshCommands();
                AssignAccessKeys(menu->actions());
            });
    }
}

// A top-level item must stand before its children in the table, since a child looks up its
// parent's menu at once. Item names serve as captions until Apply sets the real ones.
void MainMenus::BuildTable() {
    QMenuBar* bar = window_.menuBar();
    for (const MenuItemInfo& info : MenuItems()) {
        const auto slot = static_cast<std::size_t>(info.item);
        const QString name =
            QString::fromLatin1(info.name.data(), static_cast<qsizetype>(info.name.size()));
        if (!info.parent) {
            QMenu* menu = bar->addMenu(name);
            menu->setObjectName(name);
            menu->menuAction()->setObjectName(name);
            // Filled for top-level items only; for the others the slot stays null, and so does
            // what Menu() returns.
            menus_[slot] = menu;
            actions_[slot] = menu->menuAction();
            continue;
        }
        QMenu* menu = menus_[static_cast<std::size_t>(*info.parent)];
        QAction* action = info.separator ? menu->addSeparator() : menu->addAction(name);
        action->setObjectName(name);
        actions_[slot] = action;
    }
    Action(M::mnuKR4ParOnly)->setCheckable(true);
}

void MainMenus::SetShortcuts() {
    Action(M::mnuOpen)->setShortcuts(StandardKeys(QKeySequence::Open, "Ctrl+O"));
    Action(M::mnuStore)->setShortcuts(StandardKeys(QKeySequence::Save, "Ctrl+S"));
    Action(M::mnuStoreAt)->setShortcuts(StandardKeys(QKeySequence::SaveAs, "Ctrl+Shift+S"));
    Action(M::mnuTerminate)->setShortcuts(StandardKeys(QKeySequence::Quit, "Ctrl+Q"));
    Action(M::mnuConvertKR3)->setShortcut(QKeySequence(Qt::Key_F5));
    Action(M::mnuDefaultKR4)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    Action(M::mnuShowLogFile)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    Action(M::mnuReadMe)->setShortcuts(StandardKeys(QKeySequence::HelpContents, "F1"));
    // The shortcuts work while the window has the focus, also when no menu is open.
    for (M item : {M::mnuOpen, M::mnuStore, M::mnuStoreAt, M::mnuTerminate, M::mnuConvertKR3,
                   M::mnuDefaultKR4, M::mnuShowLogFile, M::mnuReadMe}) {
        Action(item)->setShortcutContext(Qt::WindowShortcut);
        window_.addAction(Action(item));
    }
}

void MainMenus::BuildEditMenu() {
    edit_ = new QMenu(QStringLiteral("mnuEdit"), &window_);
    edit_->setObjectName(QStringLiteral("mnuEdit"));
    edit_->menuAction()->setObjectName(QStringLiteral("mnuEdit"));
    // Goes before Convert, which therefore has to exist already. The Edit menu is not in the
    // table, so Apply sets its title separately.
    window_.menuBar()->insertMenu(Action(M::mnuConvert), edit_);
    undo_ = edit_->addAction(QStringLiteral("mnuUndo"));
    undo_->setObjectName(QStringLiteral("mnuUndo"));
    redo_ = edit_->addAction(QStringLiteral("mnuRedo"));
    redo_->setObjectName(QStringLiteral("mnuRedo"));
    undo_->setShortcuts(StandardKeys(QKeySequence::Undo, "Ctrl+Z"));
    redo_->setShortcuts(StandardKeys(QKeySequence::Redo, "Ctrl+Y"));
    for (QAction* action : {undo_, redo_}) {
        action->setShortcutContext(Qt::WindowShortcut);
        window_.addAction(action);
        // Nothing can be undone or redone until ShowHistory reports a step.
        action->setEnabled(false);
    }
}

// The new action belongs to `menu`. With a null `before`, Qt appends both the separator and the
// action.
QAction* MainMenus::AddCommand(QMenu* menu, Command command, QAction* before,
                               bool separatorBefore) {
    if (separatorBefore) menu->insertSeparator(before);
    auto* action = new QAction(command.name, menu);
    action->setObjectName(command.name);
    menu->insertAction(before, action);
    action->setShortcuts(command.keys);
    if (!command.keys.isEmpty()) {
        action->setShortcutContext(Qt::WindowShortcut);
        window_.addAction(action);
    }
    action->setCheckable(command.checkable);
    // The connection keeps its own copy of `run`, so moving the command into the list below does
    // not affect it.
    if (command.run) connect(action, &QAction::triggered, this, command.run);
    commands_.emplace_back(action, std::move(command));
    // Calls the `enabled` condition of this and the earlier commands right away, so what a
    // condition reads must be ready before the command is added. Access keys follow with the next
    // Apply, or when a menu present at construction opens.
    RefreshCommands();
    return action;
}

void MainMenus::RefreshCommands() {
    for (const auto& [action, command] : commands_) {
        // Caption number 0 leaves the text as it is, at first the object name.
        if (command.caption != 0)
            action->setText(LiteralCaption(context_.GetText(command.caption)));
        action->setEnabled(!command.enabled || command.enabled());
    }
}

void MainMenus::Apply(const MenuState& menu) {
    // Captions with access keys of their own in each menu (and in the menu bar).
    std::map<int, std::vector<M>> groups;
    for (const MenuItemInfo& info : MenuItems())
        if (!info.separator)
            groups[info.parent ? static_cast<int>(*info.parent) : -1].push_back(info.item);
    // One group per parent index, with -1 for the menu bar itself, so that keys need to differ
    // only within a group. Items keep their table order, which lets the marked captions be matched
    // back by position.
    for (const auto& [parent, items] : groups) {
        QStringList captions;
        for (M item : items) {
            const MenuItemState& state = menu[item];
            captions << QString::fromStdString(
                state.caption.empty() ? std::string(InfoOf(item).name) : state.caption);
        }
        const QStringList marked = WithAccessKeys(captions);
        for (std::size_t i = 0; i < items.size(); ++i)
            Action(items[i])->setText(marked[static_cast<qsizetype>(i)]);
    }
    for (const MenuItemInfo& info : MenuItems()) {
        const MenuItemState& state = menu[info.item];
        QAction* action = Action(info.item);
        action->setEnabled(state.enabled);
        action->setVisible(state.visible);
        // A changed check state makes Qt emit toggled but not triggered, so this can run toggled
        // handlers without any click.
        if (action->isCheckable()) action->setChecked(state.checked);
    }
    edit_->setTitle(UiText(MsgEditMenu));
    RefreshCommands();
    // Every item, also those of the Edit, review and compare commands, with a key of its own.
    AssignAccessKeys(window_.menuBar()->actions());
}

void MainMenus::ShowHistory(const EditHistory& history, const std::string& unnamedStep) {
    // Reads the step unchecked, so it may be called only where there is one; without a step the
    // caption is the bare Undo or Redo.
    auto describe = [&unnamedStep](const EditHistory::Step* step) {
        return LiteralCaption(step->description.empty() ? unnamedStep : step->description);
    };
    const EditHistory::Step* undo = history.NextUndo();
    const EditHistory::Step* redo = history.NextRedo();
    undo_->setEnabled(undo != nullptr);
    redo_->setEnabled(redo != nullptr);
    undo_->setText(undo ? UiText(MsgUndo) + QLatin1Char(' ') + describe(undo) : UiText(MsgUndo));
    redo_->setText(redo ? UiText(MsgRedo) + QLatin1Char(' ') + describe(redo) : UiText(MsgRedo));
    AssignAccessKeys(edit_->actions());
}

}  // namespace paramorph
