#pragma once

#include <QString>
#include <QStringList>
#include <string_view>

#include "ui/DialogParts.h"

class QHBoxLayout;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace paramorph {

class CParameterKR4;

// Helpers shared by the value selectors (enumeration, bit field, connector, binector).

// The OK, Cancel and Accept buttons of a selector (see DialogButtons); Accept stays disabled
// until the user changes something.
DialogButtons MakeSelectorButtons(QWidget* parent);

// A list view in report style: one row per item, whole rows selected, one row at a time.
// The header is hidden when every title is empty. Typing searches the rows: the typed
// letters or digits are matched against the start of every cell of a row (blanks and a
// leading "K ", "B " or "Bit" ignored), from the row after the highlighted one.
QTreeWidget* MakeReportList(QWidget* parent, const char* objectName, const QStringList& titles);

// The view-only state of a list: disabled, with the button-face background. With
// `viewOnly` false the list is enabled again with its ordinary background.
void SetListViewOnly(QTreeWidget* list, bool viewOnly = true);

// The widget's background (a list's, a field's) in the button-face colour, as a field that
// takes no typing shows it.
void ShowButtonFaceBackground(QWidget* widget);

// The selection stays as visible when the list has no focus as when it has.
void KeepSelectionVisible(QTreeWidget* list);

// Makes the item the selected (highlighted) and current row and scrolls it into view.
void SelectAndShow(QTreeWidgetItem* item);

// The row the typed text selects in a report list: the first row from `start` on (wrapping
// around) with a cell that starts with `typed`, ignoring case, leading blanks and a leading
// word before a number ("K 21:", "Bit3:"). -1 when no row matches.
int FindTypedRow(const QTreeWidget* list, const QString& typed, int start);

// Window caption of an editor: "P", the number (and ":index" for an indexed parameter),
// one space and the parameter name.
QString EditorCaption(const CParameterKR4& record);

// UTF-8 text with leading and trailing blanks removed (value texts are fixed-width fields).
QString TrimmedText(std::string_view text);

// The two parts of a connector or binector value "number:index". Both are -1 for an empty
// value and for a value without ":"; a part that is not a decimal integer is -1.
struct SourceReference {
    int number = -1;
    int index = -1;
};
SourceReference ParseSourceReference(std::string_view value);

}  // namespace paramorph
