#pragma once

namespace paramorph {

// The drive line of a parameter file: it chooses the description sets, the titles and the
// device type written into the target file. A source file tells it by parameter r112; a file's
// header may name it in its device type.
inline constexpr int DriveLineNone = 0;
inline constexpr int DriveLineStandard = 1;
inline constexpr int DriveLineVector = 2;

// The drive generation of a parameter file: 3 (KORVEL 3), 4 (KORVEL 4), 0 not known.
inline constexpr int GenerationUnknown = 0;
inline constexpr int Generation3 = 3;
inline constexpr int Generation4 = 4;

}  // namespace paramorph
