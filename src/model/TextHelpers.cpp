/*
 * Splits text into lines without copying it, and converts between code points and UTF-8. Line
 * splitting rests on FindLineEnd, which LineCursor::Next calls to find where a line stops before
 * stepping over the break; SplitLines drains such a cursor into a vector. The views handed out
 * point into the caller's text, which must outlive them. The UTF-8, counting and lower-casing
 * functions stand alone and keep no state.
 */
#include "model/TextHelpers.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace paramorph {

const char* FindLineEnd(const char* p, const char* const end) {
#if defined(__SSE2__)
    // Sixteen bytes at a time: the bytes equal to CR or LF as a bit mask.
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    // A block is loaded only when 16 bytes remain, so nothing past `end` is read; the byte loop
    // below takes the shorter rest.
    while (end - p >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
        // Bit i of the mask stands for byte i, so the lowest set bit is the first break: mask
        // 0b101000 gives p + 3.
        if (mask != 0) return p + std::countr_zero(static_cast<unsigned>(mask));
        p += 16;
    }
#else
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    // True when a byte of `v` is zero (exact test, no false positives).
    const auto hasZeroByte = [](std::uint64_t v) {
        // Per byte, the low seven bits plus 0x7F carry into the high bit unless they are zero, and
        // never into the next byte (at most 0xFE). OR-ing `v` covers bytes from 0x80 up, so a high
        // bit stays clear only for a zero byte.
        return ((((v & ~kHighs) + ~kHighs) | v) & kHighs) != kHighs;
    };
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        // XOR turns a matching byte into zero. The word tells only that a break is in it; the byte
        // loop finds which one, so byte order does not matter.
        if (hasZeroByte(word ^ (kOnes * '\r')) || hasZeroByte(word ^ (kOnes * '\n'))) break;
        p += 8;
    }
#endif
    while (p != end && *p != '\r' && *p != '\n') ++p;
    return p;
}

std::size_t CountLineFeeds(std::string_view text) {
    std::size_t count = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    // A last line without LF adds nothing: "a\nb" counts 1 though it has two lines.
    while (p != end) {
        const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (found == nullptr) break;
        ++count;
        p = static_cast<const char*>(found) + 1;
    }
    return count;
}

bool LineCursor::Next(std::string_view& line) {
    if (p_ == end_) return false;
    const char* const lineEnd = FindLineEnd(p_, end_);
    line = std::string_view(p_, static_cast<std::size_t>(lineEnd - p_));
    p_ = lineEnd;
    if (p_ != end_) {
        ++p_;
        // "a\r\nb" moves from offset 1 past both bytes to 3, so CR LF ends one line, not two. The
        // end is tested first because a CR may be the last byte.
        if (*lineEnd == '\r' && p_ != end_ && *p_ == '\n') ++p_;
    }
    return true;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // Only a capacity guess of one line per 24 bytes; shorter lines make the vector grow.
    lines.reserve(text.size() / 24 + 1);
    LineCursor cursor(text);
    for (std::string_view line; cursor.Next(line);) lines.push_back(line);
    return lines;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00B5 becomes C2 B5: the upper bits (2) go into the lead byte, the lower six (0x35)
        // into the continuation byte.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::size_t Utf8Sequence(std::string_view text, char32_t& codePoint) {
    if (text.empty()) return 0;
    // Through unsigned char, since a signed char from 0x80 up would turn negative and spoil the
    // comparisons.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    std::size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i) & 0x3F);
    }
    // `least` refuses overlong forms: C0 80 decodes to 0, below 0x80. F4 90 80 80 gives 0x110000
    // and is refused as too large. `codePoint` is written only on success.
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    codePoint = value;
    return length;
}

std::string LowerAscii(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

}  // namespace paramorph
