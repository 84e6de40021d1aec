/*
 * Checks the lookup of unit texts by a quantity byte and a conversion byte. The table's keys are
 * texts of the form "quantity.conversion", with the conversion taken as a signed byte. A pair
 * without a unit gives an empty text, not an error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model/UnitTable.h"

namespace paramorph {
namespace {

TEST(UnitTable, LookupWithSignedBytes) {
    struct Case {
        std::uint8_t quantity;
        // Held as the raw byte: 0xFD is -3 and 0xFA is -6 in the keys, so quantity 1 with 0xFD is
        // found under "1.-3".
        std::uint8_t conversion;
        const char* text;
    };
    const Case cases[] = {
        {4, 70, "min"},
        {1, 0xFD, "mm"},
        {1, 0xFA, "\u00B5m"},
        {11, 67, "min\u00AF\u00B9"},
        {11, 0, "s\u00AF\u00B9"},
        {17, 100, "\u00B0C"},
        {17, 101, "\u00B0F"},
        {18, 0, "K"},
        {9, 6, "MW"},
        {9, 0xFD, "mW"},
        {12, 79, "''"},
        {12, 78, "'"},
        {12, 80, "\u00B0"},
        {12, 81, "Gon"},
        {2, 0, "m\u00B2"},
        {14, 67, "m\u00B3/min"},
        {23, 0xFD, "mOhm"},
        {26, 0xFD, "g/kg"},
        {28, 9, "GHz"},
        {32, 0, "m/s\u00B3"},
        {0, 0, ""},
        {21, 0xFA, ""},
        {22, 0xFA, ""},
        {26, 0, ""},
        {33, 0, ""},
        {0xFF, 0xFF, ""},
    };
    BuildUnitTable();
    for (const auto& c : cases) {
        EXPECT_EQ(UnitText(c.quantity, c.conversion), c.text)
            << int(c.quantity) << "." << int(static_cast<std::int8_t>(c.conversion));
    }
}

TEST(UnitTable, HoldsExactlyTheKnownKeys) {
    const auto& table = UnitTable();
    EXPECT_EQ(table.size(), 108u);
    std::size_t withText = 0;
    for (const auto& [key, text] : table)
        if (!text.empty()) ++withText;
    // The two keys without a text are "21.-6" and "22.-6"; UnitText gives "" for them as it does
    // for an absent key, so only the table tells them apart.
    EXPECT_EQ(withText, 106u);
    EXPECT_TRUE(table.count("21.-6"));
    EXPECT_TRUE(table.count("22.-6"));
    EXPECT_TRUE(table.count("1.-3"));
    EXPECT_FALSE(table.count("1.253"));
}

TEST(UnitTable, SpecialCharactersAreUtf8) {
    EXPECT_EQ(UnitText(1, 0xFA), "\xC2\xB5m");
    EXPECT_EQ(UnitText(11, 72), "h\xC2\xAF\xC2\xB9");
    EXPECT_EQ(UnitText(2, 6), "km\xC2\xB2");
}

}  // namespace
}  // namespace paramorph
