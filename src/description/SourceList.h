#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/CParameterKR4.h"

namespace paramorph {

// A list of connector or binector sources (BinectorSources, ConnectorSources) in the order the
// selectors offer them, found by key. It owns its two fixed entries ("0.0" and "1.0", which belong
// to no parameter set) and refers to the records of the target set for the rest, so it must not
// outlive that set.
class SourceList {
public:
    SourceList() = default;
    SourceList(const SourceList&) = delete;
    SourceList& operator=(const SourceList&) = delete;
    SourceList(SourceList&&) noexcept = default;
    SourceList& operator=(SourceList&&) noexcept = default;

    // Adds a fixed entry owned by the list. False (entry dropped) for a key already present.
    bool AddOwned(std::unique_ptr<CParameterKR4> record);
    // Adds a record of the target set. False for a key already present.
    bool Add(CParameterKR4& record);

    CParameterKR4* Find(std::string_view key) const;
    std::size_t Count() const { return order_.size(); }
    CParameterKR4& At(std::size_t i) const { return *order_[i]; }
    void Clear();

    auto begin() const { return order_.begin(); }
    auto end() const { return order_.end(); }

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::vector<std::unique_ptr<CParameterKR4>> owned_;
    std::vector<CParameterKR4*> order_;
    std::unordered_map<std::string, CParameterKR4*, KeyHash, std::equal_to<>> byKey_;
};

}  // namespace paramorph
