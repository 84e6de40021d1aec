#pragma once

#include <QDialog>
#include <string>
#include <string_view>
#include <vector>

#include "ui/DialogParts.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace paramorph {

// What the two version dialogs share: a prompt, a drop-down list of the installed versions
// with the highest preselected, OK and Cancel (also the close box and Escape). Only listed
// versions can be chosen; nothing typed reaches a file name.
class VersionDialog : public QDialog {
    Q_OBJECT
public:
    // Fills the list from the candidates (set before) and preselects the last, highest one.
    void Initialize();

    // The version taken when the dialog closed with OK ("" before, after Cancel, or when
    // the list is empty).
    const std::string& ChosenVersion() const { return chosenVersion_; }

    QLabel* lblVersion() const { return lblVersion_; }
    QPushButton* cmdOk() const { return buttons_.ok; }
    QPushButton* cmdCancel() const { return buttons_.cancel; }

    void done(int result) override;

protected:
    VersionDialog(const char* formName, const char* comboName, int promptMessage, QWidget* parent);

    std::vector<std::string> candidates_;
    QComboBox* versions_;

private:
    void SetCaptions();

    int promptMessage_;
    std::string chosenVersion_;
    QLabel* lblVersion_;
    DialogButtons buttons_;
};

}  // namespace paramorph
