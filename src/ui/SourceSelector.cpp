#include "ui/SourceSelector.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "description/SourceList.h"
#include "model/CLogInfo.h"
#include "model/CParameterKR4.h"
#include "model/MessageNumbers.h"
#include "model/ValueFormat.h"
#include "ui/SelectorSupport.h"
#include "ui/UiText.h"
#include "ui/ValueReceiver.h"

namespace paramorph {

namespace {
constexpr int kRowRole = Qt::UserRole;  // output rows: position in rows_; second list: index or bit
}  // namespace

SourceSelector::SourceSelector(ValueReceiver* receiver, const Design& design, QWidget* parent)
    : QDialog(parent), receiver_(receiver), design_(design) {
    const std::string kind = design.kind;
    setObjectName(QString::fromStdString("frmSelect" + kind));
    setModal(true);

    outputLabel_ = MakeLabel(this, ("lbl" + kind).c_str());
    outputList_ = MakeReportList(this, ("lvw" + kind + "s").c_str(),
                                 {UiText(MsgListColumnNumber), UiText(MsgListColumnName)});
    outputList_->header()->setStretchLastSection(true);
    KeepSelectionVisible(outputList_);
    subLabel_ = MakeLabel(this, design.subLabelName);
    subList_ = MakeReportList(this, design.subListName, design.subTitles);
    KeepSelectionVisible(subList_);

    numberLabel_ = MakeLabel(this, ("lbl" + kind + "NrText").c_str());
    // The field only shows the value that will be stored; it takes no typing.
    numberField_ = new QLineEdit(this);
    numberField_->setObjectName(QString::fromStdString("txt" + kind + "Nr"));
    numberField_->setReadOnly(true);
    numberField_->setFocusPolicy(Qt::NoFocus);
    ShowButtonFaceBackground(numberField_);
    lblFaultText_ = MakeLabel(this, "lblFaultText");
    lblFaultText_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    lblFaultText_->hide();

    buttons_ = MakeSelectorButtons(this);

    auto* lists = new QGridLayout;
    if (design.listsStacked) {
        lists->addWidget(outputLabel_, 0, 0);
        lists->addWidget(outputList_, 1, 0);
        lists->addWidget(subLabel_, 2, 0);
        lists->addWidget(subList_, 3, 0);
        lists->setRowStretch(1, 2);
        lists->setRowStretch(3, 3);
    } else {
        lists->addWidget(outputLabel_, 0, 0);
        lists->addWidget(outputList_, 1, 0);
        lists->addWidget(subLabel_, 0, 1);
        lists->addWidget(subList_, 1, 1);
        lists->setColumnStretch(0, 3);
        lists->setColumnStretch(1, 2);
        lists->setRowStretch(1, 1);
    }
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(numberLabel_);
    numberRow->addWidget(numberField_);
    numberRow->addWidget(lblFaultText_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(numberRow);
    layout->addLayout(buttons_.row);

    connect(outputList_, &QTreeWidget::itemClicked, this, &SourceSelector::OutputList_ItemClick);
    // The highlighted row is the choice, also when the keys moved the highlight.
    // (A list that gets the focus only marks a row as current without highlighting it:
    // that is no choice.)
    connect(outputList_, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = outputList_->selectedItems();
        if (!selected.isEmpty() && !filling_) OutputList_ItemClick(selected.front());
    });
    connect(subList_, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = subList_->selectedItems();
        if (!selected.isEmpty() && !filling_) SubList_ItemClick(selected.front());
    });
    connect(subList_, &QTreeWidget::itemClicked, this, &SourceSelector::SubList_ItemClick);
    connect(outputList_, &QTreeWidget::itemDoubleClicked, this,
            &SourceSelector::OutputList_DblClick);
    connect(subList_, &QTreeWidget::itemDoubleClicked, this, &SourceSelector::SubList_DblClick);
    connect(buttons_.ok, &QPushButton::clicked, this, &SourceSelector::cmdOk_Click);
    connect(buttons_.accept, &QPushButton::clicked, this, &SourceSelector::cmdAccept_Click);
    // So does the close box.
    connect(buttons_.cancel, &QPushButton::clicked, this, &QDialog::reject);
    SetCaptions();
}

void SourceSelector::SetCaptions() {
    outputLabel_->setText(UiText(design_.outputLabelMessage));
    subLabel_->setText(UiText(design_.subLabelMessage));
    numberLabel_->setText(UiText(design_.numberLabelMessage));
    buttons_.SetCaptions();
}

void SourceSelector::SetNewValueText(std::string text) {
    newValueText_ = std::move(text);
    numberField_->setText(QString::fromStdString(newValueText_));
}

void SourceSelector::ShowSources(CParameterKR4& objPar, const SourceList& outputs) {
    objPar_ = &objPar;
    outputs_ = &outputs;
    selectedOutput_ = nullptr;
    userChose_ = false;
    filling_ = true;
    rows_.clear();
    outputList_->clear();
    subList_->clear();
    lblFaultText_->clear();
    lblFaultText_->hide();

    const SourceReference current = ParseSourceReference(objPar.SValue());
    currentNumber_ = current.number;
    currentIndex_ = current.index;

    setWindowTitle(EditorCaption(objPar) + design_.captionSuffix);

    for (CParameterKR4* entry : outputs) {
        if (!entry || entry->index() != 0) continue;
        auto* item = new QTreeWidgetItem(outputList_);
        item->setText(0,
                      design_.rowPrefix + QString::number(entry->number()) + QStringLiteral(":"));
        item->setText(1, QString::fromStdString(entry->text()));
        item->setData(0, kRowRole, static_cast<qulonglong>(rows_.size()));
        rows_.push_back(entry);
        if (currentNumber_ >= 0 && entry->number() == currentNumber_) {
            // The current output with its current index or bit highlighted; from now on
            // every output clicked gets its first row preselected.
            SelectAndShow(item);
            OutputList_ItemClick(item);
            buttons_.accept->setEnabled(false);
            currentIndex_ = 0;
        }
    }
    SetNewValueText(objPar.SValue());
    userChose_ = false;
    filling_ = false;
    outputList_->setFocus();
}

void SourceSelector::OutputList_ItemClick(QTreeWidgetItem* item) {
    if (!item) return;
    const auto row = static_cast<std::size_t>(item->data(0, kRowRole).toULongLong());
    if (row >= rows_.size()) return;
    // Refilling the second list moves its highlight: that is not a choice of its own.
    const bool filling = filling_;
    filling_ = true;
    selectedOutput_ = rows_[row];
    SetNewValueText(ParRefText(*selectedOutput_, true));
    subList_->clear();
    FillSubList(*selectedOutput_);
    filling_ = filling;
    // The preselected row of the index or bit list names the value.
    if (QTreeWidgetItem* sub = subList_->currentItem(); sub && sub->isSelected())
        SetNewValueText(std::to_string(selectedOutput_->number()) + ":" +
                        std::to_string(sub->data(0, kRowRole).toInt()));
    userChose_ = !filling_;
    buttons_.accept->setEnabled(true);
}

QTreeWidgetItem* SourceSelector::AddSubRow(int subIndex, const QStringList& cells) {
    auto* item = new QTreeWidgetItem(subList_, cells);
    item->setData(0, kRowRole, subIndex);
    if (subIndex == currentIndex_) SelectAndShow(item);
    return item;
}

void SourceSelector::SubList_ItemClick(QTreeWidgetItem* item) {
    if (!item || !selectedOutput_) return;
    const int subIndex = item->data(0, kRowRole).toInt();
    SetNewValueText(std::to_string(selectedOutput_->number()) + ":" + std::to_string(subIndex));
    userChose_ = true;
    buttons_.accept->setEnabled(true);
}

void SourceSelector::OutputList_DblClick(QTreeWidgetItem* item) {
    if (!item) return;
    // The click of the double click has normally chosen the row already.
    const auto row = static_cast<std::size_t>(item->data(0, kRowRole).toULongLong());
    if (row < rows_.size() && selectedOutput_ != rows_[row]) OutputList_ItemClick(item);
    userChose_ = true;
    cmdOk_Click();
}

void SourceSelector::SubList_DblClick(QTreeWidgetItem* item) {
    if (!item) return;
    SubList_ItemClick(item);
    cmdOk_Click();
}

bool SourceSelector::StoreNewValue() {
    if (!objPar_) return false;
    // Without a choice there is nothing to store: the current value (which may be a text
    // the conversion left, not a signal reference at all) must not become a user entry.
    if (!userChose_) return true;
    objPar_->SetSValue(newValueText_);
    // A refused text leaves the old value: then it is no user input, and the grid row
    // stays as it is.
    if (objPar_->BadValue()) {
        lblFaultText_->setText(FaultCaption(objPar_->FaultText()));
        lblFaultText_->show();
        return false;
    }
    lblFaultText_->clear();
    lblFaultText_->hide();
    objPar_->loginfo().SetParType(ParTypeUserInput);
    if (receiver_) receiver_->PutValueToKR4x(*objPar_);
    return true;
}

void SourceSelector::cmdAccept_Click() {
    if (!userChose_) return;
    if (StoreNewValue()) buttons_.accept->setEnabled(false);
}

void SourceSelector::cmdOk_Click() {
    if (StoreNewValue()) accept();
}

void SourceSelector::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The keys start in the list of outputs.
    outputList_->setFocus();
}

}  // namespace paramorph
