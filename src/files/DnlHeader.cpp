#include "files/DnlHeader.h"

#include "description/CodePage1252.h"

namespace paramorph {
namespace {

constexpr std::string_view kDeviceTypeLabel = ";Device type:";
constexpr std::string_view kDeviceVersionLabel = ";Device version:";

bool Contains(std::string_view line, std::string_view word) {
    return line.find(word) != std::string_view::npos;
}

bool NamesFamilyAt(std::string_view line, std::size_t column) {
    return ColumnText(line, column, kFamilyName.size()) == kFamilyName;
}

int GenerationByColumn(std::string_view deviceTypeLine) {
    // Generation 3 has a blank before the tab: 13 label characters, blank, tab, name at 16.
    // Without the blank the name starts at 15.
    if (NamesFamilyAt(deviceTypeLine, kFamilyColumnGeneration3)) return Generation3;
    if (NamesFamilyAt(deviceTypeLine, kFamilyColumnGeneration4)) return Generation4;
    return GenerationUnknown;
}

int DriveLineByWord(std::string_view deviceTypeLine) {
    // Tested first, so a line with both words counts as vector.
    if (Contains(deviceTypeLine, "Vector")) return DriveLineVector;
    if (Contains(deviceTypeLine, "Standard")) return DriveLineStandard;
    return DriveLineNone;
}

// The version from every digit after the label: "10.4" gives "104".
std::string VersionOfDigits(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9') digits += c;
    }
    // "10.4.1" would give four digits, "1041", and so yields an empty text.
    return IsVersionText(digits) ? digits : std::string{};
}

}  // namespace

std::string VersionOfVersionLine(std::string_view line) {
    // "10.4" gives "104": the digits before the full stop and the one after it.
    const std::string_view field = ColumnText(line, kVersionColumn, kVersionWidth);
    // A line that ends before column 21 gives no version, which also ensures that substr and back
    // have characters to read.
    if (field.size() != kVersionWidth) return {};
    std::string version{field.substr(0, 2)};
    version += field.back();
    return IsVersionText(version) ? version : std::string{};
}

bool DnlHeaderReader::Take(std::size_t lineNumber, std::string_view line) {
    return layout_ == HeaderLayout::FixedLines ? TakeFixed(lineNumber, line)
                                               : TakeLabelled(lineNumber, line);
}

void DnlHeaderReader::Keep(std::size_t lineNumber, std::string_view line) {
    if (lineNumber >= 1 && lineNumber <= kHeaderLineCount)
        header_.lines[lineNumber - 1] = Cp1252ToUtf8(line);
}

bool DnlHeaderReader::TakeFixed(std::size_t lineNumber, std::string_view line) {
    if (lineNumber == 1) header_.present = IsCommentLine(line);
    // A file without header has no header lines: its comment lines are no part of one.
    if (!header_.present || lineNumber > kHeaderLineCount || !IsCommentLine(line)) return false;
    Keep(lineNumber, line);
    if (lineNumber == kDeviceTypeLine) {
        // Set even when the generation stays unknown, which is how NamesOtherDevice tells a
        // foreign device from a missing type line.
        header_.hasDeviceType = true;
        header_.generation = GenerationByColumn(line);
        header_.driveLine = DriveLineByWord(line);
    } else if (lineNumber == kDeviceVersionLine) {
        header_.version = VersionOfVersionLine(line);
    }
    return true;
}

bool DnlHeaderReader::TakeLabelled(std::size_t lineNumber, std::string_view line) {
    // Once set, ended_ keeps out comment lines that follow a parameter line.
    if (ended_ || !IsCommentLine(line)) {
        ended_ = true;
        return false;
    }
    if (lineNumber == 1) header_.present = true;
    Keep(lineNumber, line);
    if (line.starts_with(kDeviceTypeLabel)) {
        header_.hasDeviceType = true;
        // Generation 3 overwrites an earlier 4, and 4 never overwrites 3, so the order of the type
        // lines does not matter.
        if (Contains(line, "KORVEL 3")) {
            header_.generation = Generation3;
        } else if (Contains(line, "KORVEL 4") && header_.generation != Generation3) {
            header_.generation = Generation4;
        }
        if (header_.driveLine != DriveLineVector) header_.driveLine = DriveLineByWord(line);
    } else if (line.starts_with(kDeviceVersionLabel)) {
        // A later version line without a usable version leaves an earlier one.
        if (std::string version = VersionOfDigits(line.substr(kDeviceVersionLabel.size()));
            !version.empty())
            header_.version = std::move(version);
    }
    return true;
}

}  // namespace paramorph
