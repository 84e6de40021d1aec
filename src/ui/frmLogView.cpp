/*
 * Shows a log file read-only in a modal window with a search. The constructor builds the text
 * view, the find row and the shortcuts, then loads the file once. Buttons, F3 keys and Enter in
 * the find field all end in FindInLog, which uses the text view's cursor as its position, so each
 * search goes on from the last match or from where the user clicked.
 */
#include "ui/frmLogView.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <string>

#include "description/CodePage1252.h"
#include "model/MessageNumbers.h"
#include "ui/AccessKeys.h"
#include "ui/UiText.h"

namespace paramorph {

frmLogView::frmLogView(const QString& logFile, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLogView"));
    setModal(true);
    setWindowTitle(UiText(MsgLogWindowTitle, QDir::toNativeSeparators(logFile)));

    txtLog_ = new QPlainTextEdit(this);
    txtLog_->setObjectName(QStringLiteral("txtLog"));
    txtLog_->setReadOnly(true);
    // A cursor for the keys as well: Ctrl+Home, Ctrl+End, the arrows, selecting with Shift.
    txtLog_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtLog_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The log lines up its values in columns.
    txtLog_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    // Creates the widgets that the layout below places, so it must run first.
    BuildFindRow();
    AddFindKeys();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(txtFind_, 2);
    buttons->addWidget(cmdFindNext_);
    buttons->addWidget(cmdFindPrevious_);
    buttons->addWidget(lblFindResult_, 1);
    buttons->addStretch(1);
    buttons->addWidget(cmdClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtLog_, 1);
    layout->addLayout(buttons);
    resize(900, 600);
    LoadLog(logFile);
    // Focus goes to the log rather than the find field, so the arrow and page keys work at once.
    txtLog_->setFocus();
}

void frmLogView::BuildFindRow() {
    // The find field's hint is the menu item's caption without its dots.
    QString findHint = UiText(MsgFind);
    // Handles three full stops as well as the single ellipsis character: "Find..." becomes "Find".
    while (findHint.endsWith(QLatin1Char('.')) || findHint.endsWith(QChar(0x2026)))
        findHint.chop(1);
    txtFind_ = new QLineEdit(this);
    txtFind_->setObjectName(QStringLiteral("txtFind"));
    txtFind_->setPlaceholderText(findHint);
    txtFind_->setClearButtonEnabled(true);
    txtFind_->installEventFilter(this);
    lblFindResult_ = new QLabel(this);
    lblFindResult_->setObjectName(QStringLiteral("lblFindResult"));
    lblFindResult_->setTextFormat(Qt::PlainText);
    // A "nothing found" message belongs to the old search text and goes as soon as that is edited.
    connect(txtFind_, &QLineEdit::textChanged, lblFindResult_, &QLabel::clear);

    // The three captions are passed together so that their access keys can be chosen to differ;
    // the indexes below follow this order.
    const QStringList captions =
        WithAccessKeys({UiText(MsgFindNext), UiText(MsgFindPrevious), UiText(MsgClose)});
    cmdFindNext_ = new QPushButton(captions[0], this);
    cmdFindNext_->setObjectName(QStringLiteral("cmdFindNext"));
    // An auto-default button would take over Enter while it has the focus; without it, Close stays
    // the default button.
    cmdFindNext_->setAutoDefault(false);
    connect(cmdFindNext_, &QPushButton::clicked, this, [this] { FindInLog(true); });
    cmdFindPrevious_ = new QPushButton(captions[1], this);
    cmdFindPrevious_->setObjectName(QStringLiteral("cmdFindPrevious"));
    cmdFindPrevious_->setAutoDefault(false);
    connect(cmdFindPrevious_, &QPushButton::clicked, this, [this] { FindInLog(false); });
    cmdClose_ = new QPushButton(captions[2], this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    cmdClose_->setDefault(true);
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::accept);
}

void frmLogView::AddFindKeys() {
    // The slot parameter is auto because each lambda passed in has its own type. The action must
    // be added to the dialog, or its shortcut would not fire.
    auto addKey = [this](const QList<QKeySequence>& keys, auto slot) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        // Works whichever widget of the window has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, slot);
    };
    // The platform's Find keys, Ctrl+F where it has none (each key once: a key given twice
    // would be ambiguous and do nothing).
    addKey(StandardKeys(QKeySequence::Find, "Ctrl+F"), [this] {
        txtFind_->setFocus();
        txtFind_->selectAll();
    });
    addKey({QKeySequence(Qt::Key_F3)}, [this] { FindInLog(true); });
    addKey({QKeySequence(Qt::SHIFT | Qt::Key_F3)}, [this] { FindInLog(false); });
}

// Decodes the bytes as code page 1252, not UTF-8. If the file cannot be opened, the message takes
// the place of the log text, and loaded_ is what tells the two apart.
void frmLogView::LoadLog(const QString& logFile) {
    QFile file(logFile);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // The length is passed along, so a zero byte in the log does not cut the text short.
        QString text = QString::fromStdString(Cp1252ToUtf8(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        txtLog_->setPlainText(text);
        loaded_ = true;
    } else {
        txtLog_->setPlainText(UiText(MsgLogUnreadable, QDir::toNativeSeparators(logFile)));
    }
}

// Returns whether a match is now selected. An empty search text returns false without a message.
bool frmLogView::FindInLog(bool forward) {
    const QString wanted = txtFind_->text();
    lblFindResult_->clear();
    if (wanted.isEmpty()) return false;
    // No case flag is set, so "error" also finds "Error".
    const QTextDocument::FindFlags flags =
        forward ? QTextDocument::FindFlags() : QTextDocument::FindBackward;
    if (txtLog_->find(wanted, flags)) return true;
    // Round the end (or the start) and on from the other side.
    const QTextCursor before = txtLog_->textCursor();
    txtLog_->moveCursor(forward ? QTextCursor::Start : QTextCursor::End);
    if (txtLog_->find(wanted, flags)) return true;
    // A search without a match leaves cursor and selection as they were.
    txtLog_->setTextCursor(before);
    lblFindResult_->setText(UiText(MsgNothingFound, wanted));
    return false;
}

bool frmLogView::eventFilter(QObject* watched, QEvent* event) {
    // Enter in the find field finds (Shift+Enter backwards) rather than closing the window.
    if (watched == txtFind_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Return is the main key, Key_Enter the one on the keypad.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            FindInLog(!(key->modifiers() & Qt::ShiftModifier));
            // Stops the key here; passed on, it would reach the dialog and press its default
            // button, Close.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace paramorph
