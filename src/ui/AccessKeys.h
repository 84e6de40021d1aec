#pragma once

#include <QKeySequence>
#include <QList>
#include <QMessageBox>
#include <QStringList>
#include <initializer_list>
#include <string>

class QAction;
class QPushButton;

namespace paramorph {

// Menu captions with access keys: each caption of one menu (or of the menu bar) gets an
// "&" before a character that no caption before it in the list uses yet, preferring the
// first letter of a word, then any letter or digit, then any other visible character. An
// "&" of the text itself is doubled so that it is shown. The captions come from the message
// table, so every language gets keys of its own without marks in the texts.
QStringList WithAccessKeys(const QStringList& captions);

// A message text as a caption: an "&" in it is shown, not taken as an access key.
QString LiteralCaption(const std::string& text);

// The platform's keys for a standard action, `fallback` ("Ctrl+F") where it has none; each key
// once (a key given twice would be ambiguous and do nothing).
QList<QKeySequence> StandardKeys(QKeySequence::StandardKey key, const char* fallback);

// The caption as shown, without its access key mark ("&&" is one "&").
QString WithoutAccessKeys(const QString& caption);

// Gives every item of a menu (or of the menu bar: its menus' titles) a key of its own, also
// items added after the menu was built and captions changed since; submenus likewise.
void AssignAccessKeys(const QList<QAction*>& actions);

// A button of a message box: its caption (without access key), role and object name.
struct BoxButton {
    QString caption;
    QMessageBox::ButtonRole role;
    const char* objectName;
};

// Adds the buttons to the box in the order given, each with an access key of its own in every
// language; the first is the default button, the one in RejectRole the escape button.
QList<QPushButton*> AddBoxButtons(QMessageBox& box, std::initializer_list<BoxButton> buttons);

// The access key of a caption made by WithAccessKeys (lower case), or a null character.
QChar AccessKeyOf(const QString& caption);

}  // namespace paramorph
