/*
 * Edits one numeric parameter value. ShowValues binds the record and fills the labels; OK and
 * Accept both go through ValidateNewValue, which may first offer a rounded text, then hands the
 * typed text to the record and asks it for a fault. Only a value that passes is sent to the
 * receiver. The record is changed in place, so the dialog and its caller work on the same object.
 */
#include "ui/frmInputValue.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/CLogInfo.h"
#include "model/CParameterKR4.h"
#include "model/MessageNumbers.h"
#include "model/ValueFormat.h"
#include "ui/UiText.h"
#include "ui/ValueReceiver.h"

namespace paramorph {

// The receiver is only pointed to and may be null; accepted values then stay in the record alone.
frmInputValue::frmInputValue(ValueReceiver* receiver, QWidget* parent)
    : QDialog(parent), receiver_(receiver) {
    setObjectName(QStringLiteral("frmInputValue"));
    setModal(true);

    auto* values = new QFrame(this);
    values->setObjectName(QStringLiteral("fraValues"));
    values->setFrameShape(QFrame::StyledPanel);
    lblCurrentValueText_ = MakeLabel(values, "lblCurrentValueText");
    lblCurrentValue_ = MakeLabel(values, "lblCurrentValue");
    lblCurrentValue_->setMinimumWidth(110);
    lblCurrentValue_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblDimension1_ = MakeLabel(values, "lblDimension1");
    lblNewValue_ = MakeLabel(values, "lblNewValue");
    txtNewValue_ = new QLineEdit(values);
    txtNewValue_->setObjectName(QStringLiteral("txtNewValue"));
    txtNewValue_->setMinimumWidth(140);
    lblDimension2_ = MakeLabel(values, "lblDimension2");
    lblLowerLimitText_ = MakeLabel(values, "lblLowerLimitText");
    lblLowerLimit_ = MakeLabel(values, "lblLowerLimit");
    lblDimension3_ = MakeLabel(values, "lblDimension3");
    lblUpperLimitText_ = MakeLabel(values, "lblUpperLimitText");
    lblUpperLimit_ = MakeLabel(values, "lblUpperLimit");
    lblDimension4_ = MakeLabel(values, "lblDimension4");

    // Current and new value side by side on the first line, the limits below.
    auto* grid = new QGridLayout(values);
    grid->addWidget(lblCurrentValueText_, 0, 0);
    grid->addWidget(lblCurrentValue_, 0, 1);
    grid->addWidget(lblDimension1_, 0, 2);
    grid->addItem(new QSpacerItem(24, 1), 0, 3);
    grid->addWidget(lblNewValue_, 0, 4);
    grid->addWidget(txtNewValue_, 0, 5);
    grid->addWidget(lblDimension2_, 0, 6);
    grid->addWidget(lblLowerLimitText_, 1, 0);
    grid->addWidget(lblLowerLimit_, 1, 1);
    grid->addWidget(lblDimension3_, 1, 2);
    grid->addWidget(lblUpperLimitText_, 2, 0);
    grid->addWidget(lblUpperLimit_, 2, 1);
    grid->addWidget(lblDimension4_, 2, 2);
    grid->setColumnStretch(5, 1);

    fraFault_ = new QGroupBox(this);
    fraFault_->setObjectName(QStringLiteral("fraFault"));
    lblFaultText_ = MakeLabel(fraFault_, "lblFaultText");
    lblFaultText_->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    auto* faultLayout = new QVBoxLayout(fraFault_);
    faultLayout->addWidget(lblFaultText_);

    // Has to come before the connects and SetCaptions below, which use these buttons.
    buttons_ = MakeDialogButtons(this, DialogButtons::OkCancelAccept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(values);
    layout->addWidget(fraFault_);
    layout->addLayout(buttons_.row);

    connect(buttons_.ok, &QPushButton::clicked, this, &frmInputValue::cmdOk_Click);
    connect(buttons_.cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons_.accept, &QPushButton::clicked, this, &frmInputValue::cmdAccept_Click);
    SetCaptions();
}

void frmInputValue::SetCaptions() {
    lblCurrentValueText_->setText(UiText(MsgCurrentValue));
    lblNewValue_->setText(UiText(MsgNewValue));
    lblLowerLimitText_->setText(UiText(MsgLowerLimit));
    lblUpperLimitText_->setText(UiText(MsgUpperLimit));
    fraFault_->setTitle(UiText(MsgFaultCause));
    buttons_.SetCaptions();
}

void frmInputValue::ShowValues(CParameterKR4* objPar) {
    // A null record is stored too: the labels keep their texts, and ValidateNewValue then refuses
    // any input.
    objPar_ = objPar;
    if (!objPar_) return;
    // An indexed parameter is titled by its key, since the number alone does not tell its indexes
    // apart.
    const std::string id =
        objPar_->isIndexed() ? objPar_->key() : std::to_string(objPar_->number());
    setWindowTitle(QString::fromStdString("P" + id + "  " + objPar_->text()));
    const QString value = QString::fromStdString(objPar_->SValue());
    lblCurrentValue_->setText(value);
    // The field starts with the current value, so pressing OK at once submits that value again.
    txtNewValue_->setText(value);
    txtNewValue_->selectAll();  // typing replaces the old value
    lblLowerLimit_->setText(QString::fromStdString(objPar_->SLowerLimitText()));
    lblUpperLimit_->setText(QString::fromStdString(objPar_->SUpperLimitText()));
    const QString unit = QString::fromStdString(objPar_->dimension());
    for (QLabel* label : {lblDimension1_, lblDimension2_, lblDimension3_, lblDimension4_})
        label->setText(unit);
}

int frmInputValue::KeptDecimals(int dataType) {
    // A negative result means that decimals do not apply; RoundedText stops on it.
    return dataType == FormatInteger ? 0 : DecimalsOfFormat(dataType);
}

// Returns a text only when rounding needs the user's consent. With two decimals kept, "1.2345"
// goes on to the parser and comes back rounded, while "1.500" counts as one decimal and gives
// nullopt.
std::optional<std::string> frmInputValue::RoundedText(int dataType, const std::string& typed,
                                                      char separator) {
    // Decimals the value keeps: none for integers, those of its format for decimal numbers.
    const int kept = KeptDecimals(dataType);
    if (kept < 0) return std::nullopt;
    const std::string text(TrimSpaces(typed));
    // With an exponent the digits after the point do not tell the number of decimals: "1.25e2" is
    // 125.
    if (text.find_first_of("eE") != std::string::npos) return std::nullopt;
    // Full stop and comma both count here, whatever the separator is; the last one starts the
    // fraction, so "1,234.5" has the fraction "5".
    const auto point = text.find_last_of(".,");
    if (point == std::string::npos) return std::nullopt;
    std::string fraction = text.substr(point + 1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    // Digits that fit need no rounding. This also ends the exchange with the user: the rounded
    // text put into the field passes here on the next press.
    if (static_cast<int>(fraction.size()) <= kept) return std::nullopt;
    std::optional<ParValue> value;
    std::string normalised = text;
    // Text that does not parse is no case for rounding; nullopt lets ValidateNewValue hand it to
    // the record, which reports the fault.
    if (!ParseValueTarget(dataType, text, value, normalised, separator) || !value)
        return std::nullopt;
    if (normalised == text) return std::nullopt;
    return normalised;
}

// Returns true only when a record is set and has taken the value; callers rely on this when they
// dereference objPar_. Each false return with a record leaves a message in the fault label. The
// rounding check has to precede SetSValue, or the record would get the long value without the user
// seeing the change.
bool frmInputValue::ValidateNewValue() {
    lblFaultText_->clear();
    if (!objPar_) return false;
    const std::string typed = txtNewValue_->text().toStdString();
    // More decimals than the parameter keeps: show the rounded value first; the next OK or
    // Accept takes it.
    if (const auto rounded = RoundedText(objPar_->DataType(), typed, decimalSeparator_)) {
        // The record is untouched at this point; only the field changes, selected so that typing
        // replaces it.
        txtNewValue_->setText(QString::fromStdString(*rounded));
        txtNewValue_->selectAll();
        const int kept = KeptDecimals(objPar_->DataType());
        lblFaultText_->setText(kept == 0 ? UiText(MsgRoundedWhole)
                                         : UiText(MsgRoundedDecimals, QString::number(kept)));
        return false;
    }
    // BadValue and FaultText report on the value just set, so this call comes first.
    objPar_->SetSValue(typed, decimalSeparator_);
    if (objPar_->BadValue()) {
        lblFaultText_->setText(FaultCaption(objPar_->FaultText()));
        return false;
    }
    // Set only after the fault check, and before the callers pass the record on, so the receiver
    // sees the new status.
    objPar_->loginfo().SetParType(ParTypeUserInput);
    return true;
}

// A refused value keeps the dialog open with the message showing; the receiver is served before
// the dialog closes.
void frmInputValue::cmdOk_Click() {
    if (!ValidateNewValue()) return;
    if (receiver_) receiver_->PutValueToKR4x(*objPar_);
    accept();
}

// Like OK, but the dialog stays open for further values.
void frmInputValue::cmdAccept_Click() {
    if (!ValidateNewValue()) return;
    // Read back from the record, so both places show the value as it holds it rather than as it
    // was typed.
    const QString value = QString::fromStdString(objPar_->SValue());
    txtNewValue_->setText(value);
    lblCurrentValue_->setText(value);
    if (receiver_) receiver_->PutValueToKR4x(*objPar_);
}

}  // namespace paramorph
