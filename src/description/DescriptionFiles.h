#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "description/BinaryFile.h"
#include "description/DefaultFile.h"
#include "description/DescriptionFileSet.h"
#include "description/LoadFault.h"
#include "description/ZZZIndex.h"
#include "model/MessageNumbers.h"
#include "model/MessageSink.h"
#include "model/ParameterSet.h"
#include "model/RecordKey.h"
#include "model/TextHelpers.h"

namespace paramorph {

// The contents of the four description files, for loading without the file system (fuzzing,
// benchmarks).
struct DescriptionBytes {
    std::string index;
    std::string description;
    std::string text;
    std::string defaults;
};

// The four description files of one drive role while a set is built, each read whole into memory.
struct DescriptionFiles {
    std::filesystem::path indexPath, descriptionPath, textPath, defaultPath;
    BinaryFile index;
    BinaryFile description;
    BinaryFile text;
    BinaryFile defaults;  // the default file's bytes

    // Opens index, description, text and default file in this order. The first one that is missing
    // or unreadable (or whose name would leave the device folder) is named in message 62 and the
    // result is false, with every file closed again.
    bool Open(const DescriptionFileSet& files, MessageSink& sink);
    // Takes the contents from memory instead; the paths of `files` only name them in messages.
    void OpenBytes(const DescriptionFileSet& files, DescriptionBytes bytes);
    void Close();
    bool IsOpen() const {
        return index.IsOpen() && description.IsOpen() && text.IsOpen() && defaults.IsOpen();
    }
};

namespace detail {

// Checks that the description files fit the index: at least one index record, a description
// file of whole records, every ptrPPP and ptrParText inside its file, and for the target types
// the index and value texts a parameter uses inside the text file, with a valid index text
// count. The first fault found, or nothing.
std::optional<LoadFault> CheckIndexPointers(const DescriptionFiles& files, bool target,
                                            const ZZZIndex& index);

// Loads `index` from the open index file (`target`: with the text pointers of the target
// types). A parameter number listed twice, or files that do not fit the index
// (CheckIndexPointers), refuse the load with one message, kept in `fault`.
bool LoadIndex(const DescriptionFiles& files, bool target, ZZZIndex& index, MessageSink& sink,
               std::optional<LoadFault>& fault);

// Runs over the default file and builds one record per line. `build(record, line, element)` fills
// a new record; `indexed(record, zero)` runs for every indexed record after it was added, with the
// record of index 0 of its parameter (the record itself for index 0). Refuses in an orderly way:
// on a malformed line `fault` is filled and the result is false; `out` is then incomplete and
// must be dropped by the caller.
template <class Record, class Build, class Indexed>
bool LoadParameterLines(const DescriptionFiles& files, const ZZZIndex& index,
                        KeyedCollection<Record>& out, std::vector<int>& lineOfRecord,
                        LoadFault& fault, Build&& build, Indexed&& indexed) {
    const std::vector<std::string_view> lines = SplitLines(files.defaults.View());
    out.Reserve(lines.size());
    lineOfRecord.reserve(lines.size());
    fault = LoadFault{};
    fault.path = PathText(files.defaultPath);

    // The line of the first occurrence of number.index from line `from` on (or before `until`).
    const auto findLine = [&](std::int32_t number, std::int32_t wanted, std::size_t from,
                              std::size_t until) {
        for (std::size_t i = from; i < until && i < lines.size(); ++i) {
            DefaultLine other;
            if (ParseDefaultLine(lines[i], other) == DefaultLineStatus::Ok &&
                other.number == number && other.index == wanted) {
                return static_cast<int>(i + 1);
            }
        }
        return 0;
    };

    DefaultLine line;
    // The index 0 record of the indexed parameter seen last: the indices of a parameter follow
    // its index 0 line, so most lines need no lookup.
    Record* lastZero = nullptr;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        line.lineNumber = static_cast<int>(i + 1);
        fault.line = line.lineNumber;
        switch (ParseDefaultLine(lines[i], line)) {
            case DefaultLineStatus::Blank:
                continue;
            case DefaultLineStatus::NumberNotNumeric:
                fault.kind = LoadFaultKind::NumberNotNumeric;
                return false;
            case DefaultLineStatus::IndexNotNumeric:
                fault.kind = LoadFaultKind::IndexNotNumeric;
                return false;
            case DefaultLineStatus::Ok:
                break;
        }
        fault.number = line.number;
        fault.index = line.index;
        const CZZZElement* element = index.Find(line.number);
        if (element == nullptr) {
            fault.kind = LoadFaultKind::NotInIndex;
            return false;
        }
        Record* stored = out.EmplaceWith([&](Record& record) { build(record, line, *element); });
        if (stored == nullptr) {
            fault.kind = LoadFaultKind::DuplicateKey;
            fault.otherLine = findLine(line.number, line.index, 0, i);
            return false;
        }
        Record& added = *stored;
        lineOfRecord.push_back(line.lineNumber);
        if (!added.isIndexed()) continue;
        Record* zero = &added;
        if (line.index != 0) {
            zero = lastZero != nullptr && lastZero->number() == line.number
                       ? lastZero
                       : out.Find(RecordKey(line.number, 0));
            if (zero == nullptr) {
                fault.otherLine = findLine(line.number, 0, i + 1, lines.size());
                fault.kind = fault.otherLine != 0 ? LoadFaultKind::IndexZeroLate
                                                  : LoadFaultKind::IndexZeroMissing;
                return false;
            }
        }
        lastZero = zero;
        indexed(added, *zero);
    }
    if (out.Count() == 0) {
        fault = LoadFault{};
        fault.kind = LoadFaultKind::DefaultFileEmpty;
        fault.path = PathText(files.defaultPath);
        return false;
    }
    return true;
}

}  // namespace detail
}  // namespace paramorph
