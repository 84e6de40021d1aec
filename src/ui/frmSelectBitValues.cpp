#include "ui/frmSelectBitValues.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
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
    : QDialog(parent), receiver_(receiver) {
    setObjectName(QStringLiteral("frmSelectBitValues"));
    setModal(true);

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

    const SelectorButtons buttons = MakeSelectorButtons(this);
    cmdOk_ = buttons.ok;
    cmdCancel_ = buttons.cancel;
    cmdAccept_ = buttons.accept;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvwBitValues_, 1);
    layout->addLayout(buttons.row);
    resize(TwipsToPixels(9000, LogicalDpi(this)), TwipsToPixels(5600, LogicalDpi(this)));

    connect(lvwBitValues_, &QTreeWidget::itemClicked, this,
            &frmSelectBitValues::lvwBitValues_ItemClick);
    // A double click has no action of its own, but its second press is a click like any
    // other (the list reports it only as the double click).
    connect(lvwBitValues_, &QTreeWidget::itemDoubleClicked, this,
            &frmSelectBitValues::lvwBitValues_ItemClick);
    connect(cmdOk_, &QPushButton::clicked, this, &frmSelectBitValues::cmdOk_Click);
    connect(cmdAccept_, &QPushButton::clicked, this, &frmSelectBitValues::cmdAccept_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);  // so does the close box
    lastClickedBit_ = -1;
    SetCaptions();
}

void frmSelectBitValues::SetCaptions() {
    cmdOk_->setText(UiText(MsgOk));
    cmdCancel_->setText(UiText(MsgCancel));
    cmdAccept_->setText(UiText(MsgAccept));
}

void frmSelectBitValues::ShowBitValues(CParameterKR4& objPar) {
    objPar_ = &objPar;
    lines_ = objPar.GetEnumBitTexts();
    lastClickedBit_ = -1;
    cmdAccept_->setEnabled(false);

    // A read-only bit field is only shown: greyed list, only a Close button.
    const bool readOnly = objPar.ReadOnly();
    SetListViewOnly(lvwBitValues_, readOnly);
    cmdOk_->setVisible(!readOnly);
    cmdAccept_->setVisible(!readOnly);
    cmdCancel_->setText(UiText(readOnly ? MsgClose : MsgCancel));
    setWindowTitle(EditorCaption(objPar));

    lvwBitValues_->clear();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const CEnumBitText& line = lines_[i];
        auto* item = new QTreeWidgetItem(lvwBitValues_);
        item->setText(0, QStringLiteral("Bit%1:").arg(line.LineNr));
        item->setText(1, QString::number(line.Value));
        item->setText(2, QStringLiteral("(0:= ") + TrimmedText(line.Text1));
        item->setText(3, QStringLiteral("1:= ") + TrimmedText(line.Text2) + QStringLiteral(")"));
        item->setData(0, kLineRole, static_cast<qulonglong>(i));
    }
    lvwBitValues_->clearSelection();
}

void frmSelectBitValues::lvwBitValues_ItemClick(QTreeWidgetItem* item) {
    if (!item || !objPar_ || objPar_->ReadOnly()) return;
    const auto position = static_cast<std::size_t>(item->data(0, kLineRole).toULongLong());
    if (position >= lines_.size()) return;
    CEnumBitText& line = lines_[position];
    // The first click on a row only selects it; each further click on it flips its bit.
    if (line.LineNr == lastClickedBit_) {
        line.Value = line.Value == 0 ? 1 : 0;
        item->setText(1, QString::number(line.Value));
        cmdAccept_->setEnabled(true);
    } else {
        lastClickedBit_ = line.LineNr;
    }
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
    objPar_->loginfo().SetParType(ParTypeUserInput);
    if (receiver_) receiver_->PutValueToKR4x(*objPar_);
    cmdAccept_->setEnabled(false);
    lastClickedBit_ = -1;
}

void frmSelectBitValues::cmdOk_Click() {
    cmdAccept_Click();
    accept();
}

}  // namespace paramorph
