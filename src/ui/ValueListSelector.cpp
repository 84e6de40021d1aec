/*
 * Carries the frame that value-list dialogs build on. MakeButtons has to run before TakeRecord,
 * which switches the list and the buttons made there to view-only. Accept runs the subclass's
 * cmdAccept_Click; StoreUserInput is the step that passes the record on.
 */
#include "ui/ValueListSelector.h"

#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>

#include "model/CLogInfo.h"
#include "model/CParameterKR4.h"
#include "ui/SelectorSupport.h"
#include "ui/ValueReceiver.h"

namespace paramorph {

ValueListSelector::ValueListSelector(ValueReceiver* receiver, const char* objectName,
                                     QWidget* parent)
    : QDialog(parent), receiver_(receiver) {
    setObjectName(QString::fromLatin1(objectName));
    setModal(true);
}

void ValueListSelector::MakeButtons(QTreeWidget* list) {
    list_ = list;
    buttons_ = MakeSelectorButtons(this);
    connect(buttons_.ok, &QPushButton::clicked, this, &ValueListSelector::cmdOk_Click);
    connect(buttons_.accept, &QPushButton::clicked, this, [this] { cmdAccept_Click(); });
    // So does the close box.
    connect(buttons_.cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons_.SetCaptions();
}

bool ValueListSelector::TakeRecord(CParameterKR4& objPar) {
    // Kept as a pointer to the caller's record, not a copy; StoreUserInput marks and hands over
    // this same object.
    objPar_ = &objPar;
    lines_ = objPar.GetEnumBitTexts();
    buttons_.accept->setEnabled(false);
    const bool readOnly = objPar.ReadOnly();
    SetListViewOnly(list_, readOnly);
    buttons_.ShowViewOnly(readOnly);
    setWindowTitle(EditorCaption(objPar));
    return readOnly;
}

void ValueListSelector::StoreUserInput() {
    // Marked before the hand-over, so that the receiver already sees the record as user input.
    objPar_->loginfo().SetParType(ParTypeUserInput);
    if (receiver_) receiver_->PutValueToKR4x(*objPar_);
}

void ValueListSelector::cmdOk_Click() {
    cmdAccept_Click();
    // cmdAccept_Click returns no result, so the dialog closes whatever it did.
    accept();
}

void ValueListSelector::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The keys start in the list.
    if (list_ && list_->isEnabled()) list_->setFocus();
}

}  // namespace paramorph
