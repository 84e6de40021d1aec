/*
 * Measures the columns of a table view and divides the grid's width among them. FitGridColumns
 * gives the columns outside `shared` the larger of designed and needed width, then hands the
 * remaining pixels to the shared ones or, when there are too few, lets GiveWay take the deficit
 * from them. The measured widths live in the caller's `contents`, so a mere resize can reuse them.
 */
#include "ui/ColumnFitting.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "model/CParameterKR4.h"
#include "ui/TargetGridModel.h"

namespace paramorph {

// The grid must have a model, since the heading is read from it. The heading is measured in both
// the header's and the grid's font and the wider result counts.
int ContentWidth(QTableView* grid, int column) {
    QHeaderView* header = grid->horizontalHeader();
    const QAbstractItemView* view = grid;  // public there
    const QString heading = grid->model()->headerData(column, Qt::Horizontal).toString();
    const int headingWidth =
        qMax(QFontMetrics(header->font()).horizontalAdvance(heading),
             QFontMetrics(grid->font()).horizontalAdvance(heading)) +
        2 * grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 4;
    return std::max(
        {view->sizeHintForColumn(column), header->sectionSizeHint(column), headingWidth});
}

int WidestValue(QTableView* grid, const TargetGridModel& model) {
    const QFontMetrics metrics(grid->font());
    int widest = 0;
    std::unordered_set<std::string_view> measured;  // each value text once
    // Goes through all rows of the model, so a wide value far below the visible part counts too;
    // rows without a record are skipped.
    for (int row = 0; row < model.rowCount(); ++row)
        if (const CParameterKR4* record = model.Record(row);
            record && measured.insert(record->SValue()).second)
            widest =
                qMax(widest, metrics.horizontalAdvance(QString::fromStdString(record->SValue())));
    // The focus frame margin plus 1 on each side is the space Qt's common style leaves beside item
    // text. A metric of 2 gives 2 * (2 + 1) = 6 pixels, and 4 spare ones follow.
    const int margin =
        2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    return widest + margin + 4;
}

namespace {

bool IsShared(const ColumnFit& fit, int column) {
    return std::find(fit.shared.begin(), fit.shared.end(), column) != fit.shared.end();
}

// Too narrow for the designed widths: the text columns give up room (their texts end in "…",
// the tooltip has them whole) down to their heading, so that a click on a name never moves
// the numbers out of sight.
void GiveWay(QTableView* grid, const ColumnFit& fit, std::vector<int>& widths, int deficit) {
    // The last shared column gives way first. With a deficit of 50, a last column of 120 and a
    // floor of 90, it gives 30 and the one before it is asked for 20. A deficit still left when
    // all are at their floor stays, and the columns are then wider than the grid.
    for (auto column = fit.shared.rbegin(); deficit > 0 && column != fit.shared.rend(); ++column) {
        int& width = widths[static_cast<std::size_t>(*column)];
        const int floor = qMax(grid->horizontalHeader()->sectionSizeHint(*column),
                               QFontMetrics(grid->font()).averageCharWidth() * 8);
        // A column already below its floor gives 0; without the qMax it would grow and raise the
        // deficit.
        const int give = qMin(deficit, qMax(0, width - floor));
        width -= give;
        deficit -= give;
    }
}

}  // namespace

void FitGridColumns(QTableView* grid, const ColumnFit& fit, std::vector<int>& contents,
                    bool remeasure) {
    const int columns = static_cast<int>(fit.designed.size());
    if (remeasure || contents.size() != fit.designed.size()) {
        contents.assign(fit.designed.size(), 0);
        for (int column = 0; column < columns; ++column)
            contents[static_cast<std::size_t>(column)] = ContentWidth(grid, column);
    }
    std::vector<int> widths(static_cast<std::size_t>(columns));
    int fixed = 0;
    int sharedBase = 0;
    for (int column = 0; column < columns; ++column) {
        const int base = fit.designed[static_cast<std::size_t>(column)];
        int width = base;
        if (IsShared(fit, column)) {
            // Shared columns enter with their designed width; their measured content plays no part
            // in the sums.
            sharedBase += base;
        } else {
            // With base 100, content 260 and button 20, the value column is capped at 2 * 100 =
            // 200; a valueWidth of 230 still lifts it to 230.
            int content = contents[static_cast<std::size_t>(column)];
            // A long value name may end in "…"; the value itself never.
            if (column == fit.valueColumn)
                content = qMax(fit.valueWidth, qMin(content + fit.button, 2 * base));
            width = qMax(base, content);
            fixed += width;
        }
        widths[static_cast<std::size_t>(column)] = width;
    }
    // The scroll bar's width is set aside whether or not it is showing, so its appearance doesn't
    // push the last column out of sight.
    const int scrollBar = grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    const int available = grid->width() - 2 * grid->frameWidth() - scrollBar;
    const int extra = available - fixed - sharedBase;
    if (extra > 0 && !fit.shared.empty()) {
        // The last shared column takes the rounding rest: 100 pixels over three columns give 33,
        // 33 and 34.
        const int share = extra / static_cast<int>(fit.shared.size());
        for (std::size_t i = 0; i < fit.shared.size(); ++i)
            widths[static_cast<std::size_t>(fit.shared[i])] +=
                i + 1 == fit.shared.size() ? extra - share * static_cast<int>(i) : share;
    }
    // With room to spare `-extra` is zero or negative and nothing is taken.
    GiveWay(grid, fit, widths, -extra);
    for (int column = 0; column < columns; ++column)
        grid->setColumnWidth(column, widths[static_cast<std::size_t>(column)]);
}

}  // namespace paramorph
