#pragma once

#include <QString>
#include <functional>
#include <string>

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

// Message numbers of the window texts that are not in the classic message list.
enum UiMessage : int {
    MsgValueAboveMax = 1050,
    MsgValueBelowMin = 1051,
    MsgInputFaulty = 1052,
    MsgConnectorsSuffix = 1053,
    MsgBinectorsSuffix = 1054,
    MsgListColumnNumber = 1055,
    MsgListColumnName = 1056,
    MsgListColumnNo = 1057,
    MsgStatusSource = 1060,
    MsgStatusTarget = 1061,
    MsgStatusNotSaved = 1062,
    MsgStatusConverted = 1063,
    MsgStatusWaiting = 1064,
    MsgStatusEntered = 1065,
    MsgStatusDefaults = 1066,
    MsgStatusReadOnly = 1067,
    MsgStatusSavedTo = 1068,
    MsgLogWindowTitle = 1070,
    MsgLogUnreadable = 1071,
    MsgRoundedDecimals = 1072,
    MsgRoundedWhole = 1073,
};

}  // namespace paramorph
