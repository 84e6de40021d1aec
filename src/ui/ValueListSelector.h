#pragma once

#include <QDialog>
#include <vector>

#include "model/CEnumBitText.h"
#include "ui/DialogParts.h"

class QPushButton;
class QTreeWidget;

namespace paramorph {

class CParameterKR4;
class ValueReceiver;

// What the enumeration and the bit-field selector share: the record edited and its value text
// lines, the list the keys start in, OK, Cancel and Accept at the foot (OK stores what Accept
// stores, then closes; Cancel and the close box store nothing), and the window that gets every
// accepted value. A read-only record is only shown: a greyed list and a Close button alone.
class ValueListSelector : public QDialog {
    Q_OBJECT
public:
    QPushButton* cmdOk() const { return buttons_.ok; }
    QPushButton* cmdCancel() const { return buttons_.cancel; }
    QPushButton* cmdAccept() const { return buttons_.accept; }

protected:
    // `receiver` gets every accepted value (the main window); may be null. The subclass makes
    // its widgets, then calls MakeButtons and lays the dialog out with buttons_.row at the foot.
    ValueListSelector(ValueReceiver* receiver, const char* objectName, QWidget* parent);

    // Makes OK, Cancel and Accept (after the subclass's widgets, so that Tab reaches them
    // last) and names the list the keys start in.
    void MakeButtons(QTreeWidget* list);
    // Takes the record to show (it must outlive the dialog) and its value text lines, shows
    // the list view-only for a read-only record and names the record in the caption. Returns
    // whether the record is read-only.
    bool TakeRecord(CParameterKR4& objPar);
    // The record's new value is the user's input: marks it so and hands it to the receiver.
    void StoreUserInput();

    // Stores the value the dialog shows (Accept; OK before it closes).
    virtual void cmdAccept_Click() = 0;
    // Stores as Accept does, then closes.
    void cmdOk_Click();

    void showEvent(QShowEvent* event) override;

    ValueReceiver* receiver_;
    CParameterKR4* objPar_ = nullptr;
    std::vector<CEnumBitText> lines_;
    DialogButtons buttons_;

private:
    QTreeWidget* list_ = nullptr;
};

}  // namespace paramorph
