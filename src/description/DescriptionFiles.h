#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "description/BinaryFile.h"
#include "description/DefaultFile.h"
#include "description/DescriptionDamage.h"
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
    BinaryFile defaults;          // the default file's bytes
    char decimalSeparator = '.';  // of the default texts, see DescriptionFileSet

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

// Loads `index` from the open index file (`target`: with the text pointers of the target
// types). Refuses the load with one message, kept in `fault`, when nothing can be described: a
// parameter number listed twice, an index file without one whole record, an empty description
// file. A file that ends inside a record (index or description file) is damage: noted in
// `damage`, the load goes on with the whole records.
bool LoadIndex(const DescriptionFiles& files, bool target, ZZZIndex& index, MessageSink& sink,
               std::optional<LoadFault>& fault, DescriptionDamage& damage);

// Where a text group of `count` 34-byte slots from `position` on first leaves the file: the
// 1-based position of the first slot whose 32 bytes do not lie wholly inside it; nothing when all
// do.
std::optional<std::int64_t> FirstSlotOutside(const BinaryFile& file, std::int64_t position,
                                             std::int64_t count);

// True when the description record of `element` says the parameter is indexed.
bool IsIndexedParameter(const DescriptionFiles& files, const CZZZElement& element);

// Runs over the default file and builds one record per parameter line, and then one record (index
// 0, no default) for every parameter of the index file that has no line: a cut default file
// leaves no parameter out unseen. `build(record, number, index, defaultText, element)` fills a new
// record (`element` is null for a number the index file does not list); `indexed(record, zero)`
// runs for every indexed record after it was added, with the record of index 0 of its parameter
// (the record itself for index 0). What is damaged is noted in `damage` and its records are
// marked (SetDescriptionDamaged); the load goes on:
// - a line whose number or index is no number: not used;
// - a number the index file does not list: a record without description;
// - a key given again: the later line is not used, the first record is marked;
// - an index without its index 0 before it: marked, with its index 0 record when that follows;
//   when no line gives index 0, a record for it (no default, marked) is added before them;
// - a last line without a line end that is shorter than a whole line (the file was cut there);
// - parameters of the index file without a line: added as said above; the records of the
//   parameter of the last line are marked too (a cut file may have lost its later indices).
// Only a default file without one parameter line refuses the load: `fault` is filled and the
// result is false; `out` is then incomplete and must be dropped by the caller.
template <class Record, class Build, class Indexed>
bool LoadParameterLines(const DescriptionFiles& files, const ZZZIndex& index,
                        KeyedCollection<Record>& out, std::vector<int>& lineOfRecord,
                        LoadFault& fault, DescriptionDamage& damage, Build&& build,
                        Indexed&& indexed) {
    const std::string_view bytes = files.defaults.View();
    const std::vector<std::string_view> lines = SplitLines(bytes);
    out.Reserve(lines.size());
    lineOfRecord.reserve(lines.size());
    const std::string path = PathText(files.defaultPath);
    // Which parameters of the index file have a line (by their place in the index file).
    std::vector<bool> hasLine(index.Count(), false);
    // Records of an index whose index 0 did not come before them.
    std::vector<std::pair<Record*, int>> withoutZero;
    const auto mark = [&](Record& record, DamageKind kind, int line, std::string parameter) {
        record.SetDescriptionDamaged(true);
        damage.Note(kind, path, line, 0, std::move(parameter));
    };

    // The numbers that have an index 0 line, found on first need (only damaged files need it).
    std::optional<std::unordered_set<int>> zeroLines;
    const auto hasZeroLine = [&](int number) {
        if (!zeroLines) {
            zeroLines.emplace();
            DefaultLine any;
            for (const std::string_view text : lines) {
                if (ParseDefaultLine(text, any) == DefaultLineStatus::Ok && any.index == 0)
                    zeroLines->insert(any.number);
            }
        }
        return zeroLines->count(number) != 0;
    };

    DefaultLine line;
    Record* lastAdded = nullptr;
    // The index 0 record of the indexed parameter seen last: the indices of a parameter follow
    // its index 0 line, so most lines need no lookup.
    Record* lastZero = nullptr;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        line.lineNumber = static_cast<int>(i + 1);
        switch (ParseDefaultLine(lines[i], line)) {
            case DefaultLineStatus::Blank:
                continue;
            case DefaultLineStatus::NumberNotNumeric:
            case DefaultLineStatus::IndexNotNumeric:
                damage.Note(DamageKind::UnreadableLine, path, line.lineNumber, 0, {});
                continue;
            case DefaultLineStatus::Ok:
                break;
        }
        const CZZZElement* element = index.Find(line.number);
        if (element != nullptr) hasLine[static_cast<std::size_t>(element - &index.At(0))] = true;
        if (line.index != 0 && element != nullptr &&
            (lastZero == nullptr || lastZero->number() != line.number) &&
            IsIndexedParameter(files, *element) && !out.Contains(RecordKey(line.number, 0)) &&
            !hasZeroLine(line.number)) {
            // The parameter's index 0 line is lost: its record is added in its place, before
            // the other indices, without a default.
            Record* zero = out.EmplaceWith(
                [&](Record& record) { build(record, line.number, 0, std::string(), element); });
            if (zero != nullptr) {
                lineOfRecord.push_back(line.lineNumber);
                mark(*zero, DamageKind::IndexZero, line.lineNumber, std::to_string(line.number));
                if (zero->isIndexed()) {
                    indexed(*zero, *zero);
                    lastZero = zero;
                }
            }
        }
        Record* stored = out.EmplaceWith([&](Record& record) {
            build(record, line.number, line.index, line.defaultText, element);
        });
        if (stored == nullptr) {
            Record* first = out.Find(RecordKey(line.number, line.index));
            if (first != nullptr)
                mark(*first, DamageKind::GivenTwice, line.lineNumber,
                     std::to_string(line.number) + "." + std::to_string(line.index));
            continue;
        }
        Record& added = *stored;
        lastAdded = stored;
        lineOfRecord.push_back(line.lineNumber);
        if (element == nullptr)
            mark(added, DamageKind::NotInIndex, line.lineNumber, std::to_string(line.number));
        if (!added.isIndexed()) continue;
        Record* zero = &added;
        if (line.index != 0) {
            zero = lastZero != nullptr && lastZero->number() == line.number
                       ? lastZero
                       : out.Find(RecordKey(line.number, 0));
            if (zero == nullptr) {
                mark(added, DamageKind::IndexZero, line.lineNumber, std::to_string(line.number));
                withoutZero.emplace_back(&added, line.lineNumber);
                continue;
            }
        }
        lastZero = zero;
        indexed(added, *zero);
    }
    if (out.Count() == 0) {
        fault = LoadFault{};
        fault.kind = LoadFaultKind::DefaultFileEmpty;
        fault.path = path;
        return false;
    }
    // An index 0 that came after its other indices: the parameter's lines are out of order.
    for (const auto& [record, lineNumber] : withoutZero) {
        Record* zero = out.Find(RecordKey(record->number(), 0));
        if (zero == nullptr) continue;
        indexed(*record, *zero);
        if (!zero->DescriptionDamaged())
            mark(*zero, DamageKind::IndexZero, lineNumber, std::to_string(zero->number()));
    }
    // The file ends inside its last line: what that line held may be cut.
    constexpr std::size_t kWholeLine = 28;
    if (!bytes.empty() && bytes.back() != '\n' && bytes.back() != '\r' && lastAdded != nullptr &&
        !lines.empty() && lines.back().size() < kWholeLine &&
        lineOfRecord.back() == static_cast<int>(lines.size())) {
        mark(*lastAdded, DamageKind::LineCut, lineOfRecord.back(), lastAdded->key());
    }
    // Parameters of the index file without a line: the default file lost them. It was most
    // likely cut, and then the parameter of its last line may have lost its later indices.
    bool linesMissing = false;
    for (std::size_t i = 0; i < index.Count(); ++i) {
        if (hasLine[i]) continue;
        if (!linesMissing && lastAdded != nullptr) {
            linesMissing = true;
            const int lastLine = lineOfRecord.back();
            const std::int32_t number = lastAdded->number();
            for (std::size_t at = out.Count(); at-- > 0 && out.At(at).number() == number;) {
                if (!out.At(at).DescriptionDamaged())
                    mark(out.At(at), DamageKind::LastParameter, lastLine, std::to_string(number));
            }
        }
        const CZZZElement& element = index.At(i);
        Record* added = out.EmplaceWith(
            [&](Record& record) { build(record, element.number(), 0, std::string(), &element); });
        if (added == nullptr) continue;  // cannot happen: the number had no line
        lineOfRecord.push_back(0);
        mark(*added, DamageKind::MissingLines, 0, std::to_string(element.number()));
        if (added->isIndexed()) indexed(*added, *added);
    }
    return true;
}

}  // namespace detail
}  // namespace paramorph
