#include "ui/QtHost.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include "app/AppContext.h"
#include "model/MessageNumbers.h"
#include "ui/AccessKeys.h"
#include "ui/VersionChoice.h"
#include "ui/frmLogView.h"
#include "ui/frmSelectLanguage.h"

namespace paramorph {

namespace {
QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Qt's file dialogs take and give paths with "/"; the rest of the program, the log and the
// messages use the system's own separator ("\" on Windows).
std::string FromDialogPath(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}
}  // namespace

namespace {

// The extension a name typed without one gets follows the chosen file type: "pdf" for
// "PDF (*.pdf)"; a type of any file keeps the one before.
void FollowFilterSuffix(QFileDialog& dialog) {
    auto apply = [&dialog](const QString& filter) {
        static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.(\\w+)"));
        const QRegularExpressionMatch match = pattern.match(filter);
        if (match.hasMatch()) dialog.setDefaultSuffix(match.captured(1));
    };
    apply(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, apply);
}

}  // namespace

QString QtHost::QtFilter(std::string_view filter) {
    const QStringList parts = ToQString(filter).split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& pattern : patterns) {
            pattern = pattern.trimmed();
            if (pattern == QStringLiteral("*.*")) pattern = QStringLiteral("*");
        }
        // Qt reads the patterns from the parentheses of the entry; a description that shows
        // them already keeps its own.
        const QString ownPatterns = QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' ')));
        if (description.endsWith(ownPatterns))
            entries << description;
        else
            entries << QStringLiteral("%1 %2").arg(description, ownPatterns);
    }
    return entries.join(QStringLiteral(";;"));
}

void QtHost::ShowMessageBox(std::string_view text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Paramorph"), ToQString(text),
                    QMessageBox::Ok, owner_);
    box.exec();
}

bool QtHost::AskRetry(std::string_view text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Paramorph"), ToQString(text),
                    QMessageBox::Ok | QMessageBox::Cancel, owner_);
    return box.exec() == QMessageBox::Ok;
}

void QtHost::ShowError(std::string_view text) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Paramorph"), ToQString(text),
                    QMessageBox::Ok, owner_);
    box.exec();
}

std::string QtHost::GetOpenFileName(std::string_view filter) {
    const QString path =
        QFileDialog::getOpenFileName(owner_, QString(), QString(), QtFilter(filter));
    return FromDialogPath(path);
}

std::string QtHost::GetSaveFileName(std::string_view filter, std::string_view initialName,
                                    const SaveNameRefused& refused) {
    QString initial = QDir::fromNativeSeparators(ToQString(initialName));
    for (;;) {
        QFileDialog dialog(owner_, QString(), initial, QtFilter(filter));
        dialog.setObjectName(QStringLiteral("dlgSaveTarget"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // A name typed without extension is saved as a DNL file, or with the extension of the
        // chosen file type where that names one ("Report (*.pdf)").
        dialog.setDefaultSuffix(QStringLiteral("dnl"));
        FollowFilterSuffix(dialog);
        // The question whether to replace a file comes after the name has been checked, so
        // that a name that is refused anyway (the source file) is not first offered for
        // replacing.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!initial.isEmpty()) dialog.selectFile(initial);
        if (dialog.exec() != QDialog::Accepted) return {};
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty()) return {};
        const std::string path = FromDialogPath(files.front());
        initial = files.front();
        if (refused && refused(path)) continue;
        if (QFileInfo::exists(files.front()) && !ConfirmReplace(files.front())) continue;
        return path;
    }
}

bool QtHost::ConfirmReplace(const QString& file) {
    // The file dialog's own question, in the language of its translations.
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("Paramorph"),
        QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
            .arg(QDir::toNativeSeparators(file)),
        QMessageBox::Yes | QMessageBox::No, owner_);
    box.setObjectName(QStringLiteral("dlgConfirmReplace"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::string QtHost::ChooseVersion(VersionKind kind, const std::vector<std::string>& candidates,
                                  std::string_view preselected) {
    return ChooseVersionWithDialog(owner_, kind, candidates, preselected);
}

std::optional<int> QtHost::ChooseLanguage(int current) {
    return ChooseLanguageWithDialog(owner_, current);
}

void QtHost::SetUpUnsavedChangesBox(QMessageBox& box, const Host& host) {
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QStringLiteral("Paramorph"));
    box.setText(QString::fromStdString(host.MessageText(MsgUnsavedChanges)));
    AddBoxButtons(box, {{QString::fromStdString(host.MessageText(MsgSaveButton)),
                         QMessageBox::AcceptRole, "cmdSave"},
                        {QString::fromStdString(host.MessageText(MsgDiscardButton)),
                         QMessageBox::DestructiveRole, "cmdDiscard"},
                        {QString::fromStdString(host.MessageText(MsgCancelButton)),
                         QMessageBox::RejectRole, "cmdCancel"}});
}

UnsavedAnswer QtHost::UnsavedAnswerOf(const QMessageBox& box) {
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == nullptr) return UnsavedAnswer::Cancel;
    if (clicked->objectName() == QStringLiteral("cmdSave")) return UnsavedAnswer::Save;
    if (clicked->objectName() == QStringLiteral("cmdDiscard")) return UnsavedAnswer::Discard;
    return UnsavedAnswer::Cancel;
}

UnsavedAnswer QtHost::AskUnsavedChanges() {
    QMessageBox box(owner_);
    SetUpUnsavedChangesBox(box, *this);
    box.exec();
    return UnsavedAnswerOf(box);
}

bool QtHost::OpenWithShell(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

void QtHost::OpenLog(const std::string& path) {
    const QString file = QString::fromStdString(path);
    // Where the desktop has no program for the log, the program shows it itself.
    if (!forceLogWindow_ && QDesktopServices::openUrl(QUrl::fromLocalFile(file))) return;
    frmLogView view(file, owner_);
    view.exec();
}

void QtHost::BeginBusy() { QApplication::setOverrideCursor(Qt::WaitCursor); }

void QtHost::EndBusy() { QApplication::restoreOverrideCursor(); }

void QtHost::Notify(WorkflowEvent event) { Forward(event); }

}  // namespace paramorph
