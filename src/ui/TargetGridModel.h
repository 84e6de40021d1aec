#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QPixmap>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/Review.h"
#include "model/ParameterSet.h"
#include "ui/RecordTableModel.h"

namespace paramorph {

// The table behind the target grid TDBGridKR4: one row per shown target record. A record of
// an indexed parameter with an index other than 0 is shown only while its parameter is
// unfolded (isExpanded). Cells are computed from the record when the view asks for them.
// Grid columns: 0 number, 1 index, 2 fold sign, 3 value text and value name, 4 unit,
// 5 default, 6 name, 7 index text.
class TargetGridModel : public RecordTableModel<CParameterKR4> {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 8;
    static constexpr int ColumnNumber = 0;
    static constexpr int ColumnIndex = 1;
    static constexpr int ColumnFoldSign = 2;
    static constexpr int ColumnValue = 3;
    static constexpr int ColumnUnit = 4;
    static constexpr int ColumnDefault = 5;
    static constexpr int ColumnName = 6;
    static constexpr int ColumnIndexText = 7;

    // Extra roles: the cell is locked (read-only parameter); the fold sign picture number
    // of a head row (101 folded, 102 unfolded).
    // the problem of the row's record (ProblemReason as int; none when it has none).
    enum Roles { LockedRole = Qt::UserRole + 1, FoldSignRole, ProblemRole };

    explicit TargetGridModel(QObject* parent = nullptr);

    // Rebuilds the table from the set by the folding rule (nullptr: no rows). The set must
    // outlive the rows.
    void Fill(const ColKR4Set* set);
    void Clear();

    // Record and RowOf, the trace, the captions and the row and column counts:
    // RecordTableModel.

    // Folds or unfolds the indexed parameter whose head (index 0) row is `row`.
    // `numberText` is the parameter number as shown in the row. Returns false when there is
    // nothing to fold (no such head record, or the row is not its head row).
    bool ToggleIndexRows(int row, const std::string& numberText);

    // Re-reads one row (after an editor changed its record).
    void RefreshRow(int row);

    // The value cell offers its edit button only while editing is on.
    void SetTargetEditing(bool on);
    bool TargetEditing() const { return editing_; }

    // --- review ------------------------------------------------------------------------
    // Where the tooltip of a problem cell takes the words of its reason from.
    void SetReasonTexts(std::function<QString(ProblemReason)> texts) {
        reasonTexts_ = std::move(texts);
    }
    // Works the problems of every record out afresh (after Fill and after edits).
    void UpdateProblems();
    // The problem of a record; nullopt when it has none.
    std::optional<ProblemReason> ProblemOf(const CParameterKR4* record) const;
    std::size_t ProblemCount() const { return problems_.size(); }
    // Attention filter: only rows whose record has a problem, each after its head row when
    // it is an element of an indexed parameter (shown whether folded or not).
    void SetAttentionOnly(bool on);
    bool AttentionOnly() const { return attentionOnly_; }
    // Shows the row of a record, unfolding its parameter when the record is an element;
    // returns its row, -1 when the record is not part of the table (or filtered out).
    int Reveal(const CParameterKR4* record);

    // Text of the value cell: value text, a blank, the value's enumeration text.
    static QString ValueCellText(const CParameterKR4& record);
    // True when the row shows the head (index 0) row of an indexed parameter.
    bool IsHeadRow(int row) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QVariant Background(const CParameterKR4& record, int column, bool headRow) const;
    void Rebuild();

    const ColKR4Set* set_ = nullptr;
    std::unordered_map<const CParameterKR4*, ProblemReason> problems_;
    std::function<QString(ProblemReason)> reasonTexts_;
    bool attentionOnly_ = false;
    QPixmap foldPlus_;
    QPixmap foldMinus_;
    QIcon warning_;  // the sign of a problem in the value cell: one icon for every row
    bool editing_ = false;
};

}  // namespace paramorph
