#pragma once

#include <string>

#include "ui/ValueListSelector.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace paramorph {

// The bit-field editor: one row per described bit with its state and the meanings of both
// states. A click on a row, or Space on the highlighted row, toggles its bit (a double click
// toggles once). Accept and OK store the bits as a text of 16 binary digits. A read-only bit field
// is only shown.
class frmSelectBitValues : public ValueListSelector {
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

private slots:
    void lvwBitValues_ItemClick(QTreeWidgetItem* item);

protected:
    void cmdAccept_Click() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static void ShowState(QTreeWidgetItem* item, int value);

    int lastClickedBit_ = -1;
    QTreeWidget* lvwBitValues_;
};

}  // namespace paramorph
