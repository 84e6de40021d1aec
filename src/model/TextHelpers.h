#pragma once

// Small text functions shared by the layers: line splitting, UTF-8 encoding, ASCII case.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace paramorph {

// Splits at LF, CR LF or a lone CR. The views point into `text`; a final line break does not
// start an empty last line, and an empty text has no lines.
std::vector<std::string_view> SplitLines(std::string_view text);

// Walks the lines of a text one by one, split as SplitLines splits them, without a list.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : p_(text.data()), end_(p_ + text.size()) {}
    // The next line into `line`; false after the last one.
    bool Next(std::string_view& line);

private:
    const char* p_;
    const char* end_;
};

// How many LF bytes the text holds (to reserve room for its lines).
std::size_t CountLineFeeds(std::string_view text);

// The first CR or LF in [p, end), or `end`. Many bytes at a time: the files are read line by line.
const char* FindLineEnd(const char* p, const char* end);

// Appends the UTF-8 form of the code point `cp` (one to four bytes; `cp` is at most 0x10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

// The length of the well-formed UTF-8 sequence at the start of `text` (1 to 4) with its code
// point in `codePoint`; 0 when it is none (stray continuation byte, overlong form, surrogate,
// beyond U+10FFFF, cut short, or `text` empty).
std::size_t Utf8Sequence(std::string_view text, char32_t& codePoint);

// The text with the ASCII letters A-Z lowered; every other byte (UTF-8 included) unchanged,
// whatever the C locale of the process.
std::string LowerAscii(std::string_view text);

}  // namespace paramorph
