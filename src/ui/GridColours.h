#pragma once

#include <QColor>

namespace paramorph {

// Cell colours of the parameter grids.
inline const QColor ColourLightYellow{255, 255, 128};
inline const QColor ColourLightGreen{128, 255, 128};
inline const QColor ColourCyan{0, 255, 255};
inline const QColor ColourLightCyan{192, 255, 255};
inline const QColor ColourLightRed{255, 128, 128};
inline const QColor ColourOrange{255, 128, 0};
inline const QColor ColourSilver{192, 192, 192};

}  // namespace paramorph
