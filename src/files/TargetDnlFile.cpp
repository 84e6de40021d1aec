#include "files/TargetDnlFile.h"

#include "description/CodePage1252.h"
#include "files/Clock.h"
#include "files/TextFileBuilder.h"
#include "model/CParameterKR4.h"
#include "model/DriveLine.h"
#include "model/Locale.h"

namespace paramorph {
namespace {

// Decimal text of a number, zero-padded on the left to `width` characters with its sign
// (numbers that need more digits are written as they are): at most 11 characters at `out`.
std::size_t AppendPaddedSigned(char* out, std::int32_t value, std::size_t width) {
    char digits[12];
    std::size_t count = 0;
    const bool negative = value < 0;
    auto rest =
        negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    std::size_t used = 0;
    if (negative) out[used++] = '-';
    for (std::size_t pad = count + used; pad < width; ++pad) out[used++] = '0';
    while (count > 0) out[used++] = digits[--count];
    return used;
}

// The same for a field of `Width` digits: the usual case, a number that fits, is written
// straight from its last digit on.
template <std::size_t Width>
std::size_t AppendPadded(char* out, std::int32_t value) {
    constexpr std::uint32_t kLimit = [] {
        std::uint32_t limit = 1;
        for (std::size_t digit = 0; digit < Width; ++digit) limit *= 10;
        return limit;
    }();
    if (value < 0 || static_cast<std::uint32_t>(value) >= kLimit)
        return AppendPaddedSigned(out, value, Width);
    auto rest = static_cast<std::uint32_t>(value);
    for (std::size_t at = Width; at-- > 0; rest /= 10) out[at] = static_cast<char>('0' + rest % 10);
    return Width;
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
    header[3] = std::string(";Device type:\t") +
                (driveLine == DriveLineVector ? "KORVEL 4 Vector" : "KORVEL 4 Standard");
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
    char start[32];  // "nnnn|iii|00|", with room for wider numbers
    std::size_t used = AppendPadded<kDnlNumberWidth>(start, record.number());
    start[used++] = '|';
    used += AppendPadded<kDnlIndexWidth>(start + used, record.index());
    for (const char c : {'|', '0', '0', '|'}) start[used++] = c;
    file.AppendAscii(std::string_view(start, used));
    // A text wider than the field (a rule's message, a number beyond its limits) would shift
    // the columns of the line and be read as another value: the field stays blank, so the
    // parameter plainly has no value; the log holds the whole text.
    file.AppendRightAligned(record.SValue(), kDnlValueWidth);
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
