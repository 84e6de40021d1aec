#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace paramorph {

// Fills the program-wide unit table (key "quantity.conversion", signed decimal, e.g.
// "1.-3" -> "mm"). Idempotent; UnitText builds it on first use as well.
void BuildUnitTable();

// The program-wide unit table (built on first use). Texts are UTF-8.
const std::unordered_map<std::string, std::string>& UnitTable();

// Unit text of the two unit bytes of a description record (quantity first), each taken
// as a signed byte. Keys the table does not hold give the empty text.
const std::string& UnitText(std::uint8_t quantity, std::uint8_t conversion);

}  // namespace paramorph
