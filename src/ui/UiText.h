#pragma once

#include <QString>
#include <functional>
#include <string>

#include "model/MessageNumbers.h"

namespace paramorph {

// Where the windows take their captions from: message n of the message table in the
// current user-interface language. The main window binds it to its workflow's GetText;
// tests of single dialogs bind a table of their own.
using UiTextLookup = std::function<std::string(int n)>;
// `owner` (a window, for instance) may release it later.
void SetUiTextLookup(UiTextLookup lookup, const void* owner = nullptr);
// Unbinds the lookup if `owner` bound it last: a window closed after a newer one opened
// leaves the newer one's texts in place.
void ReleaseUiTextLookup(const void* owner);

// Message n as a caption; "No text" while nothing is bound.
QString UiText(int n);
// Message n with every "|1" replaced by `value`.
QString UiText(int n, const QString& value);

// A parameter record's fault text in the interface language. Records keep their fixed
// German fault texts ("Eingabe fehlerhaft", "Wert < Min", "Wert > Max") so that files and
// the command line stay as they are; the windows show them translated. Any other text is
// shown as it is.
QString FaultCaption(const std::string& faultText);

// A rule message ("Setting on KR4 not possible") in the interface language; the record keeps
// the English text, which the files hold. Any other text is shown as it is.
QString StoredMessageCaption(const std::string& stored);

}  // namespace paramorph
