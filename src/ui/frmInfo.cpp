#include "ui/frmInfo.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

#include "model/MessageNumbers.h"
#include "ui/UiResources.h"
#include "ui/UiText.h"

#ifndef PARAMORPH_VERSION_STRING
// Lets the file compile when the build does not define the version; the box then shows 0.0.0.
#define PARAMORPH_VERSION_STRING "0.0.0"
#endif

namespace paramorph {

frmInfo::frmInfo(QWidget* parent) : QDialog(parent) {
    // Stands before the first use of a ":/" path below; a picture that cannot be loaded leaves its
    // label empty.
    InitUiResources();
    setObjectName(QStringLiteral("frmInfo"));
    setModal(true);

    auto* picture = new QLabel(this);
    // Fits the picture into 160 by 100 without distorting it: one of 400 by 400 becomes 100 by
    // 100.
    picture->setPixmap(QPixmap(QStringLiteral(":/images/start.png"))
                           .scaled(160, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    lblParamorph_ = new QLabel(QStringLiteral("Paramorph"), this);
    lblParamorph_->setObjectName(QStringLiteral("lblParamorph"));
    QFont big = lblParamorph_->font();
    // Relative to the label's own font, so 10 points become 18.
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    lblParamorph_->setFont(big);
    lblVersionText_ = new QLabel(this);
    lblVersionText_->setObjectName(QStringLiteral("lblVersionText"));
    // The version of the build, as paramorph-cli --version and the installer give it.
    lblVersionNr_ = new QLabel(QStringLiteral(PARAMORPH_VERSION_STRING), this);
    lblVersionNr_->setObjectName(QStringLiteral("lblVersionNr"));
    lblCopyright_ = new QLabel(this);
    lblCopyright_->setObjectName(QStringLiteral("lblCopyright"));
    lblCopyright_->setWordWrap(true);
    cmdOk_ = new QPushButton(this);
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    cmdOk_->setDefault(true);
    connect(cmdOk_, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QGridLayout;
    text->addWidget(lblParamorph_, 0, 0, 1, 2);
    text->addWidget(lblVersionText_, 1, 0);
    text->addWidget(lblVersionNr_, 1, 1);
    text->addWidget(lblCopyright_, 2, 0, 1, 2);
    // The second column takes the spare width, which keeps the number next to its caption.
    text->setColumnStretch(1, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    setWindowTitle(UiText(MsgAboutTitle));
    lblVersionText_->setText(UiText(MsgAboutVersion));
    lblCopyright_->setText(UiText(MsgCopyright));
    cmdOk_->setText(UiText(MsgOk));
}

}  // namespace paramorph
