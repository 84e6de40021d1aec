#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <cstddef>
#include <unordered_set>
#include <utility>
#include <vector>

namespace paramorph {

// What the source and the target grid model share: one row per shown record, the column
// captions in the horizontal header and row numbers from 1 in the vertical one, and the set of
// records a trace draws in the trace colour. `Rec` is the record type of the grid.
template <class Rec>
class RecordTableModel : public QAbstractTableModel {
public:
    // The record of a row; nullptr outside the table.
    Rec* Record(int row) const {
        return row >= 0 && static_cast<std::size_t>(row) < rows_.size() ? rows_[row] : nullptr;
    }
    // The row showing the record, -1 when it is not shown.
    int RowOf(const Rec* record) const {
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i] == record) return static_cast<int>(i);
        return -1;
    }

    // Rows of these records are drawn in the trace colour (an empty set ends the trace).
    void SetTrace(std::unordered_set<const Rec*> records) {
        if (records == trace_) return;
        trace_ = std::move(records);
        if (!rows_.empty())
            emit this->dataChanged(this->index(0, 0),
                                   this->index(static_cast<int>(rows_.size()) - 1, columns_ - 1),
                                   {Qt::BackgroundRole});
    }
    bool IsTraced(const Rec* record) const { return trace_.contains(record); }

    void SetCaptions(const QStringList& captions) {
        if (captions == captions_) return;
        captions_ = captions;
        emit this->headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : columns_;
    }
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < captions_.size())
            return captions_[section];
        if (orientation == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
        return QAbstractTableModel::headerData(section, orientation, role);
    }

protected:
    RecordTableModel(int columns, QObject* parent)
        : QAbstractTableModel(parent), columns_(columns) {}

    std::vector<Rec*> rows_;
    std::unordered_set<const Rec*> trace_;

private:
    int columns_;
    QStringList captions_;
};

}  // namespace paramorph
