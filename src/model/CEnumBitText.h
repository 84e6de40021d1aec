#pragma once

#include <cstdint>
#include <string>

namespace paramorph {

// One value text line of an enumeration or bit-field parameter (a plain value holder).
struct CEnumBitText {
    std::int32_t Typ = 0;     // 1 enumeration line, 2 bit line
    std::int32_t LineNr = 0;  // enumeration: value number; bit: bit number
    std::int32_t Value = 0;   // enumeration: the value; bit: 1 if set in the current value
    std::string Text1;        // enumeration: value text; bit: text of state 0 (untrimmed field)
    std::string Text2;        // bit: text of state 1 (untrimmed field); empty for enumerations
};

}  // namespace paramorph
