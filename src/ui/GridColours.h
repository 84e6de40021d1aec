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
// A value that needs attention (a rule message, limits, enumeration, bits, reference, a bad
// source value); a value still waiting for a decision keeps ColourLightRed.
inline const QColor ColourProblem{255, 96, 208};
// Rows that fed the selected row, or that it fed (trace).
inline const QColor ColourTrace{150, 180, 255};

}  // namespace paramorph
