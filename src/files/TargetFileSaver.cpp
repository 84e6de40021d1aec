#include "files/TargetFileSaver.h"

#include "files/Clock.h"
#include "files/ReplacingFileWriter.h"
#include "files/SaveLock.h"
#include "files/SourceDnlFile.h"
#include "files/TargetDnlFile.h"
#include "files/TextFileBuilder.h"
#include "model/Locale.h"
#include "model/MessageNumbers.h"
#include "model/MessageSink.h"
#include "model/Utf8Path.h"

namespace paramorph {
namespace {

// Bytes per record, enough for most lines so that the buffers grow once at most.
constexpr std::size_t kTargetBytesPerRecord = 30;
constexpr std::size_t kLogBytesPerRecord = 110;

std::string FailureText(const std::filesystem::path& file, const std::string& reason) {
    return "Can't save file " + PathText(file) + ": " + reason;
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

// The log: its header with the stamp of the target written with it, each writable record's
// block in set order, the values not carried over.
void BuildLog(TextFileBuilder& log, const TargetSaveRequest& request, const std::string& dateText,
              const std::string& timeText, const TargetStamp& targetStamp) {
    LogHeaderInfo header;
    header.driveLine = request.driveLine;
    header.dateText = dateText;
    header.timeText = timeText;
    header.targetStamp = targetStamp;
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

// Where the builder's pieces go: the file, and (when asked for) the stamp of what was written.
struct StampedWriter {
    ReplacingFileWriter& writer;
    TargetStampMaker stamp;
    bool stamped = false;
};

bool AppendToWriter(void* context, std::string_view bytes) {
    auto& sink = *static_cast<StampedWriter*>(context);
    if (!sink.writer.Append(bytes)) return false;
    if (sink.stamped) sink.stamp.Add(bytes);
    return true;
}

// Writes one file through `writer` as `build` makes it; false when it could not be written.
// `stamp` (when given) receives the stamp of the bytes written.
template <class Build>
bool WriteBuilt(ReplacingFileWriter& writer, Build&& build, TargetStamp* stamp) {
    if (!writer.Begin()) return false;
    StampedWriter sink{writer, {}, stamp != nullptr};
    TextFileBuilder builder;
    builder.SetSink(&AppendToWriter, &sink, kWriteBytes);
    build(builder);
    if (!builder.Flush() || !writer.Finish()) return false;
    if (stamp != nullptr) *stamp = sink.stamp.Stamp();
    return true;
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
    BuildLog(log, request, dateText, timeText, StampOf(target.Bytes()));
    return TargetSaveContent{target.TakeBytes(), log.TakeBytes()};
}

namespace {

// What a failed save tells the user: message `number` with `value`, or (number 0) the text
// `value`.
struct SaveFailure {
    int number = 0;
    std::string value;
};

// The save itself (see WriteTargetFiles) once the lock is held. On failure `failure` says what
// to show; it is shown after the lock is released, so that a message box left open does not
// hold up other saves.
TargetSaveResult WriteLocked(const TargetSaveRequest& request, const std::string& dateText,
                             const std::string& timeText, TargetSaveResult result,
                             SaveFailure& failure) {
    const auto fail = [&](const std::filesystem::path& file, const std::string& reason) {
        result.ok = false;
        result.message = FailureText(file, reason);
        failure = {0, result.message};
        return result;
    };
    const auto failWith = [&](int number, const std::string& value) {
        result.ok = false;
        result.message = value;
        failure = {number, value};
        return result;
    };
    const auto step = [&](SaveStep point) {
        if (request.atStep) request.atStep(point);
    };

    ReplacingFileWriter targetWriter(result.targetFile);
    ReplacingFileWriter logWriter(result.logFile);
    TargetStamp targetStamp;
    if (!WriteBuilt(
            targetWriter, [&](TextFileBuilder& b) { BuildTarget(b, request); }, &targetStamp))
        return fail(result.targetFile, targetWriter.Error());
    if (!WriteBuilt(
            logWriter,
            [&](TextFileBuilder& b) { BuildLog(b, request, dateText, timeText, targetStamp); },
            nullptr))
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

}  // namespace

TargetSaveResult WriteTargetFiles(const TargetSaveRequest& request, const Clock& clock,
                                  const Locale& locale, MessageSink& messages) {
    TargetSaveResult result;
    result.targetFile = request.targetFile;
    result.logFile = LogFileName(request.targetFile);

    const std::tm now = clock.Now();
    const std::string dateText = locale.ShortDate(now);
    const std::string timeText = locale.ShortTime(now);

    if (const std::optional<std::filesystem::path> over =
            FileOverSource(request.targetFile, request.sourceFile)) {
        result.message = PathText(*over);
        messages.ShowMessage(kMessageSameAsSource, result.message);
        return result;
    }

    // Until the end of the save no other save writes into the folder.
    SaveLock lock;
    if (!lock.Acquire(result.targetFile.parent_path(), request.lockWait)) {
        if (lock.TimedOut()) {
            result.message = PathText(result.targetFile);
            messages.ShowMessage(kMessageSaveGoingOn, result.message);
        } else {
            result.message = FailureText(result.targetFile, lock.Error());
            messages.ShowText(result.message);
        }
        return result;
    }

    ReplacingFileWriter::RemoveLeftOvers(result.targetFile.parent_path());
    if (result.logFile.parent_path() != result.targetFile.parent_path())
        ReplacingFileWriter::RemoveLeftOvers(result.logFile.parent_path());

    // An earlier pair that does not belong together (a save killed between its two renames).
    const bool earlierMismatch = MatchLogToTarget(result.targetFile).match == LogMatch::Mismatch;

    SaveFailure failure;
    result = WriteLocked(request, dateText, timeText, std::move(result), failure);
    const bool stillMismatch = earlierMismatch && !result.ok &&
                               MatchLogToTarget(result.targetFile).match == LogMatch::Mismatch;
    lock.Release();

    if (!result.ok) {
        if (failure.number == 0) {
            messages.ShowText(failure.value);
        } else {
            messages.ShowMessage(failure.number, failure.value);
        }
    }
    if (earlierMismatch && (result.ok || stillMismatch)) {
        const std::string target = PathText(result.targetFile);
        const std::string log = PathText(result.logFile);
        const std::string_view values[] = {target, log};
        messages.ShowText(
            messages.FormatMessage(result.ok ? kMessageMismatchReplaced : MsgLogMismatch, values));
    }
    return result;
}

std::optional<std::filesystem::path> FileOverSource(const std::filesystem::path& targetFile,
                                                    const std::string& sourceFile) {
    if (sourceFile.empty()) return std::nullopt;
    const std::filesystem::path source = PathFromUtf8(sourceFile);
    for (const std::filesystem::path& file : {targetFile, LogFileName(targetFile)})
        if (SameFile(file, source)) return file;
    return std::nullopt;
}

}  // namespace paramorph
