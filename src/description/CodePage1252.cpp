#include "description/CodePage1252.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "model/TextHelpers.h"

namespace paramorph {
namespace {

// Code points of the bytes 0x80 to 0x9F; the bytes 0xA0 to 0xFF are the Latin-1 code points.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
};

// Byte for a code point, or -1 when the code page has none.
int ByteOfCodePoint(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp) return static_cast<int>(0x80 + i);
    }
    return -1;
}

// Decodes one UTF-8 sequence at text[pos]; advances pos. Returns false for a malformed sequence
// (pos then skips one byte).
bool NextCodePoint(std::string_view text, std::size_t& pos, char32_t& cp) {
    const std::size_t length = Utf8Sequence(text.substr(pos), cp);
    pos += length == 0 ? 1 : length;
    return length != 0;
}

}  // namespace

void Cp1252ToUtf8(std::string_view bytes, std::string& out) {
    // Most texts are plain ASCII: copy the leading ASCII run in one go.
    std::size_t ascii = 0;
    for (std::uint64_t word; bytes.size() - ascii >= 8; ascii += 8) {
        std::memcpy(&word, bytes.data() + ascii, sizeof word);
        if ((word & 0x8080808080808080ULL) != 0) break;
    }
    while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
    out.assign(bytes.substr(0, ascii));
    if (ascii == bytes.size()) return;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes.substr(ascii)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else if (byte < 0xA0) {
            AppendUtf8(out, kHighControls[byte - 0x80]);
        } else {
            AppendUtf8(out, byte);
        }
    }
}

std::string Cp1252ToUtf8(std::string_view bytes) {
    std::string out;
    Cp1252ToUtf8(bytes, out);
    return out;
}

bool Utf8ToCp1252(std::string_view text, std::string& bytes) {
    bytes.clear();
    bytes.reserve(text.size());
    bool complete = true;
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = 0;
        int byte = -1;
        if (NextCodePoint(text, pos, cp)) byte = ByteOfCodePoint(cp);
        if (byte < 0) {
            bytes.push_back('?');
            complete = false;
        } else {
            bytes.push_back(static_cast<char>(byte));
        }
    }
    return complete;
}

std::string Utf8ToCp1252(std::string_view text) {
    std::string bytes;
    Utf8ToCp1252(text, bytes);
    return bytes;
}

}  // namespace paramorph
