#pragma once

namespace paramorph {

// The drive line of a parameter file, read from parameter r112 of the source file: it chooses
// the description sets, the titles and the device type written into the target file.
inline constexpr int DriveLineNone = 0;
inline constexpr int DriveLineStandard = 1;
inline constexpr int DriveLineVector = 2;

}  // namespace paramorph
