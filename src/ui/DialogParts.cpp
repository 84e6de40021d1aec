/*
 * Builds labels, buttons and the button row for dialogs, with object names but without captions.
 * The captions come from SetCaptions, which can be called again at any time because it only sets
 * texts.
 */
#include "ui/DialogParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "model/MessageNumbers.h"
#include "ui/UiText.h"

namespace paramorph {

QLabel* MakeLabel(QWidget* parent, const char* objectName) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* objectName) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(objectName));
    // Inside a QDialog a push button is auto-default unless told otherwise, and Enter would press
    // it when it has the focus.
    button->setAutoDefault(false);
    return button;
}

DialogButtons MakeDialogButtons(QWidget* parent, DialogButtons::Set set) {
    DialogButtons b;
    b.ok = new QPushButton(parent);
    b.ok->setObjectName(QStringLiteral("cmdOk"));
    b.ok->setDefault(true);
    b.cancel = new QPushButton(parent);
    b.cancel->setObjectName(QStringLiteral("cmdCancel"));
    // The row has no parent yet; the caller must add it to a layout, which then owns it.
    b.row = new QHBoxLayout;
    b.row->addStretch(1);
    b.row->addWidget(b.ok);
    b.row->addWidget(b.cancel);
    if (set == DialogButtons::OkCancelAccept) {
        b.accept = new QPushButton(parent);
        b.accept->setObjectName(QStringLiteral("cmdAccept"));
        b.row->addWidget(b.accept);
    }
    return b;
}

void DialogButtons::SetCaptions() const {
    ok->setText(UiText(MsgOk));
    cancel->setText(UiText(MsgCancel));
    if (accept) accept->setText(UiText(MsgAccept));
}

void DialogButtons::ShowViewOnly(bool viewOnly) const {
    ok->setVisible(!viewOnly);
    if (accept) accept->setVisible(!viewOnly);
    // SetCaptions also writes this caption, so for a view-only record call it before this method,
    // or Close turns back into Cancel.
    cancel->setText(UiText(viewOnly ? MsgClose : MsgCancel));
}

}  // namespace paramorph
