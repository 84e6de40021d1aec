#pragma once

#include <QDialog>
#include <QStringList>
#include <string>
#include <vector>

#include "ui/DialogParts.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace paramorph {

class CParameterKR4;
class SourceList;
class ValueReceiver;

// What the connector and the binector selector have in common: a list of the output
// parameters (the two fixed sources first), a second list with the indices or bits of the
// output clicked last, the resulting value text "number:index" in a field, and OK, Cancel
// and Accept. The two selectors supply the second list's rows and their texts.
class SourceSelector : public QDialog {
    Q_OBJECT
public:
    // Names, fixed texts and captions that tell the two selectors apart.
    struct Design {
        // "Connector" or "Binector": the objects are named after it, frmSelect<kind>,
        // lbl<kind>, lvw<kind>s, lbl<kind>NrText and txt<kind>Nr.
        const char* kind;
        const char* subLabelName;
        const char* subListName;
        QStringList subTitles;   // column titles of the second list
        QString rowPrefix;       // "K " or "B " before the output number
        QString captionSuffix;   // ": Konnektoren" or ": Binektoren" in the interface language
        int outputLabelMessage;  // captions: message numbers
        int subLabelMessage;
        int numberLabelMessage;
        bool listsStacked;  // second list below the first rather than beside it
    };

    // The output the user clicked last (or the preselected one), null when none.
    CParameterKR4* selectedOutput() const { return selectedOutput_; }
    // The value OK and Accept store.
    const std::string& newValueText() const { return newValueText_; }

    QPushButton* cmdOk() const { return buttons_.ok; }
    QPushButton* cmdCancel() const { return buttons_.cancel; }
    QPushButton* cmdAccept() const { return buttons_.accept; }
    // Shown only when the record refuses the value text (with the record's fault text).
    QLabel* lblFaultText() const { return lblFaultText_; }

protected:
    void showEvent(QShowEvent* event) override;
    SourceSelector(ValueReceiver* receiver, const Design& design, QWidget* parent);

    // The filling: keeps record and list, preselects the current output and its index or
    // bit, shows the current value.
    void ShowSources(CParameterKR4& objPar, const SourceList& outputs);

    // Adds the rows of the second list for the output just clicked (the list is empty).
    virtual void FillSubList(CParameterKR4& output) = 0;
    // Adds one row to the second list carrying `subIndex`; the row of the current index
    // is selected and scrolled into view.
    QTreeWidgetItem* AddSubRow(int subIndex, const QStringList& cells);

    const SourceList* outputs() const { return outputs_; }
    QTreeWidget* outputList() const { return outputList_; }
    QTreeWidget* subList() const { return subList_; }
    QLineEdit* numberField() const { return numberField_; }

private slots:
    void OutputList_ItemClick(QTreeWidgetItem* item);
    void SubList_ItemClick(QTreeWidgetItem* item);
    void OutputList_DblClick(QTreeWidgetItem* item);
    void SubList_DblClick(QTreeWidgetItem* item);
    void cmdOk_Click();
    void cmdAccept_Click();

private:
    void SetCaptions();
    void SetNewValueText(std::string text);
    // Hands newValueText to the record; on success status "user input" and back to the
    // grid. False when the record refuses the text (its old value stays).
    bool StoreNewValue();

    ValueReceiver* receiver_;
    Design design_;
    CParameterKR4* objPar_ = nullptr;
    const SourceList* outputs_ = nullptr;
    std::vector<CParameterKR4*> rows_;  // the output of each row of the first list
    CParameterKR4* selectedOutput_ = nullptr;
    std::string newValueText_;
    // The user picked an output or an index / bit (click or keys) since the opening; the
    // preselection on opening is no choice.
    bool userChose_ = false;
    bool filling_ = false;
    int currentNumber_ = -1;
    int currentIndex_ = -1;

    QLabel* outputLabel_;
    QTreeWidget* outputList_;
    QLabel* subLabel_;
    QTreeWidget* subList_;
    QLabel* numberLabel_;
    QLineEdit* numberField_;
    QLabel* lblFaultText_;
    DialogButtons buttons_;
};

}  // namespace paramorph
