#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/MessageNumbers.h"
#include "model/MessageSink.h"

namespace paramorph {

// What a load found damaged in the description files while it went on. Each kind has its
// message, numbered from kMessageFirstDamage on in this order.
enum class DamageKind {
    PartRecordAtEnd,  // .zzz or .ppp: the file ends inside a record; that part is not used
    BeyondEnd,        // .ppp or text file: what parameters need lies beyond the file's end
    IndexTextCount,   // .ppp: a negative index text count
    UnreadableLine,   // .set: number or index are no numbers; the line is not used
    NotInIndex,       // .set: a parameter the index file does not list
    GivenTwice,       // .set: a parameter and index a second time; the later line is not used
    IndexZero,        // .set: an index of an indexed parameter without its index 0 before it
    LineCut,          // .set: the file ends inside a line
    MissingLines,     // .set: parameters of the index file without a line
    LastParameter,    // .set: lines are missing, so the last parameter may have lost indices
};

static_assert(static_cast<int>(DamageKind::LastParameter) ==
                  kMessageLastDamage - kMessageFirstDamage,
              "one message per kind of damage, in the order of the kinds");

// One damaged file and kind: where it shows first and how many records it touches.
struct DamageEntry {
    DamageKind kind = DamageKind::BeyondEnd;
    std::string path;         // the damaged file
    std::int64_t place = 0;   // 0-based byte offset, or 1-based line of the default file
    std::int64_t length = 0;  // the file's length in bytes (binary files)
    std::string parameter;    // the parameter (or key) at `place`
    std::size_t count = 0;    // records marked (lines for UnreadableLine)
};

// Collects the damage of one load, one entry per file and kind (the earliest place), so that each
// damaged file is named once however many records it touches.
class DescriptionDamage {
public:
    // One more record (or line) of `kind` in the file at `path`; the entry keeps the lowest place.
    void Note(DamageKind kind, const std::string& path, std::int64_t place, std::int64_t length,
              std::string parameter, std::size_t count = 1);

    bool Empty() const { return entries_.empty(); }
    const std::vector<DamageEntry>& Entries() const { return entries_; }
    // The entry of this kind, nullptr when there is none.
    const DamageEntry* Find(DamageKind kind) const;
    void Clear() { entries_.clear(); }

    // One report through `sink` (MessageSink::ShowLines), one line per entry, in the order the
    // entries were noted; nothing when there is no damage.
    void Report(MessageSink& sink) const;

private:
    std::vector<DamageEntry> entries_;
};

}  // namespace paramorph
