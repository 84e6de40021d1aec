#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <vector>

#include "app/BatchConversion.h"

namespace paramorph {

// What became of a drive of a plant, as the plant table's result column says it: saved (with
// nothing that needs attention), saved with values that need attention, refused (not read or
// not converted, or its file names collide), not saved (the save failed, or strict refused it).
enum class PlantResult { Saved, NeedsAttention, Refused, NotSaved };
PlantResult ResultOf(const BatchFileResult& file);
// A drive the engineer must look at: not saved, or saved with values that need attention.
bool NeedsAttention(const BatchFileResult& file);

// The drives of a plant conversion, one row each, filled as results arrive.
class PlantTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        Source,
        Plant,
        DriveType,
        Version,
        Result,
        Converted,
        Entered,
        Defaults,
        Waiting,
        Problems,
        NotCarriedOver,
        Reason,
        ColumnCount
    };
    // The number to sort a row by in a column (numbers sort as numbers).
    static constexpr int SortRole = Qt::UserRole;

    using QAbstractTableModel::QAbstractTableModel;

    void Clear();
    void Add(BatchFileResult file);
    const std::vector<BatchFileResult>& Files() const { return files_; }
    const BatchFileResult& File(int row) const { return files_[static_cast<std::size_t>(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // The captions are taken again (after the interface language changed).
    void Retranslate();

private:
    QVariant Display(const BatchFileResult& file, int column) const;
    QVariant SortKey(const BatchFileResult& file, int column) const;

    std::vector<BatchFileResult> files_;
};

// The plant table as shown: sorted by any column, optionally only the drives that need
// attention.
class PlantFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    void SetAttentionOnly(bool on);
    bool AttentionOnly() const { return attentionOnly_; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool attentionOnly_ = false;
};

}  // namespace paramorph
