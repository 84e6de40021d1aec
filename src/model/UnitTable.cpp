/*
 * Maps pairs of quantity and conversion codes to unit texts through two lazily built maps over one
 * constant array. UnitTable owns the strings under decimal text keys; UnitText keeps a second map
 * from a packed 16-bit key to pointers at those same strings. Both are function-local statics, so
 * the first call builds them, once even with several threads, and later calls only read. A new
 * unit needs just a row in the array.
 */
#include "model/UnitTable.h"

namespace paramorph {

namespace {

// Both codes must fit in one byte, quantity as 0 to 255 and conversion as -128 to 127, or the
// packed key in UnitText would no longer match its row.
struct UnitEntry {
    int quantity;
    int conversion;
    const char* text;
};

// Quantity code, conversion code (power of ten, or 66 and up for non-decimal units), text.
constexpr UnitEntry kUnits[] = {
    {1, 0, "m"},
    {1, -3, "mm"},
    {1, -6, "\u00B5m"},
    {1, 3, "km"},
    {2, 0, "m\u00B2"},
    {2, -6, "mm\u00B2"},
    {2, 6, "km\u00B2"},
    {3, 0, "m\u00B3"},
    {3, -3, "l"},
    {4, 0, "s"},
    {4, 70, "min"},
    {4, 74, "h"},
    {4, 77, "d"},
    {4, -3, "ms"},
    {4, -6, "\u00B5s"},
    {5, 0, "N"},
    {5, 3, "kN"},
    {5, 6, "MN"},
    {6, 0, "Pa"},
    {6, 3, "kPa"},
    {6, 2, "mbar"},
    {6, 5, "bar"},
    {7, 0, "kg"},
    {7, -3, "g"},
    {7, -6, "mg"},
    {7, 3, "t"},
    {8, 0, "J"},
    {8, 3, "kJ"},
    {8, 6, "MJ"},
    {8, 74, "Wh"},
    {8, 75, "kWh"},
    {8, 76, "MWh"},
    {9, 0, "W"},
    {9, 3, "kW"},
    {9, 6, "MW"},
    {9, -3, "mW"},
    {10, 0, "VA"},
    {10, 3, "kVA"},
    {10, 6, "MVA"},
    {10, -3, "mVA"},
    {11, 0, "s\u00AF\u00B9"},
    {11, 67, "min\u00AF\u00B9"},
    {11, 72, "h\u00AF\u00B9"},
    {12, 0, "rad"},
    {12, 79, "''"},
    {12, 78, "'"},
    {12, 80, "\u00B0"},
    {12, 81, "Gon"},
    {13, 0, "m/s"},
    {13, -3, "mm/s"},
    {13, 66, "mm/min"},
    {13, 67, "m/min"},
    {13, 68, "km/min"},
    {13, 71, "mm/h"},
    {13, 72, "m/h"},
    {13, 73, "km/h"},
    {14, 0, "m\u00B3/s"},
    {14, 67, "m\u00B3/min"},
    {14, 72, "m\u00B3/h"},
    {14, -3, "l/s"},
    {14, 66, "l/min"},
    {14, 71, "l/h"},
    {15, 0, "kg/s"},
    {15, -3, "g/s"},
    {15, 3, "t/s"},
    {15, 66, "g/min"},
    {15, 67, "kg/min"},
    {15, 68, "t/min"},
    {15, 71, "g/h"},
    {15, 72, "kg/h"},
    {15, 73, "t/h"},
    {16, 0, "Nm"},
    {16, 3, "kNm"},
    {16, 6, "MNm"},
    {17, 0, "K"},
    {17, 100, "\u00B0C"},
    {17, 101, "\u00B0F"},
    {18, 0, "K"},
    {19, 0, "J/K*kg"},
    {19, 3, "kJ/K*kg"},
    {19, 6, "MJ/K*kg"},
    {20, 0, "J/kg"},
    {20, 3, "kJ/kg"},
    {20, 6, "MJ/kg"},
    {21, 0, "V"},
    {21, 3, "kV"},
    {21, -3, "mV"},
    {21, -6, ""},
    {22, 0, "A"},
    {22, -3, "mA"},
    {22, 3, "kA"},
    {22, -6, ""},
    {23, 0, "Ohm"},
    {23, -3, "mOhm"},
    {23, 3, "kOhm"},
    {23, 6, "MOhm"},
    {24, 0, "%"},
    {25, 0, "%"},
    {26, -3, "g/kg"},
    {27, 0, "%"},
    {28, 0, "Hz"},
    {28, 3, "kHz"},
    {28, 6, "MHz"},
    {28, 9, "GHz"},
    {29, 0, "Nm/A"},
    {30, 0, "hp"},
    {31, 0, "m/s\u00B2"},
    {32, 0, "m/s\u00B3"},
};

// The sign stays in the key, so conversion -3 of quantity 1 gives "1.-3". The full stop keeps
// pairs apart that would otherwise run together, such as 1, 10 and 11, 0.
std::string UnitKey(int quantity, int conversion) {
    return std::to_string(quantity) + "." + std::to_string(conversion);
}

std::unordered_map<std::string, std::string> MakeTable() {
    std::unordered_map<std::string, std::string> table;
    table.reserve(sizeof kUnits / sizeof kUnits[0]);
    // emplace keeps the first entry of a key, so a later row repeating a pair would be ignored
    // without notice.
    for (const auto& e : kUnits) table.emplace(UnitKey(e.quantity, e.conversion), e.text);
    return table;
}

}  // namespace

const std::unordered_map<std::string, std::string>& UnitTable() {
    static const std::unordered_map<std::string, std::string> table = MakeTable();
    return table;
}

// Called for its side effect of building the text-keyed table early; the byte-keyed map still
// waits for the first UnitText call.
void BuildUnitTable() { (void)UnitTable(); }

const std::string& UnitText(std::uint8_t quantity, std::uint8_t conversion) {
    // Every description record asks for its unit: look up by the two raw bytes instead of
    // building the text key each time. The entries point into UnitTable().
    static const std::unordered_map<std::uint16_t, const std::string*> byBytes = [] {
        std::unordered_map<std::uint16_t, const std::string*> map;
        const auto& table = UnitTable();
        map.reserve(table.size());
        for (const auto& e : kUnits) {
            // The cast to one byte comes before the OR because a negative int would set the upper
            // bits and wipe out the quantity: 1 and -3 pack to 0x01FD.
            const auto bytes =
                static_cast<std::uint16_t>((static_cast<std::uint8_t>(e.quantity) << 8) |
                                           static_cast<std::uint8_t>(e.conversion));
            // at() finds the key because both maps come from the same rows. The addresses stay
            // valid since an unordered_map does not move its elements and this table is not
            // changed after it is built.
            map.emplace(bytes, &table.at(UnitKey(e.quantity, e.conversion)));
        }
        return map;
    }();
    // Static because the function returns a reference, which must outlive the call when the pair
    // is not found.
    static const std::string empty;
    // The raw bytes are packed the same way, without sign handling: bytes 0x01 and 0xFD give
    // 0x01FD, the row for "mm".
    const auto it = byBytes.find(static_cast<std::uint16_t>((quantity << 8) | conversion));
    return it == byBytes.end() ? empty : *it->second;
}

}  // namespace paramorph
