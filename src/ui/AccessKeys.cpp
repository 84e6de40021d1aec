/*
 * Sets, removes and reads the "&" marks that Qt turns into access keys. WithAccessKeys is the
 * core: it takes captions without marks and serves them in list order, so earlier captions get the
 * better letters. AssignAccessKeys strips old marks, sends the captions through it and writes the
 * result back to the actions, menu by menu. AddBoxButtons uses it for new message box buttons.
 */
#include "ui/AccessKeys.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSet>

namespace paramorph {

namespace {

// Position of the character to mark in `text` (without marks), -1 when none is free.
qsizetype ChooseKey(const QString& text, const QSet<QChar>& used) {
    auto isFree = [&](qsizetype i) { return !used.contains(text[i].toLower()); };
    // The first letter of a word.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool wordStart = i == 0 || !text[i - 1].isLetterOrNumber();
        if (wordStart && text[i].isLetter() && isFree(i)) return i;
    }
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].isLetterOrNumber() && isFree(i)) return i;
    // An "&" can't be the key: the mark in front of it would read as a doubled "&", which is plain
    // text.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text[i].isSpace() && text[i] != QLatin1Char('&') && isFree(i)) return i;
    return -1;
}

}  // namespace

// "File", "Find", "Fit" become "&File", "F&ind", "Fi&t": the second finds "f" taken and falls back
// to "i", the third is left with "t". A caption with no free character stays unmarked.
QStringList WithAccessKeys(const QStringList& captions) {
    QSet<QChar> used;
    QStringList marked;
    marked.reserve(captions.size());
    for (const QString& caption : captions) {
        const qsizetype key = ChooseKey(caption, used);
        QString text;
        for (qsizetype i = 0; i < caption.size(); ++i) {
            if (i == key) text += QLatin1Char('&');
            text += caption[i];
            if (caption[i] == QLatin1Char('&')) text += QLatin1Char('&');
        }
        if (key >= 0) used.insert(caption[key].toLower());
        marked << text;
    }
    return marked;
}

QList<QKeySequence> StandardKeys(QKeySequence::StandardKey key, const char* fallback) {
    QList<QKeySequence> sequences = QKeySequence::keyBindings(key);
    if (sequences.isEmpty()) sequences << QKeySequence(QString::fromLatin1(fallback));
    return sequences;
}

QString LiteralCaption(const std::string& text) {
    QString caption = QString::fromStdString(text);
    caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return caption;
}

QString WithoutAccessKeys(const QString& caption) {
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            // "&&" gives one "&" and both characters are consumed; a single "&", also at the very
            // end, is dropped.
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) text += caption[++i];
            continue;
        }
        text += caption[i];
    }
    return text;
}

void AssignAccessKeys(const QList<QAction*>& actions) {
    QList<QAction*> items;
    QStringList captions;
    for (QAction* action : actions) {
        if (action->isSeparator() || action->text().isEmpty()) continue;
        items << action;
        // Old marks must go first, or WithAccessKeys would double them and show them as text.
        captions << WithoutAccessKeys(action->text());
    }
    const QStringList marked = WithAccessKeys(captions);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i]->text() != marked[i]) items[i]->setText(marked[i]);
        // A submenu starts with no keys used, so keys are unique within one menu, not across the
        // tree.
        if (QMenu* menu = items[i]->menu()) AssignAccessKeys(menu->actions());
    }
}

QChar AccessKeyOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] != QLatin1Char('&')) return caption[i + 1].toLower();
        ++i;  // a doubled "&" is text
    }
    return {};
}

QList<QPushButton*> AddBoxButtons(QMessageBox& box, std::initializer_list<BoxButton> buttons) {
    QStringList captions;
    for (const BoxButton& button : buttons) captions << button.caption;
    captions = WithAccessKeys(captions);
    QList<QPushButton*> added;
    qsizetype i = 0;
    for (const BoxButton& button : buttons) {
        QPushButton* pushButton = box.addButton(captions[i++], button.role);
        pushButton->setObjectName(QString::fromLatin1(button.objectName));
        if (button.role == QMessageBox::RejectRole) box.setEscapeButton(pushButton);
        added << pushButton;
    }
    if (!added.isEmpty()) box.setDefaultButton(added.front());
    return added;
}

}  // namespace paramorph
