#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <unordered_set>
#include <vector>

#include "model/ParameterSet.h"

namespace paramorph {

// The table behind the source grid TDBGridKR3: one row per record of the source set, in the
// set's order. Cells are computed from the record when the view asks for them.
// Grid columns: 0 number (the key for an indexed parameter), 1 value text, 2 unit, 3 name.
class SourceGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 4;

    explicit SourceGridModel(QObject* parent = nullptr);

    // Rebuilds the table from the set (nullptr: no rows). The set must outlive the rows.
    void Fill(const ColKR3Set* set);
    void Clear();

    // The record of a row (the hidden fifth table column); nullptr outside the table.
    CParameterKR3* Record(int row) const;

    void SetCaptions(const QStringList& captions);

    // The row of a record, -1 when it is not shown.
    int RowOf(const CParameterKR3* record) const;
    // Rows of these records are drawn in the trace colour (an empty set ends the trace).
    void SetTrace(std::unordered_set<const CParameterKR3*> records);
    bool IsTraced(const CParameterKR3* record) const { return trace_.contains(record); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::vector<CParameterKR3*> rows_;
    QStringList captions_;
    std::unordered_set<const CParameterKR3*> trace_;
};

}  // namespace paramorph
