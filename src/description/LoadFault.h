#pragma once

#include <cstdint>
#include <string>

namespace paramorph {

// Why a set of description files was refused beyond a missing file (which is message 62). The
// loaders show LoadFaultText through MessageSink::ShowText; the wording lives only here, so that
// the application can replace it by a translation keyed on `kind`.
enum class LoadFaultKind {
    NumberNotNumeric,         // default file: columns 1 to 4 are not a number
    IndexNotNumeric,          // default file: columns 6 to 8 are not a number
    NotInIndex,               // default file: the index file does not list the parameter
    DuplicateKey,             // default file: number and index occur twice
    IndexZeroMissing,         // default file: an indexed parameter without index 0
    IndexZeroLate,            // default file: an index of a parameter before its index 0
    CollidesWithFixedSource,  // default file: a source parameter under the key 0.0 or 1.0
    IndexNumberTwice,         // index file: a parameter number listed twice
    DefaultFileEmpty,         // default file: no parameter line at all
    IndexFileEmpty,           // index file: not one whole record
    DescriptionFileSize,      // description file: empty, or not a whole number of records
    PointerOutside,           // index file: a pointer leads outside the file it points into
    IndexTextCountInvalid,    // description file: a negative or too large index text count
};

struct LoadFault {
    LoadFaultKind kind = LoadFaultKind::NumberNotNumeric;
    std::string path;   // the file
    int line = 0;       // 1-based line of the default file
    int otherLine = 0;  // DuplicateKey: first line; IndexZeroLate: line of index 0
    std::int32_t number = 0;
    std::int32_t index = 0;
    std::int64_t firstOffset = 0;  // IndexNumberTwice: 0-based offsets of the two records
    std::int64_t secondOffset = 0;
    std::string sourceList;  // CollidesWithFixedSource: "binector" or "connector"
    // PointerOutside: the pointer's name, its value (0-based offset as stored), the file it
    // points into and that file's length; DescriptionFileSize: the length. IndexTextCountInvalid:
    // `pointer` holds the count.
    std::string field;
    std::int64_t pointer = 0;
    std::string target;
    std::int64_t length = 0;
};

// One English sentence naming the file and line.
std::string LoadFaultText(const LoadFault& fault);

}  // namespace paramorph
