#include "files/TextFileBuilder.h"

#include <algorithm>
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

void TextFileBuilder::AppendEncoded(std::string_view utf8) {
    const char* p = utf8.data();
    const char* const end = p + utf8.size();
    char* out = Room(utf8.size());
    while (p != end) {
        const char* run = p;
        p = EndOfPlain(p, end);
        if (p != run) std::memcpy(out, run, static_cast<std::size_t>(p - run));
        out += p - run;
        if (p == end) break;
        if (*p == '\r' || *p == '\n') {
            *out++ = ' ';
            ++p;
            continue;
        }
        const char* const runEnd = EndOfNonAscii(p, end);
        if (const int byte = LatinByte(p, runEnd); byte >= 0) {
            *out++ = static_cast<char>(byte);
        } else {
            Utf8ToCp1252(std::string_view(p, static_cast<std::size_t>(runEnd - p)), scratch_);
            std::memcpy(out, scratch_.data(), scratch_.size());
            out += scratch_.size();
        }
        p = runEnd;
    }
    end_ = out;
}

bool TextFileBuilder::AppendRightAligned(std::string_view utf8, std::size_t width) {
    if (utf8.size() <= width && width <= kBlankBlock) {
        // The usual case, an item of printable ASCII, goes straight to its place.
        char* const field = Room(width);
        std::memcpy(field, kBlanks, kBlankBlock);
        char* const item = field + (width - utf8.size());
        if (!utf8.empty()) std::memcpy(item, utf8.data(), utf8.size());
        std::memcpy(item + utf8.size(), kBlanks, 8);
        if (IsPrintable(item, utf8.size())) {
            end_ = field + width;
            return true;
        }
    }
    const std::size_t start = Size();
    Append(utf8);
    const std::size_t length = Size() - start;
    if (length > width) {
        end_ -= length;
        AppendBlanks(width);
        return false;
    }
    char* const field = Room(width - length) - length;
    std::memmove(field + (width - length), field, length);
    std::memset(field, ' ', width - length);
    end_ = field + width;
    return true;
}

void TextFileBuilder::Resize(std::size_t bytes) {
    const std::size_t size = Size();
    const std::size_t line = LineLength();
    // Bytes past the end are never read before they are written: no need to clear them.
    auto larger = std::make_unique_for_overwrite<char[]>(bytes);
    if (size != 0) std::memcpy(larger.get(), buffer_.get(), size);
    buffer_ = std::move(larger);
    capacity_ = bytes;
    end_ = buffer_.get() + size;
    lineStart_ = end_ - line;
    limit_ = buffer_.get() + (capacity_ - kSlack);
    SetFlushPoint();
}

void TextFileBuilder::Grow(std::size_t bytes) {
    Resize(std::max(Size() + bytes + kSlack, 2 * capacity_));
}

void TextFileBuilder::SetFlushPoint() {
    // At the latest where the room ends (the buffer grows before it runs out in any case).
    flushAt_ = buffer_.get() + std::min(flushBytes_, capacity_ - kSlack);
}

std::string TextFileBuilder::TakeBytes() {
    std::string bytes(Bytes());
    end_ = lineStart_ = buffer_.get();
    return bytes;
}

bool TextFileBuilder::Flush() {
    if (sink_ == nullptr) return true;
    if (!sinkFailed_ && Size() != 0) sinkFailed_ = !sink_(sinkContext_, Bytes());
    end_ = lineStart_ = buffer_.get();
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
