#include "files/TargetDnlFile.h"

#include "description/CodePage1252.h"
#include "files/Clock.h"
#include "files/TextFileBuilder.h"
#include "model/CParameterKR4.h"
#include "model/Locale.h"

namespace paramorph {
namespace {

// Decimal text of a number, zero-padded on the left to `width` digits (numbers that need
// more digits, or a sign, are written as they are).
void AppendPadded(std::string& out, std::int32_t value, std::size_t width) {
  const std::string digits = std::to_string(value);
  if (value >= 0 && digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

std::string DisplayVersion(std::string_view version) {
  if (!IsVersionText(version)) return std::string{version};
  std::string text{version.substr(0, 2)};
  text += '.';
  text += version.back();
  return text;
}

}  // namespace

HeaderLines BuildTargetHeader(const std::tm& moment, const Locale& locale,
                              const HeaderLines& sourceHeader, int driveLine,
                              std::string_view targetVersion) {
  HeaderLines header;
  header[0] = ";Date:\t" + locale.ShortDate(moment) + "\tTime:\t" + locale.ShortTime(moment);
  header[1] = ";Device identification: no";
  header[2] = sourceHeader[2];
  header[3] =
      std::string(";Device type:\t") + (driveLine == 2 ? "KORVEL 4 Vector" : "KORVEL 4 Standard");
  header[4] = ";Device version:\t" + DisplayVersion(targetVersion);
  header[5] = sourceHeader[5];
  header[6] = sourceHeader[6];
  return header;
}

HeaderLines BuildTargetHeader(const Clock& clock, const Locale& locale,
                              const HeaderLines& sourceHeader, int driveLine,
                              std::string_view targetVersion) {
  return BuildTargetHeader(clock.Now(), locale, sourceHeader, driveLine, targetVersion);
}

void AppendTargetLine(TextFileBuilder& file, const CParameterKR4& record) {
  std::string start;
  start.reserve(kDnlValueColumn - 1 + kDnlValueWidth);
  AppendPadded(start, record.number(), kDnlNumberWidth);
  start += '|';
  AppendPadded(start, record.index(), kDnlIndexWidth);
  start += "|00|";
  const std::size_t length = CodePageLength(record.SValue());
  if (length < kDnlValueWidth) start.append(kDnlValueWidth - length, ' ');
  file.Append(start);
  file.Append(record.SValue());
  file.EndLine();
}

std::string FormatTargetLine(const CParameterKR4& record) {
  TextFileBuilder line;
  AppendTargetLine(line, record);
  std::string_view bytes = line.Bytes();
  bytes.remove_suffix(2);  // CR LF
  return Cp1252ToUtf8(bytes);
}

bool ValueTextTooLong(const CParameterKR4& record) {
  return CodePageLength(record.SValue()) > kDnlValueWidth;
}

}  // namespace paramorph
