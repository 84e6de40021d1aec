#pragma once

#include <QObject>

class QAction;

namespace paramorph {

class frmParamorph;

// Decisions for sister drives in the main window: File > Save Decisions... writes the values
// the engineer set for the parameters that waited after the conversion (DecisionsOfTarget,
// app/Decisions.h) to a JSON file chosen in the save dialog, NAME_decisions.json beside the
// target NAME.dnl to begin with; `paramorph-cli convert --decisions` applies them to the other
// drives. Enabled while a target is shown.
class DecisionCommands : public QObject {
    Q_OBJECT
public:
    // Adds its command to the window's File menu; lives as long as the window.
    explicit DecisionCommands(frmParamorph& window);

    QAction* SaveDecisionsAction() const { return saveDecisions_; }

    // The save dialog, then the file; a message box names the file written or says why not.
    void SaveDecisions();

private:
    frmParamorph& window_;
    QAction* saveDecisions_ = nullptr;
};

}  // namespace paramorph
