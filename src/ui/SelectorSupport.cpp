/*
 * Builds the lists of the value selectors, lets the user find rows by typing, and converts
 * parameter texts for display or into numbers. A list from MakeReportList gathers keystrokes in
 * keyboardSearch, which asks FindTypedRow for a matching row and hands it to SelectAndShow. The
 * palette helpers change how a list looks when it is view-only or lacks the focus.
 */
#include "ui/SelectorSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPalette>
#include <QPushButton>
#include <QTreeWidget>
#include <charconv>
#include <string>

#include "model/CParameterKR4.h"
#include "model/ValueFormat.h"

namespace paramorph {

DialogButtons MakeSelectorButtons(QWidget* parent) {
    DialogButtons buttons = MakeDialogButtons(parent, DialogButtons::OkCancelAccept);
    buttons.accept->setEnabled(false);
    return buttons;
}

namespace {

// The list of a selector with type-to-search over all its columns.
class ReportList : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

    void keyboardSearch(const QString& search) override {
        if (search.isEmpty()) return;
        // Letters typed in quick succession extend the search text; a pause starts anew.
        if (!typing_.isValid() || typing_.elapsed() > QApplication::keyboardInputInterval())
            typed_.clear();
        typing_.start();
        typed_ += search;
        const int current = currentItem() ? indexOfTopLevelItem(currentItem()) : -1;
        // A first letter moves on to the next match; a longer text may stay on this row.
        const int start = typed_.size() == 1 ? current + 1 : qMax(0, current);
        const int row = FindTypedRow(this, typed_, start);
        if (row >= 0) SelectAndShow(topLevelItem(row));
    }

private:
    QString typed_;
    QElapsedTimer typing_;
};

// Tries the whole cell first, then the part after its leading letters: for "K 21:", both "k" and
// "21" match.
bool CellStartsWith(QString cell, const QString& typed) {
    cell = cell.trimmed();
    if (cell.startsWith(typed, Qt::CaseInsensitive)) return true;
    // "K 21:", "B 722:", "Bit3:": the number after the leading word.
    qsizetype i = 0;
    while (i < cell.size() && cell[i].isLetter()) ++i;
    // A cell that does not begin with a letter, or consists of letters alone, has no second part
    // to try.
    if (i == 0 || i == cell.size()) return false;
    return cell.mid(i).trimmed().startsWith(typed, Qt::CaseInsensitive);
}

}  // namespace

int FindTypedRow(const QTreeWidget* list, const QString& typed, int start) {
    const int rows = list->topLevelItemCount();
    if (rows == 0 || typed.isEmpty()) return -1;
    // Brings any start into the range 0 to rows - 1; the added rows matters because % keeps a
    // negative sign. With 5 rows, 5 becomes 0 and -1 becomes 4.
    start = ((start % rows) + rows) % rows;
    // Visits each row once. When the search begins after the current row, that row comes last, so
    // a sole match is found again.
    for (int step = 0; step < rows; ++step) {
        const int row = (start + step) % rows;
        const QTreeWidgetItem* item = list->topLevelItem(row);
        for (int column = 0; column < list->columnCount(); ++column)
            if (CellStartsWith(item->text(column), typed)) return row;
    }
    return -1;
}

QTreeWidget* MakeReportList(QWidget* parent, const char* objectName, const QStringList& titles) {
    auto* list = new ReportList(parent);
    list->setObjectName(QString::fromLatin1(objectName));
    list->setColumnCount(static_cast<int>(titles.size()));
    list->setHeaderLabels(titles);
    bool anyTitle = false;
    for (const QString& title : titles) anyTitle = anyTitle || !title.isEmpty();
    list->setHeaderHidden(!anyTitle);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->header()->setSectionsMovable(false);
    return list;
}

void SetListViewOnly(QTreeWidget* list, bool viewOnly) {
    list->setEnabled(!viewOnly);
    if (!viewOnly) {
        // This replaces the list's whole palette, so colours set by KeepSelectionVisible are lost
        // too; call that function afterwards if both are wanted.
        list->setPalette(QPalette());  // inherit again
        return;
    }
    ShowButtonFaceBackground(list);
}

void ShowButtonFaceBackground(QWidget* widget) {
    QPalette palette = widget->palette();
    // All three groups are set because a disabled list is painted from the Disabled group.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::Button));
    widget->setPalette(palette);
}

void KeepSelectionVisible(QTreeWidget* list) {
    QPalette palette = list->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    list->setPalette(palette);
}

// The item must not be null; one that belongs to no tree is ignored.
void SelectAndShow(QTreeWidgetItem* item) {
    QTreeWidget* list = item->treeWidget();
    if (!list) return;
    list->setCurrentItem(item);  // single selection: this row only
    item->setSelected(true);
    list->scrollToItem(item);
}

QString EditorCaption(const CParameterKR4& record) {
    return QString::fromStdString("P" + ParRefText(record, false) + " " + record.text());
}

QString TrimmedText(std::string_view text) {
    return QString::fromStdString(std::string(TrimSpaces(text)));
}

namespace {
int ParsePart(std::string_view part) {
    // from_chars skips no blanks, so they are trimmed first.
    part = TrimSpaces(part);
    int value = -1;
    const char* first = part.data();
    const char* last = part.data() + part.size();
    if (part.empty()) return -1;
    auto [end, error] = std::from_chars(first, last, value);
    // The whole part must be a number: "12a" stops before the "a" and gives -1, as does a value
    // too large for int.
    if (error != std::errc() || end != last) return -1;
    return value;
}
}  // namespace

SourceReference ParseSourceReference(std::string_view value) {
    SourceReference reference;
    const auto colon = value.find(':');
    if (value.empty() || colon == std::string_view::npos) return reference;
    // The split is at the first colon, and each part fails on its own: "722:3" gives 722 and 3,
    // "722:" gives 722 and -1, and "1:2:3" gives 1 and -1.
    reference.number = ParsePart(value.substr(0, colon));
    reference.index = ParsePart(value.substr(colon + 1));
    return reference;
}

}  // namespace paramorph
