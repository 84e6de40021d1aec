#pragma once

#include <cmath>

class QWidget;

namespace paramorph {

// Sizes of the window layout are given in twips (1/1440 inch); they become pixels at the
// screen's logical resolution.
inline int TwipsToPixels(int twips, double logicalDpi) {
    return static_cast<int>(std::lround(twips * logicalDpi / 1440.0));
}
inline int PixelsToTwips(int pixels, double logicalDpi) {
    return logicalDpi > 0 ? static_cast<int>(std::lround(pixels * 1440.0 / logicalDpi)) : 0;
}

// Logical horizontal resolution of the screen the widget is on (96 when unknown).
double LogicalDpi(const QWidget* widget);

}  // namespace paramorph
