#include "ui/SourceGridModel.h"

#include "ui/GridColours.h"
#include "ui/UiText.h"

namespace paramorph {

SourceGridModel::SourceGridModel(QObject* parent) : RecordTableModel(ColumnCount, parent) {}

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

}  // namespace paramorph
