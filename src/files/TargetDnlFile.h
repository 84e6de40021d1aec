#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "files/DnlFormat.h"

namespace paramorph {

class CParameterKR4;
class Clock;
class Locale;
class TextFileBuilder;

// The seven header lines of a target DNL file (UTF-8):
//   1 ";Date:" Tab date Tab "Time:" Tab time (regional short formats of `moment`)
//   2 ";Device identification: no"
//   3 source header line 3
//   4 ";Device type:" Tab "KORVEL 4 Standard" ("KORVEL 4 Vector" for drive line 2)
//   5 ";Device version:" Tab version as shown to the user (104 -> 10.4)
//   6, 7 source header lines 6 and 7
HeaderLines BuildTargetHeader(const std::tm& moment, const Locale& locale,
                              const HeaderLines& sourceHeader, int driveLine,
                              std::string_view targetVersion);
// The same at the clock's current time.
HeaderLines BuildTargetHeader(const Clock& clock, const Locale& locale,
                              const HeaderLines& sourceHeader, int driveLine,
                              std::string_view targetVersion);

// The DNL line of a target record (UTF-8, without line end): number zero-padded to four
// digits, "|", index zero-padded to three digits, "|00|", then the value text right-aligned
// to column 28. A value text longer than the 16-character field is written whole from
// column 13 on, never cut.
std::string FormatTargetLine(const CParameterKR4& record);

// The same line, encoded and ended, appended to a file being built.
void AppendTargetLine(TextFileBuilder& file, const CParameterKR4& record);

// The record's value text does not fit the 16-character value field.
bool ValueTextTooLong(const CParameterKR4& record);

}  // namespace paramorph
