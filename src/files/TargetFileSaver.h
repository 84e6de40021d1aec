#pragma once

#include <filesystem>
#include <string>

#include "files/ConversionLog.h"
#include "files/DnlFormat.h"
#include "model/DriveLine.h"
#include "model/ParameterSet.h"

namespace paramorph {

class Clock;
class Locale;
class MessageSink;

// Everything a save needs besides the clock and the locale. The save dialog, its filter and
// its cancel case belong to the caller, which passes the chosen path.
struct TargetSaveRequest {
    std::filesystem::path targetFile;
    // The target set in set order; nullptr or empty (after the target parameters were
    // deleted) gives a target file and a log that hold only their headers.
    const ColKR4Set* targetSet = nullptr;
    bool noHeader = false;     // the source had no header: no target header, no source section
    HeaderLines targetHeader;  // from BuildTargetHeader
    int driveLine = DriveLineStandard;
    std::string sourceFile;
    HeaderLines sourceHeader;
    LogTexts texts;  // of the interface language in force
    // Closes the log when its heading is set.
    NotCarriedOverSection notCarriedOver;
};

// The bytes of both files (Windows-1252, CR LF).
struct TargetSaveContent {
    std::string targetBytes;
    std::string logBytes;
};

struct TargetSaveResult {
    bool ok = false;
    std::filesystem::path targetFile;
    std::filesystem::path logFile;
    std::string message;  // on failure: the text that was shown
};

// Builds the target file and the log in memory: the target header (unless noHeader), then
// for each record in set order its DNL line, and for each writable record its log block.
// `dateText` / `timeText` are the moment of the save for the log header.
TargetSaveContent BuildTargetSaveContent(const TargetSaveRequest& request,
                                         const std::string& dateText, const std::string& timeText);

// Saves the target file and its log (LogFileName) at the clock's current time. Each file is
// written to a temporary file beside it and moved over the old file only when both were
// written completely, so a failed save leaves the previous files as they were. A failure is
// reported by one ShowText naming the file and the reason, and returned (ok false): the
// caller keeps its paths and menu states as they were.
TargetSaveResult WriteTargetFiles(const TargetSaveRequest& request, const Clock& clock,
                                  const Locale& locale, MessageSink& messages);

}  // namespace paramorph
