#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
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

// The steps of LoadParameterLines (below), with what they share while the default file is read.
template <class Record, class Build, class Indexed>
class ParameterLineLoader {
public:
    ParameterLineLoader(const DescriptionFiles& files, const ZZZIndex& index,
                        KeyedCollection<Record>& out, std::vector<int>& lineOfRecord,
                        DescriptionDamage& damage, Build& build, Indexed& indexed)
        : files_(files),
          index_(index),
          out_(out),
          lineOfRecord_(lineOfRecord),
          damage_(damage),
          build_(build),
          indexed_(indexed),
          bytes_(files.defaults.View()),
          lineEstimate_(CountLineFeeds(bytes_) + 1),
          path_(PathText(files.defaultPath)),
          hasLine_(index.Count(), false) {
        out_.Reserve(lineEstimate_);
        lineOfRecord_.reserve(lineEstimate_);
    }

    const std::string& Path() const { return path_; }

    // One record per usable line, in the order of the file.
    void ReadLines() {
        DefaultLine line;
        LineCursor cursor(bytes_);
        for (std::string_view text; cursor.Next(text);) {
            lastLine_ = text;
            line.lineNumber = ++lineCount_;
            switch (ParseDefaultLine(text, line)) {
                case DefaultLineStatus::Blank:
                    continue;
                case DefaultLineStatus::NumberNotNumeric:
                case DefaultLineStatus::IndexNotNumeric:
                    damage_.Note(DamageKind::UnreadableLine, path_, line.lineNumber, 0, {});
                    continue;
                case DefaultLineStatus::Ok:
                    break;
            }
            ReadLine(line);
        }
    }

    // An index 0 that came after its other indices: the parameter's lines are out of order.
    void LinkLateIndexZeros() {
        for (const auto& [record, lineNumber] : withoutZero_) {
            Record* zero = out_.Find(RecordKey(record->number(), 0));
            if (zero == nullptr) continue;
            indexed_(*record, *zero);
            if (!zero->DescriptionDamaged())
                Mark(*zero, DamageKind::IndexZero, lineNumber, std::to_string(zero->number()));
        }
    }

    // The file ends inside its last line: what that line held may be cut.
    void MarkCutLastLine() {
        constexpr std::size_t kWholeLine = 28;
        if (!bytes_.empty() && bytes_.back() != '\n' && bytes_.back() != '\r' &&
            lastAdded_ != nullptr && lineCount_ > 0 && lastLine_.size() < kWholeLine &&
            lineOfRecord_.back() == lineCount_) {
            Mark(*lastAdded_, DamageKind::LineCut, lineOfRecord_.back(), lastAdded_->key());
        }
    }

    // Parameters of the index file without a line: the default file lost them. It was most
    // likely cut, and then the parameter of its last line may have lost its later indices.
    void AddParametersWithoutLine() {
        bool linesMissing = false;
        for (std::size_t i = 0; i < index_.Count(); ++i) {
            if (hasLine_[i]) continue;
            if (!linesMissing && lastAdded_ != nullptr) {
                linesMissing = true;
                MarkLastParameter();
            }
            const CZZZElement& element = index_.At(i);
            Record* added = Add(element.number(), 0, std::string(), &element);
            if (added == nullptr) continue;  // cannot happen: the number had no line
            lineOfRecord_.push_back(0);
            Mark(*added, DamageKind::MissingLines, 0, std::to_string(element.number()));
            if (added->isIndexed()) indexed_(*added, *added);
        }
    }

private:
    // A new record in the collection, made a copy of its prototype and completed there; null when
    // the key is taken.
    Record* Add(int number, int index, const std::string& defaultText, const CZZZElement* element) {
        return out_.EmplaceWith(
            [&](Record& record) { build_.Complete(record, number, index, element); },
            build_.Prototype(number, defaultText, element));
    }

    void Mark(Record& record, DamageKind kind, int line, std::string parameter) {
        record.SetDescriptionDamaged(true);
        damage_.Note(kind, path_, line, 0, std::move(parameter));
    }

    // The record of one parsed line, with its lost index 0 before it when needed.
    void ReadLine(const DefaultLine& line) {
        // The lines of a parameter's indices follow one another: one lookup for all of them.
        if (!lastLookup_ || lastLookup_->first != line.number)
            lastLookup_.emplace(line.number, index_.Find(line.number));
        const CZZZElement* element = lastLookup_->second;
        if (element != nullptr) hasLine_[static_cast<std::size_t>(element - &index_.At(0))] = true;
        if (line.index != 0 && element != nullptr &&
            (lastZero_ == nullptr || lastZero_->number() != line.number) &&
            IsIndexedParameter(files_, *element) && !out_.Contains(RecordKey(line.number, 0)) &&
            !HasZeroLine(line.number)) {
            AddLostIndexZero(line, *element);
        }
        Record* stored = Add(line.number, line.index, line.defaultText, element);
        if (stored == nullptr) {
            Record* first = out_.Find(RecordKey(line.number, line.index));
            if (first != nullptr)
                Mark(*first, DamageKind::GivenTwice, line.lineNumber,
                     std::to_string(line.number) + "." + std::to_string(line.index));
            return;
        }
        lastAdded_ = stored;
        lineOfRecord_.push_back(line.lineNumber);
        if (element == nullptr)
            Mark(*stored, DamageKind::NotInIndex, line.lineNumber, std::to_string(line.number));
        if (stored->isIndexed()) LinkToIndexZero(*stored, line);
    }

    // The parameter's index 0 line is lost: its record is added in its place, before the other
    // indices, without a default.
    void AddLostIndexZero(const DefaultLine& line, const CZZZElement& element) {
        Record* zero = Add(line.number, 0, std::string(), &element);
        if (zero == nullptr) return;
        lineOfRecord_.push_back(line.lineNumber);
        Mark(*zero, DamageKind::IndexZero, line.lineNumber, std::to_string(line.number));
        if (zero->isIndexed()) {
            indexed_(*zero, *zero);
            lastZero_ = zero;
        }
    }

    // `indexed` with the index 0 record of the added record's parameter; without one yet, the
    // record is marked and waits for LinkLateIndexZeros.
    void LinkToIndexZero(Record& added, const DefaultLine& line) {
        Record* zero = &added;
        if (line.index != 0) {
            zero = lastZero_ != nullptr && lastZero_->number() == line.number
                       ? lastZero_
                       : out_.Find(RecordKey(line.number, 0));
            if (zero == nullptr) {
                Mark(added, DamageKind::IndexZero, line.lineNumber, std::to_string(line.number));
                withoutZero_.emplace_back(&added, line.lineNumber);
                return;
            }
        }
        lastZero_ = zero;
        indexed_(added, *zero);
    }

    // The numbers that have an index 0 line, found on first need (only damaged files need it).
    bool HasZeroLine(int number) {
        if (!zeroLines_) {
            zeroLines_.emplace();
            DefaultLine any;
            LineCursor cursor(bytes_);
            for (std::string_view text; cursor.Next(text);) {
                if (ParseDefaultLine(text, any) == DefaultLineStatus::Ok && any.index == 0)
                    zeroLines_->insert(any.number);
            }
        }
        return zeroLines_->count(number) != 0;
    }

    // The records of the parameter of the last line, marked at the line.
    void MarkLastParameter() {
        const int lastLine = lineOfRecord_.back();
        const std::int32_t number = lastAdded_->number();
        for (std::size_t at = out_.Count(); at-- > 0 && out_.At(at).number() == number;) {
            if (!out_.At(at).DescriptionDamaged())
                Mark(out_.At(at), DamageKind::LastParameter, lastLine, std::to_string(number));
        }
    }

    const DescriptionFiles& files_;
    const ZZZIndex& index_;
    KeyedCollection<Record>& out_;
    std::vector<int>& lineOfRecord_;
    DescriptionDamage& damage_;
    Build& build_;
    Indexed& indexed_;
    const std::string_view bytes_;
    const std::size_t lineEstimate_;  // for reserving: the line feeds, plus one
    int lineCount_ = 0;               // lines read so far
    std::string_view lastLine_;       // the last line read
    const std::string path_;
    // Which parameters of the index file have a line (by their place in the index file).
    std::vector<bool> hasLine_;
    // Records of an index whose index 0 did not come before them.
    std::vector<std::pair<Record*, int>> withoutZero_;
    std::optional<std::unordered_set<int>> zeroLines_;
    Record* lastAdded_ = nullptr;
    std::optional<std::pair<int, const CZZZElement*>> lastLookup_;
    // The index 0 record of the indexed parameter seen last: the indices of a parameter follow
    // its index 0 line, so most lines need no lookup.
    Record* lastZero_ = nullptr;
};

// Runs over the default file and builds one record per parameter line, and then one record (index
// 0, no default) for every parameter of the index file that has no line: a cut default file
// leaves no parameter out unseen. A new record starts as a copy of
// `build.Prototype(number, defaultText, element)` (a record of the loader's that holds what the
// record's number and default text give; `element` is null for a number the index file does not
// list), made in its place in `out`, and `build.Complete(record, number, index, element)`
// finishes it (its identity, what its index gives); `indexed(record, zero)`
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
    ParameterLineLoader<Record, std::remove_reference_t<Build>, std::remove_reference_t<Indexed>>
        loader(files, index, out, lineOfRecord, damage, build, indexed);
    loader.ReadLines();
    if (out.Count() == 0) {
        fault = LoadFault{};
        fault.kind = LoadFaultKind::DefaultFileEmpty;
        fault.path = loader.Path();
        return false;
    }
    loader.LinkLateIndexZeros();
    loader.MarkCutLastLine();
    loader.AddParametersWithoutLine();
    return true;
}

}  // namespace detail
}  // namespace paramorph
