/*
 * Lists header lines in a modal dialog. The constructor sends each line it is given through
 * EntryOf and adds the results in the same order, so row n of the list is header line n; OK closes
 * the dialog.
 */
#include "ui/frmDriveInfo.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/MessageNumbers.h"
#include "ui/UiText.h"

namespace paramorph {

// Drops the first character whatever it is, so ";Type\tA" becomes "Type A". An empty line returns
// early, because substr(1) would throw on it, and still takes up a row.
QString frmDriveInfo::EntryOf(const std::string& headerLine) {
    if (headerLine.empty()) return {};
    QString entry = QString::fromStdString(headerLine.substr(1));
    entry.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return entry;
}

frmDriveInfo::frmDriveInfo(const std::vector<std::string>& sourceHeader, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmDriveInfo"));
    setModal(true);
    lstDriveInfo_ = new QListWidget(this);
    lstDriveInfo_->setObjectName(QStringLiteral("lstDriveInfo"));
    for (const std::string& line : sourceHeader) lstDriveInfo_->addItem(EntryOf(line));
    cmdOk_ = new QPushButton(this);
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    cmdOk_->setDefault(true);
    connect(cmdOk_, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstDriveInfo_);
    layout->addLayout(buttons);
    resize(460, 260);

    setWindowTitle(UiText(MsgDriveInfoTitle));
    cmdOk_->setText(UiText(MsgOk));
}

}  // namespace paramorph
