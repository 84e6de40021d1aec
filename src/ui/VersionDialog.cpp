/*
 * Lets the user pick one of the candidate versions from a drop-down list. The candidates must be
 * in place before Initialize fills the list from them. In Qt both accept() and reject() end in
 * done(), so that one override settles the chosen version for every way of closing.
 */
#include "ui/VersionDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppContext.h"
#include "model/MessageNumbers.h"
#include "ui/UiText.h"

namespace paramorph {

VersionDialog::VersionDialog(const char* formName, const char* comboName, int promptMessage,
                             QWidget* parent)
    : QDialog(parent), promptMessage_(promptMessage) {
    setObjectName(QString::fromLatin1(formName));
    setModal(true);
    setWindowTitle(QStringLiteral("Paramorph"));

    lblVersion_ = MakeLabel(this, "lblVersion");
    lblVersion_->setWordWrap(true);
    versions_ = new QComboBox(this);
    versions_->setObjectName(QString::fromLatin1(comboName));
    versions_->setEditable(false);
    buttons_ = MakeDialogButtons(this, DialogButtons::OkCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblVersion_);
    layout->addWidget(versions_);
    layout->addLayout(buttons_.row);
    setMinimumWidth(320);

    connect(buttons_.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons_.cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetCaptions();
}

void VersionDialog::SetCaptions() {
    lblVersion_->setText(UiText(promptMessage_));
    buttons_.SetCaptions();
}

void VersionDialog::Initialize() {
    versions_->clear();
    for (const std::string& version : candidates_)
        versions_->addItem(QString::fromStdString(VersionDisplayText(version)));
    // The last entry is preselected. An empty list gives index -1, which means no selection, and
    // done() then leaves the version empty even after OK.
    versions_->setCurrentIndex(versions_->count() - 1);
}

// OK takes the version shown; Cancel, the close box and Escape take none.
void VersionDialog::done(int result) {
    const int current = versions_->currentIndex();
    // Cleared first, so a cancelled second showing does not keep the version of an earlier one.
    chosenVersion_.clear();
    if (result == QDialog::Accepted && current >= 0) {
        // The shown text is turned back into a version. If the result is not among the candidates,
        // the entry's position decides: Initialize adds the items in candidate order, so item 2
        // stands for candidates_[2].
        chosenVersion_ = VersionFromDisplayText(versions_->currentText().toStdString());
        // Only a listed version may become part of a file name.
        if (std::find(candidates_.begin(), candidates_.end(), chosenVersion_) ==
                candidates_.end() &&
            static_cast<std::size_t>(current) < candidates_.size())
            chosenVersion_ = candidates_[static_cast<std::size_t>(current)];
    }
    QDialog::done(result);
}

}  // namespace paramorph
