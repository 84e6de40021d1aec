#pragma once

#include <QObject>
#include <QString>

class QAction;

namespace paramorph {

class frmParamorph;

// Find in the main window: Edit > Find... (the platform's find key), Find Next (F3) and Find
// Previous (Shift+F3). A text that names a parameter ("1120", "P1120", "r19", "1120.2",
// "P1120:2") finds that parameter, other text the parameters whose names hold all its words;
// the target grid is searched first, then the source grid.
class FindCommands : public QObject {
    Q_OBJECT
public:
    // Adds its commands to the window's Edit menu; lives as long as the window.
    explicit FindCommands(frmParamorph& window);

    // The find commands of `window`; null where it has none.
    static FindCommands* Of(const frmParamorph& window);

    QAction* FindAction() const { return find_; }
    QAction* FindNextAction() const { return findNext_; }
    QAction* FindPreviousAction() const { return findPrevious_; }

    // Looks for `text` in both grids (target grid first) from the current hit on, forwards
    // or backwards, wrapping round; selects the hit, unfolding its parameter (and showing all
    // target rows) where needed. False, with a status message, when nothing matches.
    bool FindParameter(const QString& text, bool forward = true);

private:
    void ShowFindDialog();
    void FindAgain(bool forward);

    frmParamorph& window_;
    QAction* find_ = nullptr;
    QAction* findNext_ = nullptr;
    QAction* findPrevious_ = nullptr;
    QString findText_;
    // The last hit: a target or a source record.
    const void* lastHit_ = nullptr;
};

}  // namespace paramorph
