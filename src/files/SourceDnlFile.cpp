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
#include "model/RecordKey.h"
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
    // Digits with at most one point are finite and never underflow while they are this short.
    constexpr std::size_t kSurelyFinite = 300;
    if (digits.size() <= kSurelyFinite) return true;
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

namespace {

// The value pass over the lines of a source file: each parameter line's value goes into its
// record, and what cannot be taken is kept for one report at the end.
class SourceValuePass {
public:
    SourceValuePass(std::string_view sourceName, ColKR3Set& set, MessageSink& messages)
        : sourceName_(sourceName), set_(set), messages_(messages), lineOfRecord_(set.Count(), 0) {}

    // A line that is no comment line.
    void TakeLine(std::string_view line, std::size_t lineNumber, bool lineWasCut);

    // Marks the records the file gave no value and shows the report.
    void Finish();

private:
    // The value field of a parameter line, into its record.
    void TakeValue(CParameterKR3& record, std::string_view line, std::size_t lineNumber,
                   std::string_view key, bool lineWasCut);
    // The records the file gave no value: no value, marked bad; their keys for the report.
    std::string MarkMissing(std::size_t& missing);
    // Message `number` with the source file's name, the line and `more` as its values.
    template <class... More>
    std::string AtLine(int number, std::size_t lineNumber, const More&... more) const {
        const std::string lineText = std::to_string(lineNumber);
        const std::string_view values[] = {sourceName_, lineText, std::string_view(more)...};
        return messages_.FormatMessage(number, values);
    }

    std::string_view sourceName_;
    ColKR3Set& set_;
    MessageSink& messages_;
    // The line that first gave each record of the set a value (0: none yet), by position: as
    // small as the set whatever the file holds, and no allocation per line.
    std::vector<std::size_t> lineOfRecord_;
    WarningGroup unreadableLines_;
    WarningGroup badValues_;
    WarningGroup tooWide_;
    WarningGroup givenTwice_;
    WarningGroup unexpectedKeys_;
};

void SourceValuePass::TakeLine(std::string_view line, std::size_t lineNumber, bool lineWasCut) {
    const auto number = ReadFixedNumber(line, kDnlNumberColumn, kDnlNumberWidth);
    const auto index = ReadFixedNumber(line, kDnlIndexColumn, kDnlIndexWidth);
    if (!number || !index) {
        // Blank lines (a last empty line, spacing) hold nothing; any other line held a value
        // that is now lost: say so, since the parameter it belonged to gets no value.
        if (!TrimSpaces(line).empty())
            unreadableLines_.Add([&] { return AtLine(kMessageUnreadableLine, lineNumber); });
        return;
    }
    RecordKeyBuffer keyBuffer;
    const std::string_view key = keyBuffer.Make(*number, *index);
    const std::size_t position = set_.PositionOf(key);
    if (position == set_.Count()) {
        unexpectedKeys_.Add([&] {
            const std::string_view keyValue[] = {key};
            return AtLine(kMessageAtLine, lineNumber,
                          messages_.FormatMessage(MsgUnexpectedParameter, keyValue));
        });
        return;
    }
    const std::size_t earlier = lineOfRecord_[position];
    if (earlier == 0) {
        lineOfRecord_[position] = lineNumber;
    } else {
        givenTwice_.Add([&] {
            return AtLine(kMessageKeyGivenTwice, lineNumber, key, std::to_string(earlier));
        });
    }
    TakeValue(set_.At(position), line, lineNumber, key, lineWasCut);
}

void SourceValuePass::TakeValue(CParameterKR3& record, std::string_view line,
                                std::size_t lineNumber, std::string_view key, bool lineWasCut) {
    if (!TrimSpaces(TextAfterValueField(line)).empty() || lineWasCut) {
        // A value longer than its field: cut to the field it would be another number.
        const std::string_view whole =
            TrimSpaces(std::string_view(line).substr(kDnlValueColumn - 1));
        record.RefuseSValue(VisibleText(whole.substr(0, kMaxShownValue)));
        tooWide_.Add(
            [&] { return AtLine(kMessageValueTooWide, lineNumber, record.SValue(), key); });
        return;
    }
    const std::string_view raw = TrimSpaces(ColumnText(line, kDnlValueColumn, kDnlValueWidth));
    // A blank value field holds no value: nothing can be carried over from it.
    if (!raw.empty() && SourceValueFitsFormat(record.DataType(), raw)) {
        record.SetSValue(Cp1252ToUtf8(raw));
    } else {
        record.RefuseSValue(VisibleText(raw));
    }
    // A record whose description is damaged counts as bad for the conversion, but its file
    // was named when the description was loaded: this line is not at fault.
    if (record.BadValue() && !record.DescriptionDamaged()) {
        badValues_.Add(
            [&] { return AtLine(kMessageBadSourceValue, lineNumber, record.SValue(), key); });
    }
}

std::string SourceValuePass::MarkMissing(std::size_t& missing) {
    // Parameters of the description that the file gives no value for: their records hold no
    // value, and what is derived from them waits for a decision.
    std::string missingKeys;
    for (std::size_t position = 0; position < lineOfRecord_.size(); ++position) {
        if (lineOfRecord_[position] != 0) continue;
        CParameterKR3& record = set_.At(position);
        record.RefuseSValue({});
        if (++missing <= kMaxListedLines) {
            if (!missingKeys.empty()) missingKeys += ", ";
            missingKeys += (record.ReadOnly() ? "r" : "P") + record.key();
        }
    }
    if (missing > kMaxListedLines) {
        const std::string count = std::to_string(missing - kMaxListedLines);
        const std::string_view values[] = {count};
        missingKeys += ' ';
        missingKeys += messages_.FormatMessage(kMessageMoreLines, values);
    }
    return missingKeys;
}

void SourceValuePass::Finish() {
    std::size_t missing = 0;
    const std::string missingKeys = MarkMissing(missing);
    std::vector<std::string> report;
    unreadableLines_.AppendTo(report, messages_);
    badValues_.AppendTo(report, messages_);
    tooWide_.AppendTo(report, messages_);
    givenTwice_.AppendTo(report, messages_);
    unexpectedKeys_.AppendTo(report, messages_);
    if (missing > 0) {
        const std::string count = std::to_string(missing);
        const std::string_view values[] = {sourceName_, count, missingKeys};
        report.push_back(messages_.FormatMessage(kMessageMissingParameters, values));
    }
    if (!report.empty()) messages_.ShowLines(report);
}

}  // namespace

void ReadSourceLines(DnlLineReader& reader, std::string_view sourceName, ColKR3Set& sourceSet,
                     MessageSink& messages) {
    SourceValuePass pass(sourceName, sourceSet, messages);
    std::string_view line;
    while (reader.NextView(line)) {
        if (IsCommentLine(line)) continue;
        pass.TakeLine(line, reader.LineNumber(), reader.LineWasCut());
    }
    pass.Finish();
}

}  // namespace paramorph
