#include "files/TargetFileSaver.h"

#include "files/Clock.h"
#include "files/ReplacingFileWriter.h"
#include "files/SourceDnlFile.h"
#include "files/TargetDnlFile.h"
#include "files/TextFileBuilder.h"
#include "model/Locale.h"
#include "model/MessageSink.h"

namespace paramorph {
namespace {

// Bytes per record, enough for most lines so that the buffers grow once at most.
constexpr std::size_t kTargetBytesPerRecord = 30;
constexpr std::size_t kLogBytesPerRecord = 110;

// |1: the path. The target is the source file itself: nothing is saved.
constexpr int kMessageSameAsSource = 1300;
// |1: the log and the reason. The log could not be saved; the earlier files are unchanged.
constexpr int kMessageNothingSaved = 1301;
// |1: the log and the reason, then why the earlier target could not be put back. The target
// was saved, its log was not.
constexpr int kMessageOnlyTargetSaved = 1302;

std::string FailureText(const std::filesystem::path& file, const std::string& reason) {
    return "Can't save file " + PathText(file) + ": " + reason;
}

std::filesystem::path PathFromText(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Both paths name one existing file: the same device and file number (a hard link, a
// symbolic link or another spelling of the path all count).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    const bool same = std::filesystem::equivalent(a, b, error);
    return !error && same;
}

}  // namespace

namespace {

// The target file: its header (unless noHeader), then each record's DNL line in set order.
void BuildTarget(TextFileBuilder& target, const TargetSaveRequest& request) {
    if (!request.noHeader) {
        for (const std::string& line : request.targetHeader) target.AppendLine(line);
    }
    if (request.targetSet != nullptr) {
        for (const CParameterKR4& record : *request.targetSet) AppendTargetLine(target, record);
    }
}

// The log: its header, each writable record's block in set order, the values not carried over.
void BuildLog(TextFileBuilder& log, const TargetSaveRequest& request, const std::string& dateText,
              const std::string& timeText) {
    LogHeaderInfo header;
    header.driveLine = request.driveLine;
    header.dateText = dateText;
    header.timeText = timeText;
    header.sourceFile = request.sourceFile;
    header.noHeader = request.noHeader;
    header.sourceHeader = request.sourceHeader;
    header.targetFile = PathText(request.targetFile);
    WriteLogHeader(log, header, request.texts);
    if (request.targetSet != nullptr) {
        for (const CParameterKR4& record : *request.targetSet) {
            if (!record.ReadOnly()) WriteLogEntry(log, record, request.texts);
        }
    }
    WriteNotCarriedOver(log, request.notCarriedOver);
}

// Bytes the builders collect before they hand them to the file: the files are written in
// pieces, never held whole.
constexpr std::size_t kWriteBytes = std::size_t{256} << 10;

bool AppendToWriter(void* writer, std::string_view bytes) {
    return static_cast<ReplacingFileWriter*>(writer)->Append(bytes);
}

// Writes one file through `writer` as `build` makes it; false when it could not be written.
template <class Build>
bool WriteBuilt(ReplacingFileWriter& writer, Build&& build) {
    if (!writer.Begin()) return false;
    TextFileBuilder builder;
    builder.SetSink(&AppendToWriter, &writer, kWriteBytes);
    build(builder);
    return builder.Flush() && writer.Finish();
}

}  // namespace

TargetSaveContent BuildTargetSaveContent(const TargetSaveRequest& request,
                                         const std::string& dateText, const std::string& timeText) {
    const std::size_t records = request.targetSet != nullptr ? request.targetSet->Count() : 0;
    TextFileBuilder target;
    TextFileBuilder log;
    target.Reserve(1024 + records * kTargetBytesPerRecord);
    log.Reserve(2048 + records * kLogBytesPerRecord);
    BuildTarget(target, request);
    BuildLog(log, request, dateText, timeText);
    return TargetSaveContent{target.TakeBytes(), log.TakeBytes()};
}

TargetSaveResult WriteTargetFiles(const TargetSaveRequest& request, const Clock& clock,
                                  const Locale& locale, MessageSink& messages) {
    TargetSaveResult result;
    result.targetFile = request.targetFile;
    result.logFile = LogFileName(request.targetFile);

    const std::tm now = clock.Now();
    const std::string dateText = locale.ShortDate(now);
    const std::string timeText = locale.ShortTime(now);

    const auto fail = [&](const std::filesystem::path& file, const std::string& reason) {
        result.ok = false;
        result.message = FailureText(file, reason);
        messages.ShowText(result.message);
        return result;
    };
    const auto failWith = [&](int number, const std::string& value) {
        result.ok = false;
        result.message = value;
        messages.ShowMessage(number, value);
        return result;
    };
    const auto step = [&](SaveStep point) {
        if (request.atStep) request.atStep(point);
    };

    if (!request.sourceFile.empty()) {
        const std::filesystem::path source = PathFromText(request.sourceFile);
        for (const std::filesystem::path& file : {result.targetFile, result.logFile}) {
            if (SameFile(file, source)) return failWith(kMessageSameAsSource, PathText(file));
        }
    }

    ReplacingFileWriter::RemoveLeftOvers(result.targetFile.parent_path());
    if (result.logFile.parent_path() != result.targetFile.parent_path())
        ReplacingFileWriter::RemoveLeftOvers(result.logFile.parent_path());

    ReplacingFileWriter targetWriter(result.targetFile);
    ReplacingFileWriter logWriter(result.logFile);
    if (!WriteBuilt(targetWriter, [&](TextFileBuilder& b) { BuildTarget(b, request); }))
        return fail(result.targetFile, targetWriter.Error());
    if (!WriteBuilt(logWriter,
                    [&](TextFileBuilder& b) { BuildLog(b, request, dateText, timeText); }))
        return fail(result.logFile, logWriter.Error());
    step(SaveStep::BothWritten);
    if (!targetWriter.Commit(true)) return fail(result.targetFile, targetWriter.Error());
    step(SaveStep::TargetRenamed);
    if (!logWriter.Commit()) {
        const std::string logReason = PathText(result.logFile) + ": " + logWriter.Error();
        if (targetWriter.Restore()) return failWith(kMessageNothingSaved, logReason);
        std::string value =
            logReason + " (" + PathText(result.targetFile) + ": " + targetWriter.Error();
        std::error_code ignored;
        if (!targetWriter.KeptEarlierPath().empty() &&
            std::filesystem::exists(targetWriter.KeptEarlierPath(), ignored))
            value += "; " + PathText(targetWriter.KeptEarlierPath());
        value += ")";
        return failWith(kMessageOnlyTargetSaved, value);
    }
    result.ok = true;
    return result;
}

}  // namespace paramorph
