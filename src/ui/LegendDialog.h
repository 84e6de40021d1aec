#pragma once

#include <QColor>
#include <QDialog>
#include <span>

namespace paramorph {

// One line of the colour legend: a heading (no colour, no sign) or a cell colour with the
// message that says what it means.
struct LegendLine {
    int message = 0;
    QColor colour;  // invalid: a heading, or a cell of the grid's own background
    bool heading = false;
    bool warningSign = false;  // the cell shows the warning sign as well
};

// The lines of the legend, in the order shown; the colours are those the grids paint.
std::span<const LegendLine> LegendLines();

// What the colours of both grids mean, in the interface language. Escape or Enter closes it.
class LegendDialog : public QDialog {
    Q_OBJECT
public:
    explicit LegendDialog(QWidget* parent = nullptr);
};

}  // namespace paramorph
