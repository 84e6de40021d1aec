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

std::string FailureText(const std::filesystem::path& file, const std::string& reason) {
    return "Can't save file " + PathText(file) + ": " + reason;
}

}  // namespace

TargetSaveContent BuildTargetSaveContent(const TargetSaveRequest& request,
                                         const std::string& dateText, const std::string& timeText) {
    const std::size_t records = request.targetSet != nullptr ? request.targetSet->Count() : 0;
    TextFileBuilder target;
    TextFileBuilder log;
    target.Reserve(1024 + records * kTargetBytesPerRecord);
    log.Reserve(2048 + records * kLogBytesPerRecord);

    if (!request.noHeader) {
        for (const std::string& line : request.targetHeader) target.AppendLine(line);
    }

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
            AppendTargetLine(target, record);
            if (!record.ReadOnly()) WriteLogEntry(log, record, request.texts);
        }
    }
    WriteNotCarriedOver(log, request.notCarriedOver);
    return TargetSaveContent{target.TakeBytes(), log.TakeBytes()};
}

TargetSaveResult WriteTargetFiles(const TargetSaveRequest& request, const Clock& clock,
                                  const Locale& locale, MessageSink& messages) {
    TargetSaveResult result;
    result.targetFile = request.targetFile;
    result.logFile = LogFileName(request.targetFile);

    const std::tm now = clock.Now();
    const TargetSaveContent content =
        BuildTargetSaveContent(request, locale.ShortDate(now), locale.ShortTime(now));

    const auto fail = [&](const std::filesystem::path& file, const std::string& reason) {
        result.ok = false;
        result.message = FailureText(file, reason);
        messages.ShowText(result.message);
        return result;
    };

    ReplacingFileWriter targetWriter(result.targetFile);
    ReplacingFileWriter logWriter(result.logFile);
    if (!targetWriter.Write(content.targetBytes))
        return fail(result.targetFile, targetWriter.Error());
    if (!logWriter.Write(content.logBytes)) return fail(result.logFile, logWriter.Error());
    if (!targetWriter.Commit()) return fail(result.targetFile, targetWriter.Error());
    if (!logWriter.Commit()) return fail(result.logFile, logWriter.Error());
    result.ok = true;
    return result;
}

}  // namespace paramorph
