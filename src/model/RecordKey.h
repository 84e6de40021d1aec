#pragma once

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace paramorph {

// The key of a parameter record, "number.index" in decimal ("947.7", "5000.12"). Built with
// to_chars into one buffer: every record of every load gets one.
// Written into `buffer` (for lookups that need no string of their own); the view points into it.
struct RecordKeyBuffer {
    char buffer[24];  // two 32-bit numbers with their signs and the full stop
    std::string_view Make(std::int32_t number, std::int32_t index) {
        char* end = std::to_chars(buffer, buffer + 11, number).ptr;
        *end++ = '.';
        end = std::to_chars(end, buffer + sizeof buffer, index).ptr;
        return {buffer, static_cast<std::size_t>(end - buffer)};
    }
};

inline std::string RecordKey(std::int32_t number, std::int32_t index) {
    RecordKeyBuffer key;
    return std::string(key.Make(number, index));
}

}  // namespace paramorph
