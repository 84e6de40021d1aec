#include "files/SourceDnlFile.h"

#include "description/CodePage1252.h"
#include "files/DnlLineReader.h"
#include "model/MessageNumbers.h"
#include "model/MessageSink.h"

namespace paramorph {
namespace {

constexpr std::string_view kCannotOpen = "Can't open file";

constexpr std::int32_t kDriveTypeParameter = 112;
constexpr std::int32_t kR112Standard = 5;
constexpr std::int32_t kR112Vector = 6;
constexpr std::size_t kHeaderLineCount = 7;
constexpr std::size_t kDeviceTypeLine = 4;
constexpr std::size_t kDeviceVersionLine = 5;
constexpr std::size_t kFamilyColumn = 16;
constexpr std::size_t kVersionColumn = 18;
constexpr std::size_t kVersionWidth = 4;

// Versions whose files are taken as the standard line without looking for r112.
bool IsShortCutVersion(std::string_view version) { return version == "989" || version == "999"; }

// "10.4" at columns 18 to 21 gives "104". Only three decimal digits are a usable version:
// the version becomes part of file names, so nothing else from the file may get there.
std::string VersionFromLine(std::string_view line) {
    const std::string_view field = ColumnText(line, kVersionColumn, kVersionWidth);
    if (field.size() != kVersionWidth) return {};
    std::string version{field.substr(0, 2)};
    version += field.back();
    return IsVersionText(version) ? version : std::string{};
}

bool NamesFamily(std::string_view deviceTypeLine) {
    return ColumnText(deviceTypeLine, kFamilyColumn, kFamilyName.size()) == kFamilyName;
}

void ReportCannotOpen(MessageSink& messages, const std::string& pathText) {
    std::string text{kCannotOpen};
    text += pathText;
    messages.ShowText(text);
}

SourceFileResult Refuse(SourceFileResult result, SourceFileOutcome outcome, int message,
                        MessageSink& messages) {
    result.ok = false;
    result.outcome = outcome;
    result.info.driveLine = DriveLineNone;
    messages.ShowMessage(message, result.info.sourceFile);
    return result;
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
        ReportCannotOpen(messages, result.info.sourceFile);
        return result;
    }

    std::string line;
    if (!reader.Next(line))
        return Refuse(result, SourceFileOutcome::Empty, MsgSourceFileEmpty, messages);
    result.scanned = true;

    SourceFileInfo& info = result.info;
    info.noHeader = !IsCommentLine(line);
    std::int32_t lastNumber = 0;
    bool foundR112 = false;
    std::string r112Line;
    do {
        const std::size_t lineNumber = reader.LineNumber();
        // A file without header has no header lines: its comment lines are passed over.
        if (!info.noHeader && lineNumber <= kHeaderLineCount && IsCommentLine(line)) {
            info.sourceHeader[lineNumber - 1] = Cp1252ToUtf8(line);
            if (lineNumber == kDeviceTypeLine && !NamesFamily(line)) {
                return Refuse(result, SourceFileOutcome::NotKorvel3, MsgNotKorvel3File, messages);
            }
            if (lineNumber == kDeviceVersionLine) info.sourceVersion = VersionFromLine(line);
            continue;
        }
        if (IsShortCutVersion(info.sourceVersion)) break;
        if (const auto number = ReadFixedNumber(line, kDnlNumberColumn, kDnlNumberWidth)) {
            lastNumber = *number;
        }
        if (lastNumber == kDriveTypeParameter) {
            foundR112 = true;
            r112Line = line;
            break;
        }
    } while (reader.Next(line));

    std::optional<std::int32_t> r112;
    if (IsShortCutVersion(info.sourceVersion)) {
        r112 = kR112Standard;
    } else if (foundR112) {
        r112 = ReadWholeNumber(ColumnText(r112Line, kDnlValueColumn, kDnlValueWidth));
    } else {
        return Refuse(result, SourceFileOutcome::R112NotFound, MsgR112NotFound, messages);
    }

    if (r112 == kR112Standard) {
        result.ok = true;
        result.outcome = SourceFileOutcome::Accepted;
        info.driveLine = DriveLineStandard;
        return result;
    }
    if (r112 == kR112Vector) {
        return Refuse(result, SourceFileOutcome::VectorLine, MsgVectorNotSupported, messages);
    }
    return Refuse(result, SourceFileOutcome::UnknownType, MsgUnknownDriveType, messages);
}

bool ReadSourceValues(const std::filesystem::path& sourceFile, ColKR3Set& sourceSet,
                      MessageSink& messages) {
    DnlLineReader reader;
    std::error_code error;
    if (!reader.Open(sourceFile, error)) {
        ReportCannotOpen(messages, PathText(sourceFile));
        return false;
    }
    std::string line;
    while (reader.Next(line)) {
        if (IsCommentLine(line)) continue;
        const auto number = ReadFixedNumber(line, kDnlNumberColumn, kDnlNumberWidth);
        const auto index = ReadFixedNumber(line, kDnlIndexColumn, kDnlIndexWidth);
        if (!number || !index) continue;
        const std::string key = ParameterKey(*number, *index);
        CParameterKR3* record = sourceSet.Find(key);
        if (record == nullptr) {
            messages.ShowMessage(MsgUnexpectedParameter, key);
            continue;
        }
        record->SetSValue(Cp1252ToUtf8(ColumnText(line, kDnlValueColumn, kDnlValueWidth)));
    }
    return true;
}

}  // namespace paramorph
