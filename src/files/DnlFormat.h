#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace paramorph {

// The seven header texts of a DNL file; header line n (1 to 7) is element n - 1.
inline constexpr std::size_t kHeaderLineCount = 7;
using HeaderLines = std::array<std::string, kHeaderLineCount>;

// The fixed-column layout of a DNL parameter line (columns counted from 1):
//   1-4 number, 5 separator, 6-8 index, 9-12 "|00|", 13-28 value text, right-aligned.
inline constexpr std::size_t kDnlNumberColumn = 1;
inline constexpr std::size_t kDnlNumberWidth = 4;
inline constexpr std::size_t kDnlIndexColumn = 6;
inline constexpr std::size_t kDnlIndexWidth = 3;
inline constexpr std::size_t kDnlValueColumn = 13;
inline constexpr std::size_t kDnlValueWidth = 16;

// The generation-3 drive type parameter r112 and its values.
inline constexpr std::int32_t kDriveTypeParameter = 112;
inline constexpr std::int32_t kDriveTypeStandard = 5;
inline constexpr std::int32_t kDriveTypeVector = 6;

// The drive line a value of r112 names: DriveLineStandard, DriveLineVector or DriveLineNone.
int DriveLineOfDriveType(std::int32_t driveType);

// The family name that a generation-3 device type line carries from column 16 on.
inline constexpr std::string_view kFamilyName = "KORVEL";

// A header or comment line begins with ";".
inline bool IsCommentLine(std::string_view line) { return !line.empty() && line.front() == ';'; }

// The decimal number in the field of `width` columns starting at `column`: leading blanks
// are allowed, then at least one digit up to the end of the field. nullopt when the line is
// too short for the field or the field holds anything else ("112|" is no number).
std::optional<std::int32_t> ReadFixedNumber(std::string_view line, std::size_t column,
                                            std::size_t width);

// Up to `width` characters from `column` on; fewer when the line is shorter.
std::string_view ColumnText(std::string_view line, std::size_t column, std::size_t width);

// The text after the value field (from column 29 on). A value longer than its field runs on
// into it; a value that does will not be read cut short.
std::string_view TextAfterValueField(std::string_view line);

// A whole number with optional sign, blanks around it allowed; nullopt for anything else and
// for numbers outside the 32-bit range.
std::optional<std::int32_t> ReadWholeNumber(std::string_view text);

// The parameter key: number and index in plain decimal joined by a full stop ("700.0").
std::string ParameterKey(std::int32_t number, std::int32_t index);

// A firmware version text as used in file names: exactly three decimal digits.
bool IsVersionText(std::string_view text);

}  // namespace paramorph
