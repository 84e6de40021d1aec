#include "ui/frmSelectBitValues.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/CLogInfo.h"
#include "model/CParameterKR4.h"
#include "model/MessageNumbers.h"
#include "ui/SelectorSupport.h"
#include "ui/Twips.h"
#include "ui/UiText.h"
#include "ui/ValueReceiver.h"

namespace paramorph {

namespace {
constexpr int kLineRole = Qt::UserRole;  // position of the row's line in lines_
constexpr int kBitNumberTwips = 882;
constexpr int kStateTwips = 353;
constexpr int kDigits = 16;
}  // namespace

frmSelectBitValues::frmSelectBitValues(ValueReceiver* receiver, QWidget* parent)
    : ValueListSelector(receiver, "frmSelectBitValues", parent) {
    lvwBitValues_ =
        MakeReportList(this, "lvwBitValues", {QString(), QString(), QString(), QString()});
    // Bit number and state keep their designed widths; the two meaning columns share the
    // rest of the list's width equally.
    QHeaderView* header = lvwBitValues_->header();
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(TwipsToPixels(kStateTwips, LogicalDpi(this)));
    lvwBitValues_->setColumnWidth(0, TwipsToPixels(kBitNumberTwips, LogicalDpi(this)));
    lvwBitValues_->setColumnWidth(1, TwipsToPixels(kStateTwips, LogicalDpi(this)));
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->setSectionResizeMode(2, QHeaderView::Stretch);
    header->setSectionResizeMode(3, QHeaderView::Stretch);

    MakeButtons(lvwBitValues_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvwBitValues_, 1);
    layout->addLayout(buttons_.row);
    resize(TwipsToPixels(9000, LogicalDpi(this)), TwipsToPixels(5600, LogicalDpi(this)));

    connect(lvwBitValues_, &QTreeWidget::itemClicked, this,
            &frmSelectBitValues::lvwBitValues_ItemClick);
    // A double click is one gesture: its first press has toggled the bit already, the
    // second press (reported only as the double click) does nothing more.
    // Space toggles the highlighted bit.
    lvwBitValues_->installEventFilter(this);
}

void frmSelectBitValues::ShowBitValues(CParameterKR4& objPar) {
    const bool readOnly = TakeRecord(objPar);
    lastClickedBit_ = -1;

    lvwBitValues_->clear();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const CEnumBitText& line = lines_[i];
        auto* item = new QTreeWidgetItem(lvwBitValues_);
        item->setText(0, QStringLiteral("Bit%1:").arg(line.LineNr));
        ShowState(item, line.Value);
        item->setText(2, QStringLiteral("(0:= ") + TrimmedText(line.Text1));
        item->setText(3, QStringLiteral("1:= ") + TrimmedText(line.Text2) + QStringLiteral(")"));
        item->setData(0, kLineRole, static_cast<qulonglong>(i));
    }
    lvwBitValues_->clearSelection();
    if (!readOnly && lvwBitValues_->topLevelItemCount() > 0) {
        // The keys start on the first bit; nothing is highlighted until the user moves.
        lvwBitValues_->setCurrentItem(lvwBitValues_->topLevelItem(0), 0,
                                      QItemSelectionModel::NoUpdate);
        lvwBitValues_->setFocus();
    }
}

void frmSelectBitValues::lvwBitValues_ItemClick(QTreeWidgetItem* item) {
    if (!item || !objPar_ || objPar_->ReadOnly()) return;
    const auto position = static_cast<std::size_t>(item->data(0, kLineRole).toULongLong());
    if (position >= lines_.size()) return;
    CEnumBitText& line = lines_[position];
    // Every click on a row toggles its bit.
    line.Value = line.Value == 0 ? 1 : 0;
    ShowState(item, line.Value);
    lastClickedBit_ = line.LineNr;
    buttons_.accept->setEnabled(true);
}

void frmSelectBitValues::ShowState(QTreeWidgetItem* item, int value) {
    item->setText(1, QString::number(value));
    item->setData(1, Qt::CheckStateRole, value != 0 ? Qt::Checked : Qt::Unchecked);
}

bool frmSelectBitValues::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvwBitValues_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
            QTreeWidgetItem* current = lvwBitValues_->currentItem();
            if (current) {
                lvwBitValues_->setCurrentItem(current);  // highlighted as well
                lvwBitValues_ItemClick(current);
            }
            return true;
        }
    }
    return ValueListSelector::eventFilter(watched, event);
}

std::string frmSelectBitValues::ComposedBitText() const {
    std::string digits;
    for (const CEnumBitText& line : lines_)
        digits.insert(digits.begin(), line.Value != 0 ? '1' : '0');
    if (digits.size() < kDigits) digits.insert(0, kDigits - digits.size(), '0');
    return digits;
}

void frmSelectBitValues::cmdAccept_Click() {
    // Without any bit line (the value texts could not be read) there is nothing the user
    // could have set: storing sixteen zeros would wipe the value.
    if (!objPar_ || objPar_->ReadOnly() || lines_.empty()) return;
    // Bits above the highest described bit are not shown and go back as 0.
    objPar_->SetSValue(ComposedBitText());
    StoreUserInput();
    buttons_.accept->setEnabled(false);
    lastClickedBit_ = -1;
}

}  // namespace paramorph
