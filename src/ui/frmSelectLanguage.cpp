#include "ui/frmSelectLanguage.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/UiText.h"

namespace paramorph {

const frmSelectLanguage::LanguageEntry frmSelectLanguage::kLanguages[5] = {
    {"Deutsch", ".deu", 1031}, {"English", ".eng", 1033}, {"Espanol", ".esp", 1034},
    {"Francais", ".fra", 1036}, {"Italiano", ".ita", 1040},
};

int frmSelectLanguage::PositionOf(const std::string& textExtension) {
    for (int i = 0; i < 5; ++i)
        if (textExtension == kLanguages[i].extension) return i;
    return 1;
}

frmSelectLanguage::frmSelectLanguage(const std::string& currentTextExtension, ApplyLanguage apply, QWidget* parent)
    : QDialog(parent), apply_(std::move(apply)) {
    setObjectName(QStringLiteral("frmSelectLanguage"));
    setWindowTitle(QStringLiteral("Paramorph"));
    setModal(true);

    lblSelectLanguage_ = new QLabel(this);
    lblSelectLanguage_->setObjectName(QStringLiteral("lblSelectLanguage"));
    lblSelectLanguage_->setWordWrap(true);
    cboSelectLanguage_ = new QComboBox(this);
    cboSelectLanguage_->setObjectName(QStringLiteral("cboSelectLanguage"));
    for (const LanguageEntry& language : kLanguages) cboSelectLanguage_->addItem(QString::fromLatin1(language.entry));
    cmdOk_ = new QPushButton(this);
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    cmdOk_->setDefault(true);
    cmdCancel_ = new QPushButton(this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSelectLanguage_);
    layout->addWidget(cboSelectLanguage_);
    layout->addLayout(buttons);

    connect(cboSelectLanguage_, &QComboBox::currentIndexChanged, this, &frmSelectLanguage::cboSelectLanguage_Click);
    connect(cmdOk_, &QPushButton::clicked, this, &frmSelectLanguage::cmdOk_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

    // Preselect the current language; the pending values start as the current ones.
    const int position = PositionOf(currentTextExtension);
    cboSelectLanguage_->setCurrentIndex(position);
    cboSelectLanguage_Click(position);
    SetCaptions();
}

void frmSelectLanguage::SetCaptions() {
    lblSelectLanguage_->setText(UiText(440));
    cmdOk_->setText(UiText(900));
    cmdCancel_->setText(UiText(901));
}

void frmSelectLanguage::cboSelectLanguage_Click(int position) {
    if (position < 0 || position >= 5) return;
    pendingExtension_ = kLanguages[position].extension;
    pendingLanguageId_ = kLanguages[position].languageId;
}

void frmSelectLanguage::cmdOk_Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (apply_) apply_(pendingExtension_, pendingLanguageId_);
    QApplication::restoreOverrideCursor();
    accept();
}

}  // namespace paramorph
