/*
 * Offers the known languages in a combo box and keeps the extension and id of the selected one as
 * pending values. Nothing is applied while the user browses: OK passes the pending pair to the
 * callback given at construction, and Cancel just closes. ChooseLanguageWithDialog wraps this in a
 * modal call that returns a table position.
 */
#include "ui/frmSelectLanguage.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppContext.h"
#include "model/MessageNumbers.h"
#include "ui/UiText.h"

namespace paramorph {

frmSelectLanguage::frmSelectLanguage(const std::string& currentTextExtension, ApplyLanguage apply,
                                     QWidget* parent)
    : QDialog(parent), apply_(std::move(apply)) {
    setObjectName(QStringLiteral("frmSelectLanguage"));
    setWindowTitle(QStringLiteral("Paramorph"));
    setModal(true);

    lblSelectLanguage_ = MakeLabel(this, "lblSelectLanguage");
    lblSelectLanguage_->setWordWrap(true);
    cboSelectLanguage_ = new QComboBox(this);
    cboSelectLanguage_->setObjectName(QStringLiteral("cboSelectLanguage"));
    // Entries are added in table order, so a combo box index is also a position in Languages();
    // cboSelectLanguage_Click relies on this.
    for (const LanguageInfo& language : Languages())
        cboSelectLanguage_->addItem(QString::fromUtf8(
            language.entry.data(), static_cast<qsizetype>(language.entry.size())));
    buttons_ = MakeDialogButtons(this, DialogButtons::OkCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblSelectLanguage_);
    layout->addWidget(cboSelectLanguage_);
    layout->addLayout(buttons_.row);

    connect(cboSelectLanguage_, &QComboBox::currentIndexChanged, this,
            &frmSelectLanguage::cboSelectLanguage_Click);
    connect(buttons_.ok, &QPushButton::clicked, this, &frmSelectLanguage::cmdOk_Click);
    connect(buttons_.cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Preselect the current language; the pending values start as the current ones.
    const int position = LanguagePositionForExtension(currentTextExtension);
    cboSelectLanguage_->setCurrentIndex(position);
    // The combo box has already selected entry 0 while being filled, before the signal was
    // connected. For position 0, setCurrentIndex therefore changes nothing and emits nothing, and
    // without this direct call the pending values would stay unset. For another position the
    // handler runs twice with the same result.
    cboSelectLanguage_Click(position);
    SetCaptions();
}

void frmSelectLanguage::SetCaptions() {
    lblSelectLanguage_->setText(UiText(MsgChooseLanguage));
    buttons_.SetCaptions();
}

void frmSelectLanguage::cboSelectLanguage_Click(int position) {
    const auto languages = Languages();
    // An index of -1, which the combo box reports when nothing is selected, leaves the pending
    // values as they were.
    if (position < 0 || static_cast<std::size_t>(position) >= languages.size()) return;
    pendingExtension_ = std::string(languages[position].extension);
    pendingLanguageId_ = languages[position].languageId;
}

void frmSelectLanguage::cmdOk_Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The callback runs before accept, so the dialog is still open while the language is applied.
    // An empty callback is skipped and OK then only closes.
    if (apply_) apply_(pendingExtension_, pendingLanguageId_);
    QApplication::restoreOverrideCursor();
    accept();
}

std::optional<int> ChooseLanguageWithDialog(QWidget* owner, int current) {
    std::optional<int> chosen;
    const auto languages = Languages();
    const std::string extension =
        current >= 0 && static_cast<std::size_t>(current) < languages.size()
            ? std::string(languages[static_cast<std::size_t>(current)].extension)
            : std::string();
    frmSelectLanguage dialog(
        extension,
        [&](const std::string& textExtension, int) {
            // Runs only on OK, so Cancel leaves the result empty. Capturing the local by reference
            // works because exec returns only after the dialog has finished.
            chosen = LanguagePositionForExtension(textExtension);
        },
        owner);
    dialog.exec();
    return chosen;
}

}  // namespace paramorph
