#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <unordered_set>
#include <vector>

#include "model/ParameterSet.h"
#include "ui/RecordTableModel.h"

namespace paramorph {

// The table behind the source grid TDBGridKR3: one row per record of the source set, in the
// set's order. Cells are computed from the record when the view asks for them.
// Grid columns: 0 number (the key for an indexed parameter), 1 value text, 2 unit, 3 name.
class SourceGridModel : public RecordTableModel<CParameterKR3> {
    Q_OBJECT
public:
    static constexpr int ColumnCount = 4;

    explicit SourceGridModel(QObject* parent = nullptr);

    // Rebuilds the table from the set (nullptr: no rows). The set must outlive the rows.
    void Fill(const ColKR3Set* set);
    void Clear();

    // Record, RowOf, the trace, the captions and the row and column counts: RecordTableModel.

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

}  // namespace paramorph
