#pragma once

#include <QAbstractTableModel>
#include <QPixmap>
#include <QStringList>
#include <string>
#include <vector>

#include "model/ParameterSet.h"

namespace paramorph {

// The table behind the target grid TDBGridKR4: one row per shown target record. A record of
// an indexed parameter with an index other than 0 is shown only while its parameter is
// unfolded (isExpanded). Cells are computed from the record when the view asks for them.
// Grid columns: 0 number, 1 index, 2 fold sign, 3 value text and value name, 4 unit,
// 5 default, 6 name, 7 index text.
class TargetGridModel : public QAbstractTableModel {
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
    enum Roles { LockedRole = Qt::UserRole + 1, FoldSignRole };

    explicit TargetGridModel(QObject* parent = nullptr);

    // Rebuilds the table from the set by the folding rule (nullptr: no rows). The set must
    // outlive the rows.
    void Fill(const ColKR4Set* set);
    void Clear();

    // The record of a row (the hidden ninth table column); nullptr outside the table.
    CParameterKR4* Record(int row) const;
    // The row showing the record, -1 when it is not shown.
    int RowOf(const CParameterKR4* record) const;

    // Folds or unfolds the indexed parameter whose head (index 0) row is `row`.
    // `numberText` is the parameter number as shown in the row. Returns false when there is
    // nothing to fold (no such head record, or the row is not its head row).
    bool ToggleIndexRows(int row, const std::string& numberText);

    // Re-reads one row (after an editor changed its record).
    void RefreshRow(int row);

    // The value cell offers its edit button only while editing is on.
    void SetTargetEditing(bool on);
    bool TargetEditing() const { return editing_; }

    void SetCaptions(const QStringList& captions);

    // Text of the value cell: value text, a blank, the value's enumeration text.
    static QString ValueCellText(const CParameterKR4& record);
    // True when the row shows the head (index 0) row of an indexed parameter.
    bool IsHeadRow(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QVariant Background(const CParameterKR4& record, int column, bool headRow) const;

    const ColKR4Set* set_ = nullptr;
    std::vector<CParameterKR4*> rows_;
    QStringList captions_;
    QPixmap foldPlus_;
    QPixmap foldMinus_;
    bool editing_ = false;
};

}  // namespace paramorph
