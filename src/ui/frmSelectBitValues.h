#pragma once

#include <QDialog>
#include <string>
#include <vector>

#include "model/CEnumBitText.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace paramorph {

class CParameterKR4;
class ValueReceiver;

// The bit-field editor: one row per described bit with its state and the meanings of both
// states. A click on a row, or Space on the highlighted row, toggles its bit (a double click
// toggles once). Accept and OK store the bits as a text of 16 binary digits. A read-only bit field
// is only shown.
class frmSelectBitValues : public QDialog {
    Q_OBJECT
public:
    // `receiver` gets every accepted value (the main window); may be null.
    explicit frmSelectBitValues(ValueReceiver* receiver, QWidget* parent = nullptr);

    // Fills the dialog from the record to edit; the record must outlive the dialog.
    void ShowBitValues(CParameterKR4& objPar);

    // The digit text Accept stores for the bit states shown: the highest described bit
    // first, bit 0 last, padded on the left with "0" to 16 digits.
    std::string ComposedBitText() const;

    // Bit number of the row toggled last, -1 when none (also after every Accept).
    int lastClickedBit() const { return lastClickedBit_; }

    QTreeWidget* lvwBitValues() const { return lvwBitValues_; }
    QPushButton* cmdOk() const { return cmdOk_; }
    QPushButton* cmdCancel() const { return cmdCancel_; }
    QPushButton* cmdAccept() const { return cmdAccept_; }

private slots:
    void lvwBitValues_ItemClick(QTreeWidgetItem* item);
    void cmdOk_Click();
    void cmdAccept_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SetCaptions();
    static void ShowState(QTreeWidgetItem* item, int value);

    ValueReceiver* receiver_;
    CParameterKR4* objPar_ = nullptr;
    std::vector<CEnumBitText> lines_;  // their Value follows the user's flips
    int lastClickedBit_ = -1;

    QTreeWidget* lvwBitValues_;
    QPushButton* cmdOk_;
    QPushButton* cmdCancel_;
    QPushButton* cmdAccept_;
};

}  // namespace paramorph
