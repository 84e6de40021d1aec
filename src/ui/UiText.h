#pragma once

#include <QString>
#include <functional>
#include <string>

namespace paramorph {

// Where the windows take their captions from: message n of the message table in the
// current user-interface language. The main window binds it to its workflow's GetText;
// tests of single dialogs bind a table of their own.
using UiTextLookup = std::function<std::string(int n)>;
void SetUiTextLookup(UiTextLookup lookup);

// Message n as a caption; "No text" while nothing is bound.
QString UiText(int n);

}  // namespace paramorph
