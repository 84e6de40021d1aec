#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "files/ConversionLog.h"
#include "files/DnlFormat.h"
#include "model/DriveLine.h"
#include "model/ParameterSet.h"

namespace paramorph {

class Clock;
class Locale;
class MessageSink;

// The points of a save between its steps (see WriteTargetFiles).
enum class SaveStep {
    BothWritten,    // both temporary files are written and flushed; nothing renamed yet
    TargetRenamed,  // the new target is in place; the log is not renamed yet
};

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
    // Called at each SaveStep (tests use it to interrupt or disturb a save); may be empty.
    std::function<void(SaveStep)> atStep;
    // Closes the log when its heading is set.
    NotCarriedOverSection notCarriedOver;
    // How long the save waits for another save into the same folder to finish.
    std::chrono::milliseconds lockWait{60000};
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
// for each record in set order its DNL line, and for each writable record its log block; the
// log's header holds the target's stamp. `dateText` / `timeText` are the moment of the save
// for the log header.
TargetSaveContent BuildTargetSaveContent(const TargetSaveRequest& request,
                                         const std::string& dateText, const std::string& timeText);

// Saves the target file and its log (LogFileName) at the clock's current time:
//  1. A target or log path that is the source file itself, by any path (a link, another
//     spelling, a hard link: same device and file number), is refused with message 1300.
//  2. The folder's SaveLock is taken, so that saves into one folder (from other windows,
//     programs or threads) follow one another and never mix their targets and logs. Another
//     save holding it longer than `lockWait` gives message 1287: nothing is saved.
//  3. Left-overs of earlier saves that were killed in the target's folder are removed. An
//     earlier target and log that do not belong together (a save killed between its renames)
//     are noted: after the save message 1288 says so (both are written anew); when the save
//     fails, message 1286 says that they still do not belong together.
//  4. Both files are written to temporary files beside them and flushed to the disk; a failure
//     here changes nothing. The target goes first: the log's header holds its stamp
//     (TargetStamp), made from the bytes as they are written.
//  5. The target is renamed into place, the earlier target kept aside; then the log. When the
//     log cannot be renamed, the earlier target is put back (or the new one removed when there
//     was none): nothing was saved (message 1301). If even that fails, message 1302 says that
//     the target was saved and the log was not.
// Every failure is reported by one message naming the file and the reason, and returned (ok
// false): the caller keeps its paths and menu states as they were. Write failures of step 4,
// a lock file that cannot be made and a failed target rename keep their fixed text "Can't save file
// <path>: <reason>".
TargetSaveResult WriteTargetFiles(const TargetSaveRequest& request, const Clock& clock,
                                  const Locale& locale, MessageSink& messages);

// The file a save to `targetFile` would put over the source file `sourceFile` (UTF-8; empty
// for none): the target itself or its log. nullopt when neither is the source. Message
// kMessageSameAsSource (model/MessageNumbers.h) names it: nothing is saved over the source.
std::optional<std::filesystem::path> FileOverSource(const std::filesystem::path& targetFile,
                                                    const std::string& sourceFile);

}  // namespace paramorph
