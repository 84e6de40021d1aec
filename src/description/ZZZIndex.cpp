#include "description/ZZZIndex.h"

#include <algorithm>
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
        byNumber_.push_back(NumberAt{record->number, static_cast<std::uint32_t>(elements_.size())});
        CZZZElement element;
        element.SetNumber(record->number);
        element.SetPtrPPP(PositionFromOffset(record->ptrPPP));
        element.SetPtrParText(PositionFromOffset(record->ptrParText));
        if (withTextPointers) {
            element.SetPtrFirstIndexText(PositionFromOffset(record->ptrFirstIndexText));
            element.SetPtrFirstEnumText(PositionFromOffset(record->ptrFirstEnumText));
        }
        elements_.push_back(std::move(element));
    }

    // Sorted by number, file order within a number: a number listed twice shows as two
    // neighbours. The one reported is the repetition that comes first in the file, with the
    // number's first record.
    std::sort(byNumber_.begin(), byNumber_.end(), [](const NumberAt& a, const NumberAt& b) {
        return a.number != b.number ? a.number < b.number : a.element < b.element;
    });
    const NumberAt* first = nullptr;
    const NumberAt* repeated = nullptr;
    for (std::size_t i = 1; i < byNumber_.size(); ++i) {
        if (byNumber_[i].number != byNumber_[i - 1].number) continue;
        // byNumber_[i - 1] is the number's first record only when it starts the run.
        if (i >= 2 && byNumber_[i - 2].number == byNumber_[i].number) continue;
        if (repeated == nullptr || byNumber_[i].element < repeated->element) {
            first = &byNumber_[i - 1];
            repeated = &byNumber_[i];
        }
    }
    if (repeated != nullptr) {
        if (duplicate != nullptr) {
            duplicate->number = repeated->number;
            duplicate->firstPosition =
                1 + static_cast<std::int64_t>(first->element) * kIndexRecordSize;
            duplicate->secondPosition =
                1 + static_cast<std::int64_t>(repeated->element) * kIndexRecordSize;
        }
        Clear();
        return false;
    }
    return true;
}

}  // namespace paramorph
