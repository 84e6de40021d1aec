#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "files/DnlFormat.h"
#include "model/DriveLine.h"

namespace paramorph {

// The header of a DNL file: the comment lines (";") a file begins with. The commissioning
// tools write seven; header line 4 is the device type, header line 5 the firmware version:
//   ";Device type: " Tab "KORVEL 3 Standard"   (generation 3: the family name at column 16)
//   ";Device type:" Tab "KORVEL 4 Standard"    (generation 4, as this program writes it: 15)
//   ";Device version:" Tab "10.4"              (the version at columns 18 to 21)
inline constexpr std::size_t kDeviceTypeLine = 4;
inline constexpr std::size_t kDeviceVersionLine = 5;
inline constexpr std::size_t kFamilyColumnGeneration3 = 16;
inline constexpr std::size_t kFamilyColumnGeneration4 = 15;
inline constexpr std::size_t kVersionColumn = 18;
inline constexpr std::size_t kVersionWidth = 4;

// Where the device type and the version stand in a header.
enum class HeaderLayout {
    // As the commissioning tools write it. When line 1 is a comment line, every comment line
    // among lines 1 to 7 is the header line of its number (also one after a parameter line);
    // the device type is header line 4 and tells the generation by the column of the family
    // name (16: generation 3, 15: generation 4) and the drive line by the word "Vector" or
    // "Standard"; the version is read from columns 18 to 21 of header line 5.
    FixedLines,
    // By the lines' labels, wherever they stand: the header is every comment line before the
    // first other line, however many; a line beginning ";Device type:" tells the generation
    // by "KORVEL 3" or "KORVEL 4" anywhere in it (3 wins when lines name both) and the drive
    // line by "Vector" (once named, it stays) or "Standard"; a line beginning
    // ";Device version:" gives the version from all its digits ("10.4" and "1.0.4" give "104").
    Labelled,
};

// What the header of a DNL file says.
struct DnlHeader {
    bool present = false;        // the file's first line is a comment line
    HeaderLines lines;           // header lines 1 to 7 (UTF-8); empty where the file has none
    bool hasDeviceType = false;  // the header holds a device type line
    int generation = GenerationUnknown;  // as the device type names it; unknown without one
    int driveLine = DriveLineNone;       // as the device type names it
    // The firmware version, three decimal digits ("104" for 10.4); empty when the header gives
    // none that is usable. It becomes part of file names, so nothing else gets here.
    std::string version;

    // The header has a device type line, but it names no generation this program knows.
    bool NamesOtherDevice() const { return hasDeviceType && generation == GenerationUnknown; }
};

// Reads the header of a DNL file from its lines as they come, so that a caller that stops
// reading early (at the parameter it looks for) knows just the header lines read until then.
class DnlHeaderReader {
public:
    explicit DnlHeaderReader(HeaderLayout layout = HeaderLayout::FixedLines) : layout_(layout) {}

    // Line `lineNumber` (1-based, the lines given in order from line 1) of the file, as its
    // bytes are (Windows-1252): true when it is a header line and was taken into the header.
    bool Take(std::size_t lineNumber, std::string_view line);

    const DnlHeader& Header() const { return header_; }

private:
    bool TakeFixed(std::size_t lineNumber, std::string_view line);
    bool TakeLabelled(std::size_t lineNumber, std::string_view line);
    void Keep(std::size_t lineNumber, std::string_view line);

    HeaderLayout layout_;
    DnlHeader header_;
    bool ended_ = false;  // Labelled: a line that is no comment line came; the header is over
};

// The firmware version a device version line gives at columns 18 to 21 ("10.4" gives "104");
// empty when those columns hold no such version.
std::string VersionOfVersionLine(std::string_view line);

}  // namespace paramorph
