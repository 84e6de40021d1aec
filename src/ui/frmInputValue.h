#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "ui/DialogParts.h"

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace paramorph {

class CParameterKR4;
class ValueReceiver;

// The numeric value editor: shows the current value, the limits and the unit of a target
// parameter, hands the typed text to the record and shows the record's fault text when it
// refuses it. An accepted value gets the status "user input" and goes back to the grid.
class frmInputValue : public QDialog {
    Q_OBJECT
public:
    // `receiver` gets every accepted value (the main window).
    explicit frmInputValue(ValueReceiver* receiver, QWidget* parent = nullptr);

    // Fills the dialog from the record to edit; the record must outlive the dialog.
    void ShowValues(CParameterKR4* objPar);
    // The decimal separator typed values are read with besides the full stop (the user's
    // locale's; "." until set).
    void SetDecimalSeparator(char separator) { decimalSeparator_ = separator; }

    QLineEdit* txtNewValue() const { return txtNewValue_; }
    QLabel* lblFaultText() const { return lblFaultText_; }
    QLabel* lblCurrentValue() const { return lblCurrentValue_; }
    QPushButton* cmdOk() const { return buttons_.ok; }
    QPushButton* cmdAccept() const { return buttons_.accept; }
    QPushButton* cmdCancel() const { return buttons_.cancel; }

    // Decimals a value of format `dataType` keeps: 0 for integers, those of a decimal format
    // (formats 2 to 6 and 9 to 11), -1 for other formats.
    static int KeptDecimals(int dataType);
    // The value the parameter would keep for `typed` when that has more decimals than a
    // value of `dataType` keeps and rounding changes it; nullopt otherwise.
    static std::optional<std::string> RoundedText(int dataType, const std::string& typed,
                                                  char separator = '.');

private slots:
    void cmdOk_Click();
    void cmdAccept_Click();

private:
    void SetCaptions();
    bool ValidateNewValue();

    ValueReceiver* receiver_;
    CParameterKR4* objPar_ = nullptr;
    char decimalSeparator_ = '.';
    QLabel* lblCurrentValueText_;
    QLabel* lblCurrentValue_;
    QLabel* lblDimension1_;
    QLabel* lblNewValue_;
    QLineEdit* txtNewValue_;
    QLabel* lblDimension2_;
    QLabel* lblLowerLimitText_;
    QLabel* lblLowerLimit_;
    QLabel* lblDimension3_;
    QLabel* lblUpperLimitText_;
    QLabel* lblUpperLimit_;
    QLabel* lblDimension4_;
    QGroupBox* fraFault_;
    QLabel* lblFaultText_;
    DialogButtons buttons_;
};

}  // namespace paramorph
