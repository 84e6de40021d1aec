#pragma once

#include <QList>
#include <QStringList>

class QAction;

namespace paramorph {

// Menu captions with access keys: each caption of one menu (or of the menu bar) gets an
// "&" before a character that no caption before it in the list uses yet, preferring the
// first letter of a word, then any letter or digit, then any other visible character. An
// "&" of the text itself is doubled so that it is shown. The captions come from the message
// table, so every language gets keys of its own without marks in the texts.
QStringList WithAccessKeys(const QStringList& captions);

// The caption as shown, without its access key mark ("&&" is one "&").
QString WithoutAccessKeys(const QString& caption);

// Gives every item of a menu (or of the menu bar: its menus' titles) a key of its own, also
// items added after the menu was built and captions changed since; submenus likewise.
void AssignAccessKeys(const QList<QAction*>& actions);

// The access key of a caption made by WithAccessKeys (lower case), or a null character.
QChar AccessKeyOf(const QString& caption);

}  // namespace paramorph
