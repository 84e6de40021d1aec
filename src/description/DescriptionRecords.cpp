/*
 * Turns raw bytes of the description files into records and texts. Reading positions count from 1,
 * but the offsets stored in the index file count from 0 and ReadIndexRecord hands them out
 * unchanged, so they go through PositionFromOffset before they are used to read. Each reader asks
 * for a fixed number of bytes and returns nothing when it gets fewer; the number helpers rely on
 * this and check no bounds. Texts are read raw and decoded in a separate step.
 */
#include "description/DescriptionRecords.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "description/CodePage1252.h"
#include "model/ValueFormat.h"

namespace paramorph {
namespace {

// Low byte first: 0x34 0x12 gives 0x1234. Without the unsigned cast, a low byte from 0x80 up could
// be sign-extended and overwrite the high byte.
std::uint16_t U16(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// Each byte is widened to 32 unsigned bits before the shift, so a top byte from 0x80 up does not
// shift into the sign bit of an int.
std::uint32_t U32(std::string_view bytes, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24);
}

std::int32_t I32(std::string_view bytes, std::size_t at) {
    return static_cast<std::int32_t>(U32(bytes, at));
}

}  // namespace

std::int32_t PositionFromOffset(std::int32_t offset) {
    // Offset 0 becomes position 1 and -1 becomes 0. The largest value is caught too, as adding 1
    // to it would overflow.
    if (offset < 0 || offset == std::numeric_limits<std::int32_t>::max()) return 0;
    return offset + 1;
}

std::optional<IndexRecord> ReadIndexRecord(const BinaryFile& file, std::int64_t position) {
    const std::string_view bytes = file.Bytes(position, kIndexRecordSize);
    if (bytes.size() != static_cast<std::size_t>(kIndexRecordSize)) return std::nullopt;
    IndexRecord record;
    // The fields are packed, with a 32-bit value at byte 2, so they are read one by one; a plain
    // struct laid over the bytes would normally have padding there.
    record.number = static_cast<std::int16_t>(U16(bytes, 0));
    record.ptrPPP = I32(bytes, 2);
    record.ptrParText = I32(bytes, 6);
    record.ptrFirstIndexText = I32(bytes, 10);
    record.ptrFirstEnumText = I32(bytes, 14);
    return record;
}

std::optional<ParRecord> ReadParRecord(const BinaryFile& file, std::int64_t position) {
    const std::string_view bytes = file.Bytes(position, kParRecordSize);
    if (bytes.size() != static_cast<std::size_t>(kParRecordSize)) return std::nullopt;
    ParRecord record;
    record.AttrWord = U16(bytes, 2);
    record.IndexTextCount = static_cast<std::int16_t>(U16(bytes, 4));
    // Both codes are signed: a byte of 0xFF reads as -1.
    record.quantityCode = static_cast<std::int8_t>(bytes[10]);
    record.conversionCode = static_cast<std::int8_t>(bytes[11]);
    record.lowerLimitInteger = I32(bytes, 16);
    record.upperLimitInteger = I32(bytes, 20);
    // Copies the bit pattern instead of converting the number: the bytes 00 00 80 3F give 1.0 here
    // and 1065353216 as an integer. The type code decides which reading counts.
    record.lowerLimitFloat = std::bit_cast<float>(U32(bytes, 16));
    record.upperLimitFloat = std::bit_cast<float>(U32(bytes, 20));
    record.LinkWord = U16(bytes, 24);
    return record;
}

// The result is a view that owns no bytes, so it must not be used after the file's contents are
// gone.
std::optional<std::string_view> ReadTextField(const BinaryFile& file, std::int64_t position) {
    const std::string_view bytes = file.Bytes(position, kTextFieldSize);
    if (bytes.size() != static_cast<std::size_t>(kTextFieldSize)) return std::nullopt;
    return bytes;
}

std::string DecodeTextField(std::string_view field) { return Cp1252ToUtf8(TrimSpaces(field)); }

std::string DecodeSourceName(std::string_view field) {
    const std::string_view trimmed = TrimSpaces(field);
    // Only bytes from 0x80 up are replaced; a plain ASCII name is decoded as it is.
    if (std::all_of(trimmed.begin(), trimmed.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        return std::string(trimmed);
    }
    // The replacement has to come before decoding, because Windows-1252 gives these bytes other
    // meanings: 0x84 would turn into a low quotation mark. A name stored as F, 0x81, r becomes
    // "Fuer".
    std::string bytes;
    // Each replaced byte adds one character, so up to four umlauts fit without growing the string
    // again.
    bytes.reserve(trimmed.size() + 4);
    for (const char c : trimmed) {
        switch (static_cast<unsigned char>(c)) {
            case 0x84:
                bytes += "ae";
                break;
            case 0x94:
                bytes += "oe";
                break;
            case 0x81:
                bytes += "ue";
                break;
            case 0x9A:
                bytes += "Ue";
                break;
            case 0x99:
                bytes += "Oe";
                break;
            // Other bytes from 0x80 up stay as they are and are decoded as Windows-1252.
            default:
                bytes.push_back(c);
                break;
        }
    }
    return Cp1252ToUtf8(bytes);
}

}  // namespace paramorph
