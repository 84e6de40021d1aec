#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <string>

#include "ui/DialogParts.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace paramorph {

// The language dialog: the user picks one of the five languages; OK hands the text file
// extension and the language identifier to `apply` before the dialog closes. Cancel
// changes nothing.
class frmSelectLanguage : public QDialog {
    Q_OBJECT
public:
    using ApplyLanguage = std::function<void(const std::string& textExtension, int uiLanguageId)>;

    frmSelectLanguage(const std::string& currentTextExtension, ApplyLanguage apply,
                      QWidget* parent = nullptr);

    QComboBox* cboSelectLanguage() const { return cboSelectLanguage_; }
    QPushButton* cmdOk() const { return buttons_.ok; }
    QPushButton* cmdCancel() const { return buttons_.cancel; }
    const std::string& PendingExtension() const { return pendingExtension_; }
    int PendingLanguageId() const { return pendingLanguageId_; }

private slots:
    void cboSelectLanguage_Click(int position);
    void cmdOk_Click();

private:
    void SetCaptions();

    ApplyLanguage apply_;
    std::string pendingExtension_;
    int pendingLanguageId_ = 0;
    QLabel* lblSelectLanguage_;
    QComboBox* cboSelectLanguage_;
    DialogButtons buttons_;
};

// Shows the language dialog with the language at `current` (see Languages()) preselected;
// the chosen position, or nothing for Cancel.
std::optional<int> ChooseLanguageWithDialog(QWidget* owner, int current);

}  // namespace paramorph
