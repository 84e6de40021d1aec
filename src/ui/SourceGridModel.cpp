#include "ui/SourceGridModel.h"

#include "ui/GridColours.h"
#include "ui/UiText.h"

namespace paramorph {

SourceGridModel::SourceGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void SourceGridModel::Fill(const ColKR3Set* set) {
    beginResetModel();
    rows_.clear();
    trace_.clear();
    if (set) {
        rows_.reserve(set->Count());
        for (CParameterKR3& record : *set) rows_.push_back(&record);
    }
    endResetModel();
}

void SourceGridModel::Clear() { Fill(nullptr); }

CParameterKR3* SourceGridModel::Record(int row) const {
    return row >= 0 && static_cast<std::size_t>(row) < rows_.size() ? rows_[row] : nullptr;
}

void SourceGridModel::SetCaptions(const QStringList& captions) {
    captions_ = captions;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

int SourceGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SourceGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

namespace {
// "source value could not be read"
}  // namespace

QVariant SourceGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= ColumnCount) return {};
    const CParameterKR3* record = Record(index.row());
    if (!record) return {};
    // A value that was not read as written (an unreadable line, a blank or too wide value, a
    // parameter the file lacks, a damaged description) feeds no conversion: its cell says so.
    const bool unread = index.column() == 1 && record->BadValue();
    switch (role) {
        case Qt::ToolTipRole:
            if (unread) {
                const QString value = QString::fromStdString(record->SValue());
                const QString reason = UiText(MsgReasonBadSourceValue);
                return value.isEmpty() ? reason : value + QStringLiteral(": ") + reason;
            }
            [[fallthrough]];
        case Qt::DisplayRole:
            switch (index.column()) {
                case 0:
                    return record->isIndexed() ? QString::fromStdString(record->key())
                                               : QString::number(record->number());
                case 1:
                    return QString::fromStdString(record->SValue());
                case 2:
                    return QString::fromStdString(record->dimension());
                default:
                    return QString::fromStdString(record->text());
            }
        case Qt::BackgroundRole:
            // A traced row shows it in its number and name cells.
            if ((index.column() == 0 || index.column() == 3) && trace_.contains(record))
                return ColourTrace;
            if (unread) return ColourProblem;
            return record->ReadOnly() ? ColourLightYellow : ColourLightGreen;
        case Qt::ForegroundRole:
            return QColor(
                Qt::black);  // the cell colours are light: keep the text dark on any theme
        default:
            return {};
    }
}

int SourceGridModel::RowOf(const CParameterKR3* record) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i] == record) return static_cast<int>(i);
    return -1;
}

void SourceGridModel::SetTrace(std::unordered_set<const CParameterKR3*> records) {
    if (records == trace_) return;
    trace_ = std::move(records);
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(static_cast<int>(rows_.size()) - 1, ColumnCount - 1),
                         {Qt::BackgroundRole});
}

QVariant SourceGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < captions_.size())
        return captions_[section];
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace paramorph
