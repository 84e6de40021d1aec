#pragma once

#include <optional>

#include "ui/ValueListSelector.h"

class QGroupBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace paramorph {

// The enumeration selector: the user picks one value text line of an enumeration parameter
// instead of typing its number. A read-only enumeration is only shown.
class frmSelectEnumValues : public ValueListSelector {
    Q_OBJECT
public:
    // `receiver` gets every accepted value (the main window); may be null.
    explicit frmSelectEnumValues(ValueReceiver* receiver, QWidget* parent = nullptr);

    // Fills the dialog from the record to edit; the record must outlive the dialog.
    // Nothing is chosen after filling, whatever an earlier opening chose.
    void ShowEnumValues(CParameterKR4& objPar);

    QLabel* lblCurrentValue() const { return lblCurrentValue_; }
    QTreeWidget* lvwEnumValues() const { return lvwEnumValues_; }

private slots:
    void lvwEnumValues_ItemClick(QTreeWidgetItem* item);
    void lvwEnumValues_DblClick(QTreeWidgetItem* item);

protected:
    void cmdAccept_Click() override;

private:
    void SetCaptions();

    std::optional<std::size_t> selectedLine_;  // position in lines_ of the line clicked last
    bool filling_ = false;                     // the list is being filled: no choice

    QGroupBox* fraCurrentValue_;
    QLabel* lblCurrentValue_;
    QGroupBox* fraNewValue_;
    QTreeWidget* lvwEnumValues_;
};

}  // namespace paramorph
