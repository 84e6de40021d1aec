#include "ui/frmLogView.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>

#include "description/CodePage1252.h"
#include "ui/UiText.h"

namespace paramorph {

frmLogView::frmLogView(const QString& logFile, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLogView"));
    setModal(true);
    setWindowTitle(UiText(MsgLogWindowTitle, QDir::toNativeSeparators(logFile)));

    txtLog_ = new QPlainTextEdit(this);
    txtLog_->setObjectName(QStringLiteral("txtLog"));
    txtLog_->setReadOnly(true);
    txtLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The log lines up its values in columns.
    txtLog_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    cmdClose_ = new QPushButton(UiText(903), this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    cmdClose_->setDefault(true);
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtLog_, 1);
    layout->addLayout(buttons);
    resize(900, 600);

    QFile file(logFile);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        QString text = QString::fromStdString(Cp1252ToUtf8(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        txtLog_->setPlainText(text);
        loaded_ = true;
    } else {
        txtLog_->setPlainText(UiText(MsgLogUnreadable, QDir::toNativeSeparators(logFile)));
    }
    txtLog_->setFocus();
}

}  // namespace paramorph
