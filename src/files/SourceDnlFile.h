#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "files/DnlFormat.h"
#include "model/DriveLine.h"
#include "model/ParameterSet.h"
#include "model/Utf8Path.h"  // PathText: a path as UTF-8 text

namespace paramorph {

class DnlLineReader;
class MessageSink;

// How the open-and-detect pass ended.
enum class SourceFileOutcome {
    Accepted,      // a generation-3 standard-line file
    CannotOpen,    // "Can't open file" + path
    Empty,         // message 58
    NotKorvel3,    // message 59: header line 4 does not name the family at column 16
    R112NotFound,  // message 60
    VectorLine,    // message 64: r112 is 6
    UnknownType,   // message 61: r112 is neither 5 nor 6, or not a number
};

// What the open-and-detect pass learned about a source file. The caller keeps these as its
// program-wide values (sourceFile, noHeader, sourceHeader, sourceVersion, driveLine) -
// on success; after a refusal it should keep what it had.
struct SourceFileInfo {
    std::string sourceFile;    // the path as UTF-8 text
    bool noHeader = true;      // the first line does not begin with ";"
    HeaderLines sourceHeader;  // UTF-8; empty where the file has no header line
    // Firmware version from header line 5: three decimal digits ("104" for 10.4), or empty when
    // the file has no header line 5 or the line holds no usable version. Empty means the
    // version has to be found from the description files, as for a file without header.
    std::string sourceVersion;
    int driveLine = DriveLineNone;  // DriveLineStandard on success
};

struct SourceFileResult {
    bool ok = false;
    SourceFileOutcome outcome = SourceFileOutcome::CannotOpen;
    // The file had content, so its scan began: the drive information item is enabled when
    // scanned && !info.noHeader, and disabled when scanned && info.noHeader.
    bool scanned = false;
    SourceFileInfo info;
};

// The open-and-detect pass over a chosen source DNL file (the file dialog and its cancel
// case belong to the caller): checks the header, takes the firmware version from header
// line 5 and determines the drive line from parameter r112. Every refusal is reported by
// exactly one message through `messages` (58, 59, 60, 61, 64, or the text "Can't open file"
// directly followed by the path). Never throws for bad file content.
SourceFileResult OpenSourceFile(const std::filesystem::path& sourceFile, MessageSink& messages);

// The same pass over the lines of a reader that is already open (on a file or on bytes in
// memory); `sourceName` names the file in the result and in messages.
SourceFileResult ScanSourceLines(DnlLineReader& reader, std::string_view sourceName,
                                 MessageSink& messages);

// The value pass: stores the value text (columns 13 to 28) of every parameter line into
// the record of its key in `sourceSet`; comment lines and blank lines anywhere are passed
// over, and the pass goes on after each of these:
// - a line whose number or index columns are no numbers: a warning naming the line;
// - a value that runs on past column 28 (wider than its field), or a blank value: the record
//   keeps no value and is marked bad, with a warning naming the line and the parameter;
// - a key the set lacks: message 50 with the key;
// - a value that does not read for the record's format (not a number of that format, out of
//   range, not finite, control characters): the record keeps no value and is marked bad
//   (BadValue), with a warning naming the line and the parameter;
// - a key given a second time: a warning naming both lines; the later value stays;
// - parameters of the set the file gives no value for: marked bad (no value), named in one
//   summarised warning.
// These are reported together at the end of the pass, in one report (MessageSink::ShowLines)
// naming the file and line of each; of each kind the first kMaxListedLines lines are listed
// and the rest counted, so memory stays bounded whatever the file's size.
// Returns false only when the file cannot be opened again ("Can't open file", the path and
// the reason shown, no record changed).
bool ReadSourceValues(const std::filesystem::path& sourceFile, ColKR3Set& sourceSet,
                      MessageSink& messages);

// The value pass over the lines of a reader that is already open.
void ReadSourceLines(DnlLineReader& reader, std::string_view sourceName, ColKR3Set& sourceSet,
                     MessageSink& messages);

inline constexpr std::size_t kMaxListedLines = 20;

// How much of an over-long value a warning shows.
inline constexpr std::size_t kMaxShownValue = 40;

// True when the trimmed value text `text` reads as a value of format `dataType` (the codes
// of a source record): no control characters; integers as an optional sign and digits within
// the 32-bit range; decimal numbers as an optional sign, digits, a full stop and digits, and
// finite. Texts and format 0 only need to be free of control characters.
bool SourceValueFitsFormat(int dataType, std::string_view text);

}  // namespace paramorph
