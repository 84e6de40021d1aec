#include "files/ConversionLog.h"

#include <algorithm>

#include "files/TargetDnlFile.h"
#include "files/TextFileBuilder.h"
#include "model/CLogInfo.h"
#include "model/CParameterKR3.h"
#include "model/CParameterKR4.h"
#include "model/MessageNumbers.h"
#include "model/TextHelpers.h"
#include "model/Utf8Path.h"

namespace paramorph {
namespace {

constexpr std::size_t kMarkerColumn = 1;
constexpr std::size_t kKeyColumn = 5;
constexpr std::size_t kValueColumn = 13;
constexpr std::size_t kNameColumn = 50;
constexpr std::size_t kSourceColumn = 15;
constexpr std::size_t kSourceValueColumn = 27;
constexpr std::size_t kSourceNameColumn = 45;
constexpr std::size_t kNoteColumn = 15;
constexpr std::size_t kDefaultColumn = 30;

const std::string& MarkerOf(int status, const LogTexts& texts) {
    static const std::string none;
    switch (status) {
        case ParTypeNotConverted:
            return texts.markerNotConverted;
        case ParTypeConverted:
        case ParTypeCopied:
            return texts.markerConverted;
        case ParTypeUserInput:
            return texts.markerUserInput;
        case ParTypeDefault:
            return texts.markerDefault;
        default:
            return none;
    }
}

// "= " value, unit and name of a record that fed a value: the value from kSourceValueColumn,
// the name from kSourceNameColumn.
template <class Record>
void WriteLinkedValue(TextFileBuilder& log, const Record& record) {
    log.TabTo(kSourceValueColumn);
    log.AppendAscii("= ");
    log.Append(record.SValue());
    log.AppendAscii(' ');
    log.Append(record.dimension());
    log.AppendAscii(' ');
    log.TabTo(kSourceNameColumn);
    log.Append(record.text());
    log.EndLine();
}

template <class Record>
void WriteLinkedLine(TextFileBuilder& log, std::string_view label, const Record& record) {
    log.TabTo(kSourceColumn);
    log.AppendAscii(label);
    log.Append(record.key());
    WriteLinkedValue(log, record);
}

}  // namespace

LogTexts LogTexts::FromMessages(const std::function<std::string(int)>& message) {
    LogTexts texts;
    texts.markerConverted = message(MsgLogMarkerConverted);
    texts.markerDefault = message(MsgLogMarkerDefault);
    texts.markerNotConverted = message(MsgLogMarkerNotConverted);
    texts.markerUserInput = message(MsgLogMarkerUserInput);
    texts.titleStandard = message(MsgLogTitleStandard);
    texts.titleVector = message(MsgLogTitleVector);
    texts.conversionDate = message(MsgLogConversionDate);
    texts.source = message(MsgLogSource);
    texts.sourceFileHeader = message(MsgLogSourceFileHeader);
    texts.target = message(MsgLogTarget);
    return texts;
}

void WriteLogHeader(TextFileBuilder& log, const LogHeaderInfo& info, const LogTexts& texts) {
    log.AppendLine(info.driveLine == DriveLineVector ? texts.titleVector : texts.titleStandard);
    log.Append(texts.conversionDate);
    log.Append(info.dateText);
    log.AppendAscii(' ');
    log.AppendLine(info.timeText);
    log.EndLine();
    log.Append(texts.source);
    log.AppendLine(info.sourceFile);
    if (!info.noHeader) {
        log.AppendLine(texts.sourceFileHeader);
        for (const std::string& line : info.sourceHeader) log.AppendLine(line);
        log.EndLine();
    }
    log.Append(texts.target);
    log.AppendLine(info.targetFile);
    log.EndLine();
}

void WriteLogEntry(TextFileBuilder& log, const CParameterKR4& record, const LogTexts& texts) {
    const CLogInfo& info = record.loginfo();
    const int status = info.ParType();

    log.TabTo(kMarkerColumn);
    log.Append(MarkerOf(status, texts));
    log.TabTo(kKeyColumn);
    log.AppendAscii("P");
    log.Append(record.key());
    log.TabTo(kValueColumn);
    log.AppendAscii("= ");
    log.Append(record.SValue());
    log.AppendAscii(' ');
    log.Append(record.dimension());
    log.AppendAscii(' ');
    log.Append(record.valueText());
    log.TabTo(kNameColumn);
    log.Append(record.text());
    log.AppendAscii(' ');
    log.Append(record.IndexText());
    log.EndLine();

    // Peek: writing the log must not create list objects in the records.
    const KR3List* sources = info.PeekColKR3Objects();
    if (status == ParTypeConverted) {
        if (sources != nullptr) {
            for (const CParameterKR3* source : *sources) {
                if (source != nullptr) WriteLinkedLine(log, "KR3: P", *source);
            }
        }
        if (const KR4List* linked = info.PeekColKR4Objects()) {
            for (const CParameterKR4* target : *linked) {
                if (target != nullptr) WriteLinkedLine(log, "KR4: P", *target);
            }
        }
    } else if (status == ParTypeCopied && sources != nullptr && !sources->empty() &&
               sources->front() != nullptr) {
        const CParameterKR3& source = *sources->front();
        log.TabTo(kValueColumn);
        log.AppendAscii("= KR3: P");
        log.Append(source.key());
        WriteLinkedValue(log, source);
    }

    if (!info.LogText().empty()) {
        log.TabTo(kNoteColumn);
        log.AppendLine(info.LogText());
    }
    if (ValueTextTooLong(record)) {
        log.TabTo(kNoteColumn);
        log.AppendLine(texts.longValueNote);
    }
}

void WriteNotCarriedOver(TextFileBuilder& log, const NotCarriedOverSection& section) {
    if (section.heading.empty()) return;
    log.EndLine();
    log.AppendLine(section.heading);
    if (section.lines.empty()) {
        log.TabTo(kKeyColumn);
        log.AppendLine(section.noneText);
        return;
    }
    for (const NotCarriedOverLine& line : section.lines) {
        log.TabTo(kKeyColumn);
        log.AppendAscii("P");
        log.Append(line.key);
        log.TabTo(kValueColumn);
        log.AppendAscii("= ");
        log.Append(line.value);
        log.TabTo(kDefaultColumn);
        log.Append(section.defaultLabel);
        log.AppendAscii(": ");
        log.Append(line.defaultValue);
        log.TabTo(kNameColumn);
        log.AppendLine(line.name);
    }
}

std::filesystem::path LogFileName(const std::filesystem::path& targetFile) {
    const std::filesystem::path name = targetFile.filename();
    const std::u8string text = name.u8string();
    const auto point = text.rfind(u8'.');
    std::filesystem::path logName;
    if (point == std::u8string::npos) {
        logName = std::filesystem::path(text + u8".log");
    } else {
        logName = std::filesystem::path(text.substr(0, point + 1) + u8"log");
    }
    // On case-insensitive file systems X.LOG and X.log are one file: compare without case.
    if (LowerAscii(Utf8FromPath(logName)) == LowerAscii(Utf8FromPath(name))) {
        logName = std::filesystem::path(text + u8".log");
    }
    return targetFile.parent_path() / logName;
}

}  // namespace paramorph
