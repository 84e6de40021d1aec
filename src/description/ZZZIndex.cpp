#include "description/ZZZIndex.h"

#include <string>

#include "description/DescriptionRecords.h"

namespace paramorph {

bool ZZZIndex::Load(const BinaryFile& file, bool withTextPointers, Duplicate* duplicate) {
    Clear();
    const std::int64_t count = file.Length() / kIndexRecordSize;
    elements_.reserve(static_cast<std::size_t>(count));
    byNumber_.reserve(static_cast<std::size_t>(count));
    for (std::int64_t position = 1; position + kIndexRecordSize - 1 <= file.Length();
         position += kIndexRecordSize) {
        const auto record = ReadIndexRecord(file, position);
        if (!record) break;
        const auto [it, inserted] = byNumber_.try_emplace(record->number, elements_.size());
        if (!inserted) {
            if (duplicate != nullptr) {
                duplicate->number = record->number;
                duplicate->firstPosition =
                    1 + static_cast<std::int64_t>(it->second) * kIndexRecordSize;
                duplicate->secondPosition = position;
            }
            Clear();
            return false;
        }
        CZZZElement element;
        element.SetNumber(record->number);
        element.SetKey(std::to_string(record->number));
        element.SetPtrPPP(PositionFromOffset(record->ptrPPP));
        element.SetPtrParText(PositionFromOffset(record->ptrParText));
        if (withTextPointers) {
            element.SetPtrFirstIndexText(PositionFromOffset(record->ptrFirstIndexText));
            element.SetPtrFirstEnumText(PositionFromOffset(record->ptrFirstEnumText));
        }
        elements_.push_back(std::move(element));
    }
    return true;
}

}  // namespace paramorph
