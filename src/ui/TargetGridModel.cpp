/*
 * Turns a set of parameter records into grid rows and works out text, colour, icon and tooltip of
 * a cell whenever a view asks. Fill and SetAttentionOnly reset the model and let Rebuild choose
 * the rows, either by the fold flags or by the problem map; ToggleIndexRows changes rows in place.
 * The rows are pointers into the set and the fold state lives in the records themselves, so
 * folding survives a rebuild. The problem map is a snapshot: after an edit it is stale until
 * UpdateProblems runs.
 */
#include "ui/TargetGridModel.h"

#include <QApplication>
#include <QStyle>

#include "model/CLogInfo.h"
#include "model/MessageNumbers.h"
#include "ui/GridColours.h"
#include "ui/UiResources.h"
#include "ui/UiText.h"

namespace paramorph {

TargetGridModel::TargetGridModel(QObject* parent) : RecordTableModel(ColumnCount, parent) {
    // Must come before the pixmaps: until the resources are registered, the ":/images" paths
    // resolve to nothing and the fold signs stay blank.
    InitUiResources();
    foldPlus_ = QPixmap(QStringLiteral(":/images/fold_plus.png"));
    foldMinus_ = QPixmap(QStringLiteral(":/images/fold_minus.png"));
    warning_ = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
}

namespace {
// Reads the element's own flag, not that of its head row, which is why folding has to set the flag
// on every element too.
bool IsShown(const CParameterKR4& record) {
    return !record.isIndexed() || record.index() == 0 || record.isExpanded();
}
}  // namespace

// The problems are collected before Rebuild because the attention filter picks its rows from them.
// The trace is dropped as well, since it refers to records of the set shown before.
void TargetGridModel::Fill(const ColKR4Set* set) {
    beginResetModel();
    set_ = set;
    trace_.clear();
    problems_.clear();
    if (set_) {
        for (const CParameterKR4& record : *set_)
            if (std::optional<ProblemReason> reason = RecordProblem(record, *set_))
                problems_.emplace(&record, *reason);
    }
    Rebuild();
    endResetModel();
}

void TargetGridModel::Rebuild() {
    rows_.clear();
    if (!set_) return;
    rows_.reserve(set_->Count());
    if (!attentionOnly_) {
        for (CParameterKR4& record : *set_)
            if (IsShown(record)) rows_.push_back(&record);
        return;
    }
    // Only problems; an element comes after its head row, which is shown once.
    CParameterKR4* lastHead = nullptr;
    // Example: with problems in 5.2 and 5.3 only, the rows become 5.0, 5.2, 5.3. If 5.0 has a
    // problem itself, it is already in the rows and lastHead keeps it from being added again. This
    // relies on the elements of one parameter standing together in the set; otherwise its head
    // would be repeated.
    for (CParameterKR4& record : *set_) {
        if (!problems_.contains(&record)) continue;
        if (record.isIndexed() && record.index() != 0) {
            CParameterKR4* head = set_->Find(std::to_string(record.number()) + ".0");
            if (head && head != lastHead && (rows_.empty() || rows_.back() != head)) {
                rows_.push_back(head);
            }
            lastHead = head;
            rows_.push_back(&record);
            continue;
        }
        rows_.push_back(&record);
        lastHead = record.isIndexed() ? &record : nullptr;
    }
}

void TargetGridModel::UpdateProblems() {
    if (!set_) return;
    std::unordered_map<const CParameterKR4*, ProblemReason> fresh;
    for (const CParameterKR4& record : *set_)
        if (std::optional<ProblemReason> reason = RecordProblem(record, *set_))
            fresh.emplace(&record, *reason);
    // The maps are compared by record and reason, so a record that merely changes its reason
    // counts as a change, while an edit without effect on the problems repaints nothing.
    if (fresh == problems_) return;
    problems_ = std::move(fresh);
    // The filter keeps its rows until it is turned on again, so the row just edited does
    // not vanish under the cursor; the marks follow at once.
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(static_cast<int>(rows_.size()) - 1, ColumnCount - 1));
}

// Looks up without inserting; a null record is never a key and so gives nullopt.
std::optional<ProblemReason> TargetGridModel::ProblemOf(const CParameterKR4* record) const {
    auto it = problems_.find(record);
    if (it == problems_.end()) return std::nullopt;
    return it->second;
}

// Rebuilds even when the state stays the same, so passing true again brings the filtered rows up
// to date after UpdateProblems.
void TargetGridModel::SetAttentionOnly(bool on) {
    beginResetModel();
    attentionOnly_ = on;
    Rebuild();
    endResetModel();
}

int TargetGridModel::Reveal(const CParameterKR4* record) {
    if (!set_ || !record) return -1;
    int row = RowOf(record);
    // Under the filter the rows do not follow the fold flags, so unfolding is not tried there.
    if (row >= 0 || attentionOnly_) return row;
    if (record->isIndexed() && record->index() != 0) {
        const std::string number = std::to_string(record->number());
        CParameterKR4* head = set_->Find(number + ".0");
        const int headRow = RowOf(head);
        // An element missing under an already unfolded head is not in the table; toggling now
        // would fold the parameter instead of showing it.
        if (headRow < 0 || head->isExpanded()) return -1;
        ToggleIndexRows(headRow, number);
        row = RowOf(record);
    }
    return row;
}

// The attention filter stays as it is and applies to the next Fill.
void TargetGridModel::Clear() { Fill(nullptr); }

bool TargetGridModel::IsHeadRow(int row) const {
    const CParameterKR4* record = Record(row);
    return record && record->isIndexed() && record->index() == 0;
}

bool TargetGridModel::ToggleIndexRows(int row, const std::string& numberText) {
    if (!set_) return false;
    CParameterKR4* head = set_->Find(numberText + ".0");
    // The row must still show this very head, because the rows below are removed and inserted
    // relative to it.
    if (!head || !head->isIndexed() || Record(row) != head) return false;
    // The head counts as index 0, so the elements run from 1 to k.
    const int k = head->indexCount() - 1;

    if (head->isExpanded()) {
        // Remove exactly the element rows that follow the head row, so the table stays in
        // step with the records even where the set lacks some index.
        int shown = 0;
        // Counts the rows up to the next head, another parameter or the end of the table. With the
        // head in row 4 and elements in rows 5 to 7, shown becomes 3 and rows 5 to 7 are removed.
        while (CParameterKR4* next = Record(row + 1 + shown)) {
            if (next->number() != head->number() || !next->isIndexed() || next->index() == 0) break;
            ++shown;
        }
        if (shown > 0) {
            beginRemoveRows(QModelIndex(), row + 1, row + shown);
            rows_.erase(rows_.begin() + row + 1, rows_.begin() + row + 1 + shown);
            endRemoveRows();
        }
        head->SetIsExpanded(false);
        // Clears the flags of all elements found in the set, also those without a row, so a later
        // Rebuild leaves them out.
        for (int i = 1; i <= k; ++i)
            if (CParameterKR4* element = set_->Find(numberText + "." + std::to_string(i)))
                element->SetIsExpanded(false);
    } else {
        // The elements are gathered first because beginInsertRows needs the exact range. With the
        // head in row 10, k = 4 and index 3 missing from the set, three elements go into rows 11
        // to 13.
        std::vector<CParameterKR4*> elements;
        for (int i = 1; i <= k; ++i)
            if (CParameterKR4* element = set_->Find(numberText + "." + std::to_string(i)))
                elements.push_back(element);
        head->SetIsExpanded(true);
        for (CParameterKR4* element : elements) element->SetIsExpanded(true);
        if (!elements.empty()) {
            const int first = row + 1;
            beginInsertRows(QModelIndex(), first, first + static_cast<int>(elements.size()) - 1);
            rows_.insert(rows_.begin() + first, elements.begin(), elements.end());
            endInsertRows();
        }
    }
    // The head row's fold sign changes.
    const QModelIndex sign = index(row, ColumnFoldSign);
    emit dataChanged(sign, sign);
    return true;
}

// Only repaints; the record's problem is not worked out again here.
void TargetGridModel::RefreshRow(int row) {
    if (!Record(row)) return;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void TargetGridModel::SetTargetEditing(bool on) {
    if (editing_ == on) return;
    editing_ = on;
    if (!rows_.empty())
        emit dataChanged(index(0, ColumnValue),
                         index(static_cast<int>(rows_.size()) - 1, ColumnValue));
}

QString TargetGridModel::ValueCellText(const CParameterKR4& record) {
    return StoredMessageCaption(record.SValue()) + QStringLiteral(" ") +
           QString::fromStdString(record.valueText());
}

// The first match wins: fold sign, problem, trace, read-only, then value status or display type.
QVariant TargetGridModel::Background(const CParameterKR4& record, int column, bool headRow) const {
    if (column == ColumnFoldSign && headRow) return ColourSilver;
    if (column == ColumnValue) {
        // A problem is marked in every kind of row; waiting values keep their own colour, also
        // one a rule left empty (it waits for a decision as well).
        const std::optional<ProblemReason> problem = ProblemOf(&record);
        // A value not converted skips the problem mark and gets its colour further down: light
        // yellow when read-only, otherwise light red.
        if (problem && record.loginfo().ParType() != ParTypeNotConverted)
            return problem == ProblemReason::NotConverted ? ColourLightRed : ColourProblem;
    }
    // A traced row shows it in its number and name cells.
    if ((column == ColumnNumber || column == 6) && trace_.contains(&record)) return ColourTrace;
    // Stands before the status colours, so a read-only value entered by the user shows light
    // yellow, not orange.
    if (record.DisplayType() == DisplayTypeReadOnly) return ColourLightYellow;
    if (column == ColumnValue) {
        switch (record.loginfo().ParType()) {
            case ParTypeNotConverted:
                return ColourLightRed;
            case ParTypeUserInput:
                return ColourOrange;
            case ParTypeDefault:
                return ColourSilver;
            default:
                return {};  // converted or copied values keep the grid's own background
        }
    }
    // Value cells never get here, as each case of the switch above returns.
    switch (record.DisplayType()) {
        case 0:
            return ColourLightGreen;
        case 2:
            return ColourCyan;
        case 3:
            return ColourLightCyan;
        default:
            return {};
    }
}

QVariant TargetGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= ColumnCount) return {};
    const CParameterKR4* record = Record(index.row());
    if (!record) return {};
    const bool indexed = record->isIndexed();
    const bool headRow = indexed && record->index() == 0;
    switch (role) {
        case Qt::ToolTipRole:
            if (index.column() == ColumnValue) {
                if (const std::optional<ProblemReason> problem = ProblemOf(record)) {
                    const QString why = reasonTexts_ ? reasonTexts_(*problem)
                                                     : QString::fromLatin1(ReasonKey(*problem));
                    // Trimmed because the cell text has a blank after the value even when no value
                    // name follows.
                    QString tip = ValueCellText(*record).trimmed();
                    // A rule message shown translated: the text the files hold as well.
                    const QString stored = QString::fromStdString(record->SValue());
                    // The stored text is added only when the caption differs from it; otherwise
                    // the tooltip would say the same thing twice.
                    if (*problem == ProblemReason::Message &&
                        StoredMessageCaption(record->SValue()) != stored)
                        tip += QStringLiteral("\n") + UiText(MsgStoredAs, stored);
                    return tip + QStringLiteral("\n") + why;
                }
            }
            // Cells without a problem show their display text as tooltip, which helps where a
            // column is too narrow.
            [[fallthrough]];
        case Qt::DisplayRole:
            switch (index.column()) {
                case 0:
                    return QString::number(record->number());
                case 1:
                    return indexed ? QString::number(record->index()) : QString();
                case 2:
                    return QString();
                case 3:
                    return ValueCellText(*record);
                case 4:
                    return QString::fromStdString(record->dimension());
                case 5:
                    return QString::fromStdString(record->SDefault());
                // The name appears once per parameter, in the head row; element rows leave it
                // blank.
                case 6:
                    return !indexed || record->index() == 0 ? QString::fromStdString(record->text())
                                                            : QString();
                default:
                    return indexed ? QString::fromStdString(record->IndexText()) : QString();
            }
        case ProblemRole:
            if (const std::optional<ProblemReason> problem = ProblemOf(record))
                return static_cast<int>(*problem);
            return {};
        case Qt::DecorationRole:
            if (index.column() == ColumnValue && ProblemOf(record)) return warning_;
            if (index.column() == ColumnFoldSign && headRow)
                return record->isExpanded() ? foldMinus_ : foldPlus_;
            return {};
        case FoldSignRole:
            if (index.column() == ColumnFoldSign && headRow)
                return record->isExpanded() ? 102 : 101;
            return {};
        case Qt::BackgroundRole:
            return Background(*record, index.column(), headRow);
        case Qt::ForegroundRole:
            return QColor(
                Qt::black);  // the cell colours are light: keep the text dark on any theme
        case LockedRole:
            return record->DisplayType() == DisplayTypeReadOnly;
        default:
            return {};
    }
}

}  // namespace paramorph
