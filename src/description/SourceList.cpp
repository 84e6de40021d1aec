/*
 * Keeps each record in a vector for order and a map for lookup, changed together so that a refused
 * duplicate key enters neither.
 */
#include "description/SourceList.h"

namespace paramorph {

bool SourceList::AddOwned(std::unique_ptr<CParameterKR4> record) {
    // Ownership is kept only after Add succeeds; a refused record is destroyed on return.
    if (!record || !Add(*record)) return false;
    owned_.push_back(std::move(record));
    return true;
}

bool SourceList::Add(CParameterKR4& record) {
    if (!byKey_.try_emplace(record.key(), &record).second) return false;
    order_.push_back(&record);
    return true;
}

CParameterKR4* SourceList::Find(std::string_view key) const {
    const auto it = byKey_.find(key);
    return it == byKey_.end() ? nullptr : it->second;
}

void SourceList::Clear() {
    byKey_.clear();
    order_.clear();
    owned_.clear();
}

}  // namespace paramorph
