#include "description/DescriptionDamage.h"

#include <string_view>

namespace paramorph {

void DescriptionDamage::Note(DamageKind kind, const std::string& path, std::int64_t place,
                             std::int64_t length, std::string parameter, std::size_t count) {
    for (DamageEntry& entry : entries_) {
        if (entry.kind != kind || entry.path != path) continue;
        entry.count += count;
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
        const std::string place = std::to_string(entry.place);
        const std::string length = std::to_string(entry.length);
        const std::string count = std::to_string(entry.count);
        const std::string_view values[] = {entry.path, place, length, entry.parameter, count};
        lines.push_back(
            sink.FormatMessage(kMessageFirstDamage + static_cast<int>(entry.kind), values));
    }
    sink.ShowLines(lines);
}

}  // namespace paramorph
