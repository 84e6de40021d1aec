#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "model/EnumTextSource.h"
#include "model/ValueFormat.h"

namespace paramorph::test {

// A text file in memory with value text slots of 34 bytes (32-byte field, CR LF), read
// through handles that can be closed behind the reader's back, like the loader does.
class FakeEnumTextSource : public EnumTextSource {
public:
    // `prefix` bytes come before the first slot, so the first slot is at position prefix+1.
    FakeEnumTextSource(const std::vector<std::string>& slotTexts, std::size_t prefix = 0)
        : content_(prefix, 'x') {
        for (const auto& t : slotTexts) {
            std::string field = t;
            field.resize(32, ' ');
            content_ += field + "\r\n";
        }
        open_.insert(firstHandle);
    }

    static constexpr std::int16_t firstHandle = 3;

    std::int64_t FirstSlotPosition(std::size_t prefix = 0) const {
        return static_cast<std::int64_t>(prefix) + 1;
    }

    ReadResult ReadTextField(std::int16_t handle, std::int64_t position,
                             std::string& field) override {
        ++reads;
        if (!open_.count(handle)) return ReadResult::HandleClosed;
        if (position < 1 || static_cast<std::size_t>(position - 1) + 32 > content_.size())
            return ReadResult::Failed;
        field = content_.substr(static_cast<std::size_t>(position - 1), 32);
        return ReadResult::Ok;
    }

    std::optional<std::int16_t> ReopenTargetTextFile() override {
        ++reopens;
        if (!reopenable) return std::nullopt;
        const std::int16_t h = nextHandle_++;
        open_.insert(h);
        return h;
    }

    void CloseTextFile(std::int16_t handle) override {
        ++closes;
        open_.erase(handle);
    }

    void CloseAll() { open_.clear(); }
    bool IsOpen(std::int16_t handle) const { return open_.count(handle) != 0; }
    std::size_t OpenCount() const { return open_.size(); }

    bool reopenable = true;
    int reads = 0;
    int reopens = 0;
    int closes = 0;

private:
    std::string content_;
    std::set<std::int16_t> open_;
    std::int16_t nextHandle_ = 20;
};

}  // namespace paramorph::test
