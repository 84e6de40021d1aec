#pragma once

#include <filesystem>
#include <string>

#include "description/BinaryFile.h"  // PathText: a path as UTF-8 text
#include "files/DnlFormat.h"
#include "model/DriveLine.h"
#include "model/ParameterSet.h"

namespace paramorph {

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

// The value pass: stores the value text (columns 13 to 28) of every parameter line into
// the record of its key in `sourceSet`; comment lines anywhere and lines whose number or
// index columns are no numbers are passed over; a key the set lacks gives message 50 with
// the key and the pass goes on; a value that a record refuses leaves that record marked bad.
// Returns false only when the file cannot be opened again ("Can't open file" + path shown,
// no record changed).
bool ReadSourceValues(const std::filesystem::path& sourceFile, ColKR3Set& sourceSet,
                      MessageSink& messages);

}  // namespace paramorph
