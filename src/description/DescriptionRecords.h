#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "description/BinaryFile.h"

namespace paramorph {

// Binary layouts of the description files. All numbers are little-endian; offsets stored in the
// index file are 0-based byte offsets into the other files.
inline constexpr std::int64_t kIndexRecordSize = 18;
inline constexpr std::int64_t kParRecordSize = 26;
inline constexpr std::int64_t kTextFieldSize = 32;  // a text as read
inline constexpr std::int64_t kTextSlotSize = 34;   // distance of consecutive texts of a group

// One parameter of the index file (.zzz), fields as stored (0-based offsets).
struct IndexRecord {
    std::int16_t number = 0;
    std::int32_t ptrPPP = 0;
    std::int32_t ptrParText = 0;
    std::int32_t ptrFirstIndexText = 0;
    std::int32_t ptrFirstEnumText = 0;
};

// The record of the description file (.ppp) at a parameter's ptrPPP.
struct ParRecord {
    std::uint16_t AttrWord = 0;
    std::int16_t IndexTextCount = 0;
    std::int8_t quantityCode = 0;
    std::int8_t conversionCode = 0;
    std::int32_t lowerLimitInteger = 0;  // the limit bytes read as 32-bit integers ...
    std::int32_t upperLimitInteger = 0;
    float lowerLimitFloat = 0;  // ... and the same bytes read as 32-bit floats (type code 8)
    float upperLimitFloat = 0;
    std::uint16_t LinkWord = 0;

    int TypeCode() const { return AttrWord & 0xFF; }
};

// Attribute bits of ParRecord::AttrWord and ParRecord::LinkWord.
namespace attr {
inline constexpr int kReadOnly = 9;
inline constexpr int kTextsPresent = 10;
inline constexpr int kIndexed = 14;
}  // namespace attr
namespace link {
inline constexpr int kIndexedValueTexts = 1;
inline constexpr int kBinectorIn = 3;
inline constexpr int kConnectorIn = 4;
inline constexpr int kBinectorOut = 10;
inline constexpr int kConnectorOut = 11;
inline constexpr int kFirstDecimalBit = 13;
inline constexpr int kLastDecimalBit = 15;
}  // namespace link

// Type codes of AttrWord bits 0 to 7 that mean something to the program; every other code is an
// integer.
inline constexpr int kTypeCodeEnumeration = 6;
inline constexpr int kTypeCodeText = 7;
inline constexpr int kTypeCodeFloat = 8;
inline constexpr int kTypeCodeBitField = 35;

// The 1-based position of a stored 0-based offset, or 0 ("nowhere", never inside a file) for an
// offset that names no byte: negative, or too large for a 32-bit position.
std::int32_t PositionFromOffset(std::int32_t offset);

// The record at a 1-based position; nothing when it does not lie wholly inside the file.
std::optional<IndexRecord> ReadIndexRecord(const BinaryFile& file, std::int64_t position);
std::optional<ParRecord> ReadParRecord(const BinaryFile& file, std::int64_t position);

// The 32 raw bytes of a text field at a 1-based position; nothing when they do not lie wholly
// inside the file.
std::optional<std::string_view> ReadTextField(const BinaryFile& file, std::int64_t position);

// A text field as text: trimmed of leading and trailing spaces and decoded from Windows-1252.
std::string DecodeTextField(std::string_view field);

// The same for a name of a source parameter: trimmed, the DOS umlaut bytes 0x84, 0x94, 0x81, 0x9A
// and 0x99 replaced by "ae", "oe", "ue", "Ue", "Oe" (on the bytes), then decoded.
std::string DecodeSourceName(std::string_view field);

}  // namespace paramorph
