/*
 * Derives the picture and grid geometry from the window size by pure arithmetic, carrying over
 * from the previous layout any size the window is too small to set, and places the source grid
 * first because the target grid's position and width depend on it.
 */
#include "ui/GridLayoutRules.h"

#include <algorithm>
#include <cmath>

namespace paramorph {

// The fixed columns and the 300 take 2690, so a grid at the 5400 cap of ComputeMainLayout yields
// 2710 and still gets the 2715 minimum.
int SourceLastColumnWidth(int gridWidth) {
    return std::max(gridWidth - (390 + 1530 + 470) - 300, 2715);
}

int TargetLastColumnWidth(int gridWidth) {
    return std::max(gridWidth - (450 + 300 + 240 + 3000 + 470 + 1530 + 2800) - 300, 2800);
}

MainLayout ComputeMainLayout(const MainLayout& previous, int width, int height, bool onlyTarget) {
    MainLayout layout = previous;

    if (height - 1350 > 0) layout.picture.height = height - 1350;
    if (width - 1000 > 0) layout.picture.width = width - 1000;

    TwipsRect& source = layout.sourceGrid;
    source.left = 100;
    source.top = 100;
    if (height - 1000 >= 0) source.height = height - 1000;
    const double sourceWidth = std::min(0.42 * (width - 600), 5400.0);
    if (sourceWidth >= 0) source.width = static_cast<int>(std::lround(sourceWidth));
    layout.sourceColumns = {390, 1530, 470, SourceLastColumnWidth(source.width)};

    TwipsRect& target = layout.targetGrid;
    target.left = onlyTarget ? 100 : source.left + source.width + 100;
    target.top = 100;
    if (height - 1000 >= 0) target.height = height - 1000;
    // Uses the source width just settled: a window 12000 wide gives source 4788, target left 4988
    // and target width 6812, which ends 200 short of the window's width.
    const int targetWidth = onlyTarget ? width - 300 : width - 400 - source.width;
    if (targetWidth >= 0) target.width = targetWidth;
    layout.targetColumns = {450, 300,  240,  3000,
                            470, 1530, 2800, TargetLastColumnWidth(target.width)};
    return layout;
}

}  // namespace paramorph
