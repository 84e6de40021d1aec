#pragma once

class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace paramorph {

// Parts the dialogs build alike.

// A label carrying an object name (the name the tests find it by).
QLabel* MakeLabel(QWidget* parent, const char* objectName);

// A push button carrying an object name, its caption set later; Enter in the window does not
// press it (only the default button answers Enter).
QPushButton* MakeButton(QWidget* parent, const char* objectName);

// The buttons at the foot of a dialog, right-aligned in one row: OK (the default button, so
// Enter presses it; Escape cancels), Cancel and, where the dialog stores values one at a time,
// Accept.
struct DialogButtons {
    enum Set { OkCancel, OkCancelAccept };

    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* accept = nullptr;  // null for OkCancel
    QHBoxLayout* row = nullptr;

    // The captions in the interface language.
    void SetCaptions() const;
    // A record that is only shown: no OK and no Accept, and Cancel reads Close; with
    // `viewOnly` false all are there and Cancel reads Cancel again.
    void ShowViewOnly(bool viewOnly) const;
};
DialogButtons MakeDialogButtons(QWidget* parent, DialogButtons::Set set);

}  // namespace paramorph
