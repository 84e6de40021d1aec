#pragma once

#include <vector>

class QTableView;

namespace paramorph {

class TargetGridModel;

// Width the cells of a column need: the widest cell of the rows the view measures (at most
// 1000, around the top; the value column of the target grid with its edit button) and the
// heading.
int ContentWidth(QTableView* grid, int column);

// The widest value of the target grid without its value name, with the cell's margins.
int WidestValue(QTableView* grid, const TargetGridModel& model);

// How a grid's columns are fitted to its width.
struct ColumnFit {
    std::vector<int> designed;  // pixels; every column is at least this wide
    std::vector<int> shared;    // text columns that share what is left and give way first
    int valueColumn = -1;       // its value may not end in "…"
    int valueWidth = 0;         // the widest value with its edit button
    int button = 0;             // the edit button's width
};

// Every column is at least as wide as designed and as its widest cell (`contents`, measured
// again when `remeasure` or when its size does not fit); the shared text columns take what
// the grid has left, and where the grid is too narrow they give up room down to their
// heading, so that the grid does not scroll sideways.
void FitGridColumns(QTableView* grid, const ColumnFit& fit, std::vector<int>& contents,
                    bool remeasure);

}  // namespace paramorph
