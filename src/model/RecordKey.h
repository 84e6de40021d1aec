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
        char* end = Put(buffer, number);
        *end++ = '.';
        end = Put(end, index);
        return {buffer, static_cast<std::size_t>(end - buffer)};
    }

private:
    // Numbers of the files' four-digit fields written digit by digit; others by to_chars.
    static char* Put(char* out, std::int32_t value) {
        if (value < 0 || value > 9999) return std::to_chars(out, out + 11, value).ptr;
        const int digits = value >= 1000 ? 4 : value >= 100 ? 3 : value >= 10 ? 2 : 1;
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            out[i] = static_cast<char>('0' + value % 10);
        return out + digits;
    }
};

inline std::string RecordKey(std::int32_t number, std::int32_t index) {
    RecordKeyBuffer key;
    return std::string(key.Make(number, index));
}

}  // namespace paramorph
