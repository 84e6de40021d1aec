/*
 * Collects damage found in description files and turns it into messages. Note folds repeated
 * findings of one kind in one file into a single entry, so Report shows one message per kind and
 * file, in the order first noted, however many findings there were.
 */
#include "description/DescriptionDamage.h"

#include <span>
#include <string_view>

namespace paramorph {

void DescriptionDamage::Note(DamageKind kind, const std::string& path, std::int64_t place,
                             std::int64_t length, std::string parameter, std::size_t count) {
    for (DamageEntry& entry : entries_) {
        if (entry.kind != kind || entry.path != path) continue;
        entry.count += count;
        // The entry keeps the lowest place and the parameter that goes with it, whatever order the
        // findings arrive in: 90 and then 40 leaves 40.
        if (place < entry.place) {
            entry.place = place;
            entry.parameter = std::move(parameter);
        }
        return;
    }
    entries_.push_back({kind, path, place, length, std::move(parameter), count});
}

const DamageEntry* DescriptionDamage::Find(DamageKind kind) const {
    for (const DamageEntry& entry : entries_) {
        if (entry.kind == kind) return &entry;
    }
    return nullptr;
}

void DescriptionDamage::Report(MessageSink& sink) const {
    if (entries_.empty()) return;
    std::vector<std::string> lines;
    lines.reserve(entries_.size());
    for (const DamageEntry& entry : entries_) {
        // The numbers need named strings because values holds only views, which must stay valid
        // until FormatMessage returns.
        const std::string place = std::to_string(entry.place);
        const std::string length = std::to_string(entry.length);
        const std::string count = std::to_string(entry.count);
        // A default-file line the index file does not list may as well mean that the index
        // file lost its record: that message names the index file beside it too.
        std::string indexFile = entry.path;
        if (indexFile.size() > 4 && indexFile.ends_with(".set"))
            indexFile.replace(indexFile.size() - 4, 4, ".zzz");
        const std::string_view values[] = {entry.path,      place, length,
                                           entry.parameter, count, indexFile};
        const std::size_t used = entry.kind == DamageKind::NotInIndex ? 6 : 5;
        // The kind's numeric value is the offset from the first damage message, so the order of
        // DamageKind must match the message numbers.
        lines.push_back(sink.FormatMessage(kMessageFirstDamage + static_cast<int>(entry.kind),
                                           std::span<const std::string_view>(values, used)));
    }
    sink.ShowLines(lines);
}

}  // namespace paramorph
