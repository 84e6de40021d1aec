#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "description/BinaryFile.h"
#include "description/CZZZElement.h"

namespace paramorph {

// The elements of one index file in file order, found by parameter number (SourceIndex,
// TargetIndex).
class ZZZIndex {
public:
    // What Load found wrong; the index is then empty.
    struct Duplicate {
        std::int32_t number = 0;
        std::int64_t firstPosition = 0;  // 1-based positions of the two records
        std::int64_t secondPosition = 0;
    };

    // Builds the index from every 18-byte record that lies wholly inside the file (a shorter tail
    // is ignored). `withTextPointers` reads ptrFirstIndexText and ptrFirstEnumText as well (target
    // drive types). A parameter number listed twice makes the file unusable: false, `duplicate`
    // tells which, and the index is left empty.
    bool Load(const BinaryFile& file, bool withTextPointers, Duplicate* duplicate = nullptr);

    const CZZZElement* Find(std::int32_t number) const {
        const auto it = std::lower_bound(
            byNumber_.begin(), byNumber_.end(), number,
            [](const NumberAt& entry, std::int32_t wanted) { return entry.number < wanted; });
        return it == byNumber_.end() || it->number != number ? nullptr : &elements_[it->element];
    }
    std::size_t Count() const { return elements_.size(); }
    const CZZZElement& At(std::size_t i) const { return elements_[i]; }
    void Clear() {
        elements_.clear();
        byNumber_.clear();
    }
    auto begin() const { return elements_.begin(); }
    auto end() const { return elements_.end(); }

private:
    // Where each number's element is, sorted by number: one allocation for the whole index.
    struct NumberAt {
        std::int32_t number;
        std::uint32_t element;
    };
    std::vector<CZZZElement> elements_;
    std::vector<NumberAt> byNumber_;
};

}  // namespace paramorph
