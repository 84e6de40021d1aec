#pragma once

#include <charconv>
#include <cstdint>
#include <string>

namespace paramorph {

// The key of a parameter record, "number.index" in decimal ("947.7", "5000.12"). Built with
// to_chars into one buffer: every record of every load gets one.
inline std::string RecordKey(std::int32_t number, std::int32_t index) {
    char buffer[24];  // two 32-bit numbers with their signs and the full stop
    char* end = std::to_chars(buffer, buffer + 11, number).ptr;
    *end++ = '.';
    end = std::to_chars(end, buffer + sizeof buffer, index).ptr;
    return std::string(buffer, end);
}

}  // namespace paramorph
