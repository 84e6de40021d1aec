#include "ui/frmSelectEnumValues.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

#include "model/CLogInfo.h"
#include "model/CParameterKR4.h"
#include "model/MessageNumbers.h"
#include "model/ValueFormat.h"
#include "ui/SelectorSupport.h"
#include "ui/Twips.h"
#include "ui/UiText.h"
#include "ui/ValueReceiver.h"

namespace paramorph {

namespace {
constexpr int kLineRole = Qt::UserRole;  // position of the row's line in lines_
}

frmSelectEnumValues::frmSelectEnumValues(ValueReceiver* receiver, QWidget* parent)
    : ValueListSelector(receiver, "frmSelectEnumValues", parent) {
    fraCurrentValue_ = new QGroupBox(this);
    fraCurrentValue_->setObjectName(QStringLiteral("fraCurrentValue"));
    lblCurrentValue_ = new QLabel(fraCurrentValue_);
    lblCurrentValue_->setObjectName(QStringLiteral("lblCurrentValue"));
    lblCurrentValue_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* currentLayout = new QVBoxLayout(fraCurrentValue_);
    currentLayout->addWidget(lblCurrentValue_);

    fraNewValue_ = new QGroupBox(this);
    fraNewValue_->setObjectName(QStringLiteral("fraNewValue"));
    lvwEnumValues_ = MakeReportList(fraNewValue_, "lvwEnumValues", {QString(), QString()});
    // The number column is narrow; the text column takes the rest of the list's width.
    lvwEnumValues_->header()->setStretchLastSection(true);
    lvwEnumValues_->setColumnWidth(0, TwipsToPixels(900, LogicalDpi(this)));
    auto* newLayout = new QVBoxLayout(fraNewValue_);
    newLayout->addWidget(lvwEnumValues_);

    MakeButtons(lvwEnumValues_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraCurrentValue_);
    layout->addWidget(fraNewValue_, 1);
    layout->addLayout(buttons_.row);
    resize(TwipsToPixels(6000, LogicalDpi(this)), TwipsToPixels(5200, LogicalDpi(this)));

    connect(lvwEnumValues_, &QTreeWidget::itemClicked, this,
            &frmSelectEnumValues::lvwEnumValues_ItemClick);
    // The highlighted row is the choice, also when the keys moved the highlight (the
    // highlight of the current value on opening is not).
    connect(lvwEnumValues_, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> selected = lvwEnumValues_->selectedItems();
        if (!selected.isEmpty() && !filling_) lvwEnumValues_ItemClick(selected.front());
    });
    connect(lvwEnumValues_, &QTreeWidget::itemDoubleClicked, this,
            &frmSelectEnumValues::lvwEnumValues_DblClick);
    SetCaptions();
}

void frmSelectEnumValues::SetCaptions() {
    fraCurrentValue_->setTitle(UiText(MsgEnumCurrentValue));
    fraNewValue_->setTitle(UiText(MsgEnumNewValue));
}

void frmSelectEnumValues::ShowEnumValues(CParameterKR4& objPar) {
    const bool readOnly = TakeRecord(objPar);
    selectedLine_.reset();

    // A rule message in the interface language.
    lblCurrentValue_->setText(QStringLiteral("  ") + StoredMessageCaption(objPar.SValue()) +
                              QStringLiteral("  ") + QString::fromStdString(objPar.valueText()));

    filling_ = true;
    lvwEnumValues_->clear();
    // Only the values the description names: a number without a text is no value of the
    // parameter (the review flags it), so it is not offered.
    std::vector<QTreeWidgetItem*> itemOfNumber;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const QString text = TrimmedText(lines_[i].Text1);
        if (text.isEmpty()) continue;
        auto* item = new QTreeWidgetItem(lvwEnumValues_);
        item->setText(0, QStringLiteral(" %1").arg(lines_[i].LineNr));
        item->setText(1, text);
        item->setData(0, kLineRole, static_cast<qulonglong>(i));
        const int number = lines_[i].LineNr;
        if (number < 0) continue;
        if (itemOfNumber.size() <= static_cast<std::size_t>(number))
            itemOfNumber.resize(static_cast<std::size_t>(number) + 1, nullptr);
        itemOfNumber[static_cast<std::size_t>(number)] = item;
    }

    // Highlight the row of the current value. This alone does not choose a line: OK keeps the
    // value as it is.
    const auto rowOf = [&itemOfNumber](const ParValue& value) -> QTreeWidgetItem* {
        if (HoldsNoValue(value)) return nullptr;
        const std::optional<std::int32_t> number = value.ToInt32();
        if (!number || *number < 0 || static_cast<std::size_t>(*number) >= itemOfNumber.size())
            return nullptr;
        return itemOfNumber[static_cast<std::size_t>(*number)];
    };
    QTreeWidgetItem* const current = rowOf(objPar.Value());
    if (current) SelectAndShow(current);
    filling_ = false;
    // A value still waiting for a decision, or one that is none of the listed values: the
    // default's row is highlighted and chosen, so that OK takes what the list shows. Without a
    // default OK waits for a choice.
    if (!current && !readOnly) {
        if (QTreeWidgetItem* fallback = rowOf(objPar.Default())) SelectAndShow(fallback);
    }
    buttons_.ok->setEnabled(readOnly || current != nullptr || selectedLine_.has_value());
    if (!readOnly) lvwEnumValues_->setFocus();
}

void frmSelectEnumValues::lvwEnumValues_ItemClick(QTreeWidgetItem* item) {
    if (!item || !objPar_ || objPar_->ReadOnly()) return;
    selectedLine_ = static_cast<std::size_t>(item->data(0, kLineRole).toULongLong());
    buttons_.accept->setEnabled(true);
    buttons_.ok->setEnabled(true);
}

void frmSelectEnumValues::lvwEnumValues_DblClick(QTreeWidgetItem* item) {
    if (!item || !objPar_ || objPar_->ReadOnly()) return;
    lvwEnumValues_ItemClick(item);
    cmdOk_Click();
}

void frmSelectEnumValues::cmdAccept_Click() {
    if (!objPar_ || !selectedLine_ || *selectedLine_ >= lines_.size()) return;
    const CEnumBitText& line = lines_[*selectedLine_];
    // An enumeration value is one of the listed lines: stored without a limit check.
    objPar_->SetValue(ParValue::Int32(line.LineNr));
    lblCurrentValue_->setText(QStringLiteral(" ") + QString::fromStdString(objPar_->SValue()) +
                              QStringLiteral(" ") + TrimmedText(line.Text1));
    StoreUserInput();
    buttons_.accept->setEnabled(false);
}

}  // namespace paramorph
