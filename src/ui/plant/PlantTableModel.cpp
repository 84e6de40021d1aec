/*
 * Turns batch results into table cells and filters them. Results are appended to files_ in order
 * of arrival, and row n is files_[n]; nothing is cached per cell, so captions and result texts are
 * looked up on each request. Display and SortKey share the work: text columns are answered by
 * Display, count columns by SortKey, and each passes on to the other what it does not handle. The
 * filter model asks NeedsAttention about source rows, the same distinction that ResultOf makes for
 * the result column.
 */
#include "ui/plant/PlantTableModel.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>

#include "app/AppContext.h"
#include "model/CLogInfo.h"
#include "model/MessageNumbers.h"
#include "ui/UiText.h"

namespace paramorph {

namespace pm = plant_messages;

// A saved drive with problemCount 2 becomes NeedsAttention, with 0 Saved. Outcomes that leave the
// switch by break end as NotSaved.
PlantResult ResultOf(const BatchFileResult& file) {
    switch (file.outcome) {
        case BatchOutcome::Saved:
            return file.problemCount != 0 ? PlantResult::NeedsAttention : PlantResult::Saved;
        case BatchOutcome::NameRefused:
        case BatchOutcome::NotConverted:
            return PlantResult::Refused;
        case BatchOutcome::RefusedForProblems:
        case BatchOutcome::NotSaved:
            break;
    }
    return PlantResult::NotSaved;
}

// Must agree with ResultOf: true exactly where that returns something other than Saved, or the
// filter and the red result texts would differ.
bool NeedsAttention(const BatchFileResult& file) {
    return file.problemCount != 0 || file.outcome != BatchOutcome::Saved;
}

namespace {

int ResultMessage(PlantResult result) {
    switch (result) {
        case PlantResult::Saved:
            return pm::ResultSaved;
        case PlantResult::NeedsAttention:
            return pm::ResultNeedsAttention;
        case PlantResult::Refused:
            return pm::ResultRefused;
        case PlantResult::NotSaved:
            break;
    }
    return pm::ResultNotSaved;
}

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// Why a drive was not saved, or the first thing said of one that was: the refusal, else the
// last message (the one that stopped it).
QString ReasonOf(const BatchFileResult& file) {
    if (!file.refusal.empty()) return Text(file.refusal);
    // A refusal has been returned already, whatever the outcome. A saved drive without one has an
    // empty reason even if it has messages.
    if (file.outcome == BatchOutcome::Saved || file.messages.empty()) return {};
    return Text(file.messages.back());
}

}  // namespace

void PlantTableModel::Clear() {
    beginResetModel();
    files_.clear();
    endResetModel();
}

// The new row's number is the old size: with three files it is row 3. The views must be told
// before files_ grows and again afterwards.
void PlantTableModel::Add(BatchFileResult file) {
    const int row = static_cast<int>(files_.size());
    beginInsertRows({}, row, row);
    files_.push_back(std::move(file));
    endInsertRows();
}

// Only the invisible root has rows; a valid parent is a cell, and cells of a flat table have no
// children.
int PlantTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(files_.size());
}

int PlantTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PlantTableModel::Display(const BatchFileResult& file, int column) const {
    switch (column) {
        case Source:
            return QFileInfo(Text(file.source)).fileName();
        case Plant:
            return Text(file.drive.plantLine);
        case DriveType:
            return Text(file.drive.driveType);
        case Version:
            return file.drive.driveVersion.empty()
                       ? QString()
                       : Text(VersionDisplayText(file.drive.driveVersion));
        case Result:
            return UiText(ResultMessage(ResultOf(file)));
        case Reason:
            return ReasonOf(file);
        default:
            break;
    }
    // Only count columns get here. Without status counts the cell stays blank rather than showing
    // figures for a drive that has none.
    if (!file.statusCounts) return {};
    return SortKey(file, column);
}

// Result sorts by the enum's order, from Saved (0) to NotSaved (3), not by its translated text.
// Counts are returned as numbers, so 9 comes before 10.
QVariant PlantTableModel::SortKey(const BatchFileResult& file, int column) const {
    switch (column) {
        case Result:
            return static_cast<int>(ResultOf(file));
        case Converted:
            return file.Converted();
        case Entered:
            return file.StatusCount(ParTypeUserInput);
        case Defaults:
            return file.StatusCount(ParTypeDefault);
        case Waiting:
            return file.Waiting();
        case Problems:
            return static_cast<qulonglong>(file.problemCount);
        case NotCarriedOver:
            return static_cast<qulonglong>(file.notCarriedOverCount);
        default:
            break;
    }
    return Display(file, column);
}

QVariant PlantTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const BatchFileResult& file = File(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return Display(file, index.column());
        case SortRole:
            return SortKey(file, index.column());
        case Qt::ToolTipRole:
            if (index.column() == Source) return QDir::toNativeSeparators(Text(file.source));
            if (index.column() == Reason) return ReasonOf(file);
            return {};
        case Qt::TextAlignmentRole:
            // Depends on the count columns standing together in the enum, from Converted to
            // NotCarriedOver; a text column put between them would be right-aligned too.
            if (index.column() >= Converted && index.column() <= NotCarriedOver)
                return int(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        case Qt::ForegroundRole:
            if (index.column() == Result && ResultOf(file) != PlantResult::Saved)
                return QColor(Qt::darkRed);
            return {};
        default:
            return {};
    }
}

QVariant PlantTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    // One caption per column in the order of the Column enum; moving a column there means moving
    // its caption here.
    static constexpr int kCaptions[ColumnCount] = {
        pm::ColumnSource,  pm::ColumnPlant,     pm::ColumnDriveType,      pm::ColumnVersion,
        pm::ColumnResult,  pm::ColumnConverted, pm::ColumnEntered,        pm::ColumnDefaults,
        pm::ColumnWaiting, pm::ColumnProblems,  pm::ColumnNotCarriedOver, pm::ColumnReason};
    if (section < 0 || section >= ColumnCount) return {};
    return UiText(kCaptions[section]);
}

// Cell texts such as the result are looked up anew when the views repaint. With no rows there is
// no last cell to name, so only the header is announced. Reasons are stored text and keep the
// language of their run.
void PlantTableModel::Retranslate() {
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (!files_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

void PlantFilterModel::SetAttentionOnly(bool on) {
    if (on == attentionOnly_) return;
    attentionOnly_ = on;
    invalidateFilter();
}

// The cast is unchecked: the source model must be a PlantTableModel.
bool PlantFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (!attentionOnly_) return true;
    const auto* model = static_cast<const PlantTableModel*>(sourceModel());
    return NeedsAttention(model->File(sourceRow));
}

}  // namespace paramorph
