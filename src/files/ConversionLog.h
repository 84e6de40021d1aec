#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/DnlFormat.h"
#include "model/DriveLine.h"

namespace paramorph {

class CParameterKR4;
class MessageSink;
class TextFileBuilder;

// What the log knows of the target file it was written with: the CRC-32 of the target's bytes
// and their number. It is written into the log's third line, so that a target and a log of
// different saves (a save killed between the two renames, a target changed afterwards) can be
// told apart; the target file itself keeps its layout.
struct TargetStamp {
    std::uint32_t crc = 0;
    std::uint64_t bytes = 0;
    friend bool operator==(const TargetStamp&, const TargetStamp&) = default;
};

// Makes the stamp of bytes given piece by piece (the target file as it is written).
class TargetStampMaker {
public:
    void Add(std::string_view bytes);
    TargetStamp Stamp() const { return {~crc_, bytes_}; }

private:
    std::uint32_t crc_ = 0xFFFFFFFFu;
    std::uint64_t bytes_ = 0;
};

// The stamp of a whole text.
TargetStamp StampOf(std::string_view bytes);

// The texts the log is written with, from the message table of the interface language in
// force (the table lives in the application layer; this layer only takes the texts).
struct LogTexts {
    std::string markerConverted;     // 200, statuses 1 and 2 ("C :")
    std::string markerDefault;       // 201, status 4 ("FS:")
    std::string markerNotConverted;  // 202, status 0 ("NC:")
    std::string markerUserInput;     // 203, status 3 ("UI:")
    std::string titleStandard;       // 210
    std::string titleVector;         // 211
    std::string conversionDate;      // 212 "Conversion Date: "
    std::string source;              // 213 "Source = "
    std::string sourceFileHeader;    // 214 "Source File Header:"
    std::string target;              // 215 "Target = "
    // 1285, the stamp line: "|1" the checksum (eight hexadecimal digits after "CRC-32 "),
    // "|2" the number of bytes. A text without "CRC-32 |1" and "|2" is replaced by the English
    // one, since the stamp must stay readable.
    std::string targetStamp;
    // Written under a parameter whose value text does not fit the value field of the DNL
    // line. A fixed text, as the rule messages are.
    std::string longValueNote = std::string(kLongValueNote);

    static constexpr std::string_view kLongValueNote =
        "Attention: value text longer than 16 characters, left blank in the target file";

    // All texts from message n of the message table (200-203, 210-215).
    static LogTexts FromMessages(const std::function<std::string(int)>& message);
};

// What the log header says besides its fixed texts.
struct LogHeaderInfo {
    int driveLine = DriveLineStandard;  // DriveLineVector writes the title of the vector line
    std::string dateText;               // date and time of the save, regional short formats
    std::string timeText;
    std::optional<TargetStamp> targetStamp;  // of the target written with the log
    std::string sourceFile;
    bool noHeader = false;  // the source had no header: no "Source File Header:" section
    HeaderLines sourceHeader;
    std::string targetFile;
};

// The log's header: title; date and time; the target's stamp (when given); empty line; source
// path; the source header section (only when the source had a header: heading, seven lines,
// empty line); target path; empty line.
void WriteLogHeader(TextFileBuilder& log, const LogHeaderInfo& info, const LogTexts& texts);

// The stamp line's text; the stamp read back from such a line (any language), nullopt when
// the line holds none.
std::string TargetStampLine(const TargetStamp& stamp, std::string_view templateText);
std::optional<TargetStamp> ParseTargetStampLine(std::string_view line);

// The block of one target record (callers skip read-only records): the status line with
// the marker at column 1, "P" and the key at 5, "= " and the value part at 13, name and
// index text at 50; for status 1 a line per source record and per linked target record;
// for status 2 one line for the first source record with "= KR3: P" at column 13; the
// record's note at 15 when it has one; the long-value note at 15 when the value text does
// not fit the DNL value field.
void WriteLogEntry(TextFileBuilder& log, const CParameterKR4& record, const LogTexts& texts);

// The source values the new drive does not get (they differ from their default and no rule
// reads them), for the section that closes the log. Views into texts that outlive the writing
// of the log (the source records).
struct NotCarriedOverLine {
    std::string_view key;  // "57.0"
    std::string_view value;
    std::string_view defaultValue;
    std::string_view name;
};
struct NotCarriedOverSection {
    std::string heading;       // empty: the log has no such section
    std::string defaultLabel;  // the word before the default value
    std::string noneText;      // the line under the heading when nothing is lost
    std::vector<NotCarriedOverLine> lines;
};

// After the parameter blocks: an empty line, the heading, then one line per value in the form
// of the source lines of a block (so that no line of it reads as a target parameter): "KR3: P"
// and the key at column 15, "= " and the value at 27, the name at 45 followed by the default
// label and the default in brackets; or the none text at column 5 when there is no value.
void WriteNotCarriedOver(TextFileBuilder& log, const NotCarriedOverSection& section);

// The log beside a target file: the file name's part after its last point becomes "log"
// (motor.dnl -> motor.log, a.b.dnl -> a.b.log); a name without a point gets ".log" appended
// (motor -> motor.log). Points in folder names do not count. A target that would be its own
// log (x.log) gets ".log" appended instead (x.log.log), so the log never replaces it.
std::filesystem::path LogFileName(const std::filesystem::path& targetFile);

// Whether the log beside a target file belongs to it.
enum class LogMatch {
    NoLog,       // there is no log beside the target (a file of another program): no problem
    NotStamped,  // a log without a stamp (another program's, or written before stamps were)
    Matches,     // the log's stamp is the target's
    Mismatch,    // the log was written with another target file
    Unreadable,  // the target or the log cannot be read (`error` says why)
};
struct LogMatchResult {
    LogMatch match = LogMatch::NoLog;
    std::filesystem::path logFile;
    std::string error;
};

// Compares the stamp in the log beside `targetFile` with the target's bytes. Reads the files
// as they are: callers that could meet a save going on in the folder use CheckLogOfTarget.
LogMatchResult MatchLogToTarget(const std::filesystem::path& targetFile);

// The same while no save writes into the target's folder: it waits for a save going on (the
// folder's SaveLock). Where no lock can be taken (a folder that cannot be written), it compares
// without one.
LogMatchResult CheckLogOfTarget(const std::filesystem::path& targetFile);

// CheckLogOfTarget, and on a mismatch message MsgLogMismatch naming both files. True when the
// files do not belong together.
bool ReportLogMismatch(const std::filesystem::path& targetFile, MessageSink& messages);

}  // namespace paramorph
