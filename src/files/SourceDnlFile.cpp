#include "files/SourceDnlFile.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "description/CodePage1252.h"
#include "files/DnlHeader.h"
#include "files/DnlLineReader.h"
#include "model/CParameterKR3.h"
#include "model/MessageNumbers.h"
#include "model/MessageSink.h"
#include "model/ValueFormat.h"

namespace paramorph {
namespace {

constexpr std::string_view kCannotOpen = "Can't open file";

// Versions whose files are taken as the standard line without looking for r112.
bool IsShortCutVersion(std::string_view version) { return version == "989" || version == "999"; }

void ReportCannotOpen(MessageSink& messages, const std::string& pathText,
                      const std::error_code& error) {
    // The fixed text runs straight into the path, as the commissioning tools' users know it.
    std::string text{kCannotOpen};
    text += pathText;
    if (error) {
        text += ": ";
        text += error.message();
    }
    messages.ShowText(text);
}

bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// The value text as shown and kept: control characters become "?".
std::string VisibleText(std::string_view cp1252) {
    std::string text(cp1252);
    for (char& c : text)
        if (IsControl(c)) c = '?';
    return Cp1252ToUtf8(text);
}

// The lines of one kind of warning: the first kMaxListedLines as text, the rest counted.
struct WarningGroup {
    std::vector<std::string> lines;
    std::size_t more = 0;

    template <class MakeText>
    void Add(MakeText&& makeText) {
        if (lines.size() < kMaxListedLines) {
            lines.push_back(makeText());
        } else {
            ++more;
        }
    }

    void AppendTo(std::vector<std::string>& report, const MessageSink& messages) const {
        report.insert(report.end(), lines.begin(), lines.end());
        if (more > 0) {
            const std::string count = std::to_string(more);
            const std::string_view values[] = {count};
            report.push_back(messages.FormatMessage(kMessageMoreLines, values));
        }
    }
};

SourceFileResult Refuse(SourceFileResult result, SourceFileOutcome outcome, int message,
                        MessageSink& messages) {
    result.ok = false;
    result.outcome = outcome;
    result.info.driveLine = DriveLineNone;
    messages.ShowMessage(message, result.info.sourceFile);
    return result;
}

// How the scan for the drive type ended.
enum class DriveTypeScan {
    Found,      // a line of r112 (`r112Line`)
    NotFound,   // the file ended without one
    ShortCut,   // the header's version is taken as the standard line without r112
    NotFamily,  // header line 4 does not name the family at column 16
};

// Reads the header and the parameter lines from `line` (the first line) on until the line of
// r112; the header lines read until then go into `header`.
DriveTypeScan ScanForDriveType(DnlLineReader& reader, std::string& line, DnlHeaderReader& header,
                               std::string& r112Line) {
    do {
        if (header.Take(reader.LineNumber(), line)) {
            // A generation-4 device type (family at column 15) is no source file either.
            if (header.Header().hasDeviceType && header.Header().generation != Generation3)
                return DriveTypeScan::NotFamily;
            continue;
        }
        if (IsShortCutVersion(header.Header().version)) return DriveTypeScan::ShortCut;
        if (ReadFixedNumber(line, kDnlNumberColumn, kDnlNumberWidth) == kDriveTypeParameter) {
            r112Line = line;
            return DriveTypeScan::Found;
        }
    } while (reader.Next(line));
    return IsShortCutVersion(header.Header().version) ? DriveTypeScan::ShortCut
                                                      : DriveTypeScan::NotFound;
}

}  // namespace

// PathText is defined once, in the description layer (description/BinaryFile.cpp); a second
// definition here would clash when both layers are linked into one program.

SourceFileResult OpenSourceFile(const std::filesystem::path& sourceFile, MessageSink& messages) {
    SourceFileResult result;
    result.info.sourceFile = PathText(sourceFile);

    DnlLineReader reader;
    std::error_code error;
    if (!reader.Open(sourceFile, error)) {
        result.outcome = SourceFileOutcome::CannotOpen;
        ReportCannotOpen(messages, result.info.sourceFile, error);
        return result;
    }
    return ScanSourceLines(reader, result.info.sourceFile, messages);
}

SourceFileResult ScanSourceLines(DnlLineReader& reader, std::string_view sourceName,
                                 MessageSink& messages) {
    SourceFileResult result;
    result.info.sourceFile = std::string(sourceName);
    std::string line;
    if (!reader.Next(line))
        return Refuse(result, SourceFileOutcome::Empty, MsgSourceFileEmpty, messages);
    result.scanned = true;

    DnlHeaderReader header;
    std::string r112Line;
    const DriveTypeScan scan = ScanForDriveType(reader, line, header, r112Line);
    SourceFileInfo& info = result.info;
    info.noHeader = !header.Header().present;
    info.sourceHeader = header.Header().lines;
    info.sourceVersion = header.Header().version;

    std::optional<std::int32_t> r112;
    switch (scan) {
        case DriveTypeScan::NotFamily:
            return Refuse(result, SourceFileOutcome::NotKorvel3, MsgNotKorvel3File, messages);
        case DriveTypeScan::NotFound:
            return Refuse(result, SourceFileOutcome::R112NotFound, MsgR112NotFound, messages);
        case DriveTypeScan::ShortCut:
            r112 = kDriveTypeStandard;
            break;
        case DriveTypeScan::Found:
            r112 = ReadWholeNumber(ColumnText(r112Line, kDnlValueColumn, kDnlValueWidth));
            break;
    }

    switch (r112 ? DriveLineOfDriveType(*r112) : DriveLineNone) {
        case DriveLineStandard:
            result.ok = true;
            result.outcome = SourceFileOutcome::Accepted;
            info.driveLine = DriveLineStandard;
            return result;
        case DriveLineVector:
            return Refuse(result, SourceFileOutcome::VectorLine, MsgVectorNotSupported, messages);
        default:
            return Refuse(result, SourceFileOutcome::UnknownType, MsgUnknownDriveType, messages);
    }
}

bool SourceValueFitsFormat(int dataType, std::string_view text) {
    for (const char c : text)
        if (IsControl(c)) return false;
    if (text.empty()) return true;
    const bool integer = dataType == FormatInteger;
    const bool decimal = DecimalsOfFormat(dataType) >= 0;
    if (!integer && !decimal) return true;
    std::string_view digits = text;
    if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
    bool anyDigit = false;
    bool point = false;
    for (const char c : digits) {
        if (c >= '0' && c <= '9') {
            anyDigit = true;
        } else if (c == '.' && decimal && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!anyDigit) return false;
    if (integer) return ReadWholeNumber(text).has_value();
    double value = 0;
    const char* begin = digits.data();
    const auto [end, error] = std::from_chars(begin, begin + digits.size(), value);
    return error == std::errc() && end == begin + digits.size() && std::isfinite(value);
}

bool ReadSourceValues(const std::filesystem::path& sourceFile, ColKR3Set& sourceSet,
                      MessageSink& messages) {
    DnlLineReader reader;
    std::error_code error;
    if (!reader.Open(sourceFile, error)) {
        ReportCannotOpen(messages, PathText(sourceFile), error);
        return false;
    }
    ReadSourceLines(reader, PathText(sourceFile), sourceSet, messages);
    return true;
}

void ReadSourceLines(DnlLineReader& reader, std::string_view sourceName, ColKR3Set& sourceSet,
                     MessageSink& messages) {
    WarningGroup unreadableLines;
    WarningGroup badValues;
    WarningGroup tooWide;
    WarningGroup givenTwice;
    WarningGroup unexpectedKeys;
    // The line that first gave each record of the set a value (0: none yet), by position: as
    // small as the set whatever the file holds, and no allocation per line.
    std::vector<std::size_t> lineOfRecord(sourceSet.Count(), 0);
    std::string line;
    while (reader.Next(line)) {
        if (IsCommentLine(line)) continue;
        const std::size_t lineNumber = reader.LineNumber();
        const auto number = ReadFixedNumber(line, kDnlNumberColumn, kDnlNumberWidth);
        const auto index = ReadFixedNumber(line, kDnlIndexColumn, kDnlIndexWidth);
        if (!number || !index) {
            // Blank lines (a last empty line, spacing) hold nothing; any other line held a value
            // that is now lost: say so, since the parameter it belonged to gets no value.
            if (!TrimSpaces(line).empty()) {
                unreadableLines.Add([&] {
                    const std::string lineText = std::to_string(lineNumber);
                    const std::string_view values[] = {sourceName, lineText};
                    return messages.FormatMessage(kMessageUnreadableLine, values);
                });
            }
            continue;
        }
        const std::string lineText = std::to_string(lineNumber);
        const std::string key = ParameterKey(*number, *index);
        const std::size_t position = sourceSet.PositionOf(key);
        if (position == sourceSet.Count()) {
            unexpectedKeys.Add([&] {
                const std::string_view keyValue[] = {key};
                const std::string text = messages.FormatMessage(MsgUnexpectedParameter, keyValue);
                const std::string_view values[] = {sourceName, lineText, text};
                return messages.FormatMessage(kMessageAtLine, values);
            });
            continue;
        }
        CParameterKR3* record = &sourceSet.At(position);
        const std::size_t earlier = lineOfRecord[position];
        if (earlier == 0) {
            lineOfRecord[position] = lineNumber;
        } else {
            givenTwice.Add([&] {
                const std::string earlierText = std::to_string(earlier);
                const std::string_view values[] = {sourceName, lineText, key, earlierText};
                return messages.FormatMessage(kMessageKeyGivenTwice, values);
            });
        }
        if (!TrimSpaces(TextAfterValueField(line)).empty() || reader.LineWasCut()) {
            // A value longer than its field: cut to the field it would be another number.
            const std::string_view whole =
                TrimSpaces(std::string_view(line).substr(kDnlValueColumn - 1));
            record->RefuseSValue(VisibleText(whole.substr(0, kMaxShownValue)));
            tooWide.Add([&] {
                const std::string_view values[] = {sourceName, lineText, record->SValue(), key};
                return messages.FormatMessage(kMessageValueTooWide, values);
            });
            continue;
        }
        const std::string_view raw = TrimSpaces(ColumnText(line, kDnlValueColumn, kDnlValueWidth));
        // A blank value field holds no value: nothing can be carried over from it.
        if (!raw.empty() && SourceValueFitsFormat(record->DataType(), raw)) {
            record->SetSValue(Cp1252ToUtf8(raw));
        } else {
            record->RefuseSValue(VisibleText(raw));
        }
        // A record whose description is damaged counts as bad for the conversion, but its file
        // was named when the description was loaded: this line is not at fault.
        if (record->BadValue() && !record->DescriptionDamaged()) {
            badValues.Add([&] {
                const std::string_view values[] = {sourceName, lineText, record->SValue(), key};
                return messages.FormatMessage(kMessageBadSourceValue, values);
            });
        }
    }
    // Parameters of the description that the file gives no value for: their records hold no
    // value, and what is derived from them waits for a decision.
    std::size_t missing = 0;
    std::string missingKeys;
    for (std::size_t position = 0; position < lineOfRecord.size(); ++position) {
        if (lineOfRecord[position] != 0) continue;
        CParameterKR3& record = sourceSet.At(position);
        record.RefuseSValue({});
        if (++missing <= kMaxListedLines) {
            if (!missingKeys.empty()) missingKeys += ", ";
            missingKeys += (record.ReadOnly() ? "r" : "P") + record.key();
        }
    }
    std::vector<std::string> report;
    unreadableLines.AppendTo(report, messages);
    badValues.AppendTo(report, messages);
    tooWide.AppendTo(report, messages);
    givenTwice.AppendTo(report, messages);
    unexpectedKeys.AppendTo(report, messages);
    if (missing > 0) {
        if (missing > kMaxListedLines) {
            const std::string count = std::to_string(missing - kMaxListedLines);
            const std::string_view values[] = {count};
            missingKeys += ' ';
            missingKeys += messages.FormatMessage(kMessageMoreLines, values);
        }
        const std::string count = std::to_string(missing);
        const std::string_view values[] = {sourceName, count, missingKeys};
        report.push_back(messages.FormatMessage(kMessageMissingParameters, values));
    }
    if (!report.empty()) messages.ShowLines(report);
}

}  // namespace paramorph
