#include "files/TextFileBuilder.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "description/CodePage1252.h"

namespace paramorph {
namespace {

// Bytes that go into the file unchanged: ASCII except the line-end characters. A table,
// since every byte of a save passes this test.
constexpr auto kPlainBytes = [] {
    std::array<bool, 256> plain{};
    for (std::size_t byte = 0; byte < 0x80; ++byte) plain[byte] = byte != '\r' && byte != '\n';
    return plain;
}();

bool IsPlainByte(char c) { return kPlainBytes[static_cast<unsigned char>(c)]; }

// The end of the run of non-ASCII bytes that starts at `p`. ASCII bytes never belong to a
// multi-byte UTF-8 sequence, so such a run can be encoded on its own.
const char* EndOfNonAscii(const char* p, const char* end) {
    while (p != end && static_cast<unsigned char>(*p) >= 0x80) ++p;
    return p;
}

// A run that is one two-byte sequence of U+00A0 to U+00FF (the most common case: units,
// umlauts) maps to the byte of the same value; -1 for anything else.
int LatinByte(const char* p, const char* end) {
    if (end - p != 2) return -1;
    const auto lead = static_cast<unsigned char>(p[0]);
    const auto next = static_cast<unsigned char>(p[1]);
    if ((lead != 0xC2 && lead != 0xC3) || (next & 0xC0) != 0x80) return -1;
    const int codePoint = ((lead & 0x1F) << 6) | (next & 0x3F);
    return codePoint >= 0xA0 ? codePoint : -1;
}

// The first byte at or after `p` that is not plain. Eight bytes at a time, since every byte of
// a save passes here: a word is plain when no byte has its high bit set and none is CR or LF.
const char* EndOfPlain(const char* p, const char* const end) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const auto hasZeroByte = [](std::uint64_t v) { return ((v - kOnes) & ~v & kHighs) != 0; };
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if ((word & kHighs) != 0 || hasZeroByte(word ^ (kOnes * '\r')) ||
            hasZeroByte(word ^ (kOnes * '\n'))) {
            break;
        }
        p += 8;
    }
    while (p != end && IsPlainByte(*p)) ++p;
    return p;
}

}  // namespace

void TextFileBuilder::Append(std::string_view utf8) {
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    while (p != end) {
        const char* run = p;
        p = EndOfPlain(p, end);
        bytes_.append(run, static_cast<std::size_t>(p - run));
        if (p == end) break;
        if (*p == '\r' || *p == '\n') {
            bytes_ += ' ';
            ++p;
            continue;
        }
        const char* const runEnd = EndOfNonAscii(p, end);
        if (const int byte = LatinByte(p, runEnd); byte >= 0) {
            bytes_ += static_cast<char>(byte);
        } else {
            Utf8ToCp1252(std::string_view(p, static_cast<std::size_t>(runEnd - p)), scratch_);
            bytes_ += scratch_;
        }
        p = runEnd;
    }
}

void TextFileBuilder::TabTo(std::size_t column) {
    const std::size_t target = column > 0 ? column - 1 : 0;
    const std::size_t length = LineLength();
    if (length > target) {
        EndLine();
    } else if (length == target) {
        return;
    }
    bytes_.append(target - LineLength(), ' ');
}

bool TextFileBuilder::Flush() {
    if (sink_ == nullptr) return true;
    if (!sinkFailed_ && !bytes_.empty()) sinkFailed_ = !sink_(sinkContext_, bytes_);
    bytes_.clear();
    lineStart_ = 0;
    return !sinkFailed_;
}

std::size_t CodePageLength(std::string_view utf8) {
    std::size_t length = 0;
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    while (p != end) {
        const char* const run = p;
        p = EndOfPlain(p, end);
        length += static_cast<std::size_t>(p - run);
        if (p == end) break;
        if (static_cast<unsigned char>(*p) < 0x80) {  // CR or LF, written as one blank
            ++length;
            ++p;
            continue;
        }
        const char* const runEnd = EndOfNonAscii(p, end);
        if (LatinByte(p, runEnd) >= 0) {
            ++length;
        } else {
            length +=
                Utf8ToCp1252(std::string_view(p, static_cast<std::size_t>(runEnd - p))).size();
        }
        p = runEnd;
    }
    return length;
}

}  // namespace paramorph
