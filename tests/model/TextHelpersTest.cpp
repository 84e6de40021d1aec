/*
 * Checks the routines that work on text as bytes: splitting into lines, finding a line end,
 * writing a code point as UTF-8 and lowering ASCII letters. Splitting is tried on a hand-written
 * text and then on random texts against a simple reference, and FindLineEnd is checked on the same
 * random input. Bytes from 0x80 up have to pass through unchanged.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/TextHelpers.h"

namespace paramorph {
namespace {

TEST(TextHelpers, SplitsLinesAtEveryKindOfLineEnd) {
    // CR LF is one line end, so the two pairs after "d" enclose a single empty line.
    const auto lines = SplitLines("a\r\nb\nc\rd\r\n\r\ne");
    const std::vector<std::string_view> expected = {"a", "b", "c", "d", "", "e"};
    EXPECT_EQ(lines, expected);
    // A line end closes a line without opening another: "x\r\n" is one line, "x\n\n" is "x" and an
    // empty one.
    EXPECT_EQ(SplitLines("x\r\n").size(), 1u);
    EXPECT_EQ(SplitLines("x\n\n").size(), 2u);
    EXPECT_TRUE(SplitLines("").empty());
}

// Line ends are searched many bytes at a time: lines of every length around those steps, with
// every kind of line end and bytes next to CR and LF in value (0x0C, 0x0E, 0x8D, 0x8A), split as
// a byte-by-byte reading does.
TEST(TextHelpers, SplitsLongAndShortLinesAsByteByByte) {
    const auto reference = [](std::string_view text) {
        std::vector<std::string> lines;
        std::string line;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '\r' && text[i] != '\n') {
                line += text[i];
                continue;
            }
            // Skips the LF of a CR LF pair. The reverse order, "\n\r", stays two line ends and
            // gives an extra empty line.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.push_back(std::exchange(line, {}));
        }
        // Text after the last line end counts as a line only if there is some; otherwise "a\n"
        // would give two lines.
        if (!line.empty()) lines.push_back(line);
        return lines;
    };
    std::mt19937 random(1215);
    // 0x8D and 0x8A are CR and LF with the top bit set, so a search that lost that bit would stop
    // at them.
    const std::string fill = "ab \x0C\x0E\x8D\x8A\xFF";
    const std::string ends[] = {"\r\n", "\n", "\r", "\n\r"};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int lineCount = static_cast<int>(random() % 6);
        for (int l = 0; l < lineCount; ++l) {
            const auto length = random() % 70;
            for (std::size_t i = 0; i < length; ++i) text += fill[random() % fill.size()];
            if (l + 1 < lineCount || random() % 2 == 0) text += ends[random() % 4];
        }
        std::vector<std::string> split;
        for (const std::string_view line : SplitLines(text)) split.emplace_back(line);
        ASSERT_EQ(split, reference(text)) << round;
        const char* found = FindLineEnd(text.data(), text.data() + text.size());
        const std::size_t first = text.find_first_of("\r\n");
        // Without a line end the result is the end of the range, not null.
        ASSERT_EQ(found - text.data(),
                  static_cast<std::ptrdiff_t>(first == std::string::npos ? text.size() : first));
    }
}

TEST(TextHelpers, AppendsEachLengthOfUtf8) {
    struct Case {
        char32_t cp;
        const char* utf8;
    };
    // The code points include the edges between lengths: 0x7F is the last with one byte, 0x7FF the
    // last with two, 0x10000 the first with four.
    const Case cases[] = {
        {U'A', "A"},
        {0x7F, "\x7F"},
        {0xE4, "\xC3\xA4"},
        {0x7FF, "\xDF\xBF"},
        {0x20AC, "\xE2\x82\xAC"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        std::string out = "x";
        AppendUtf8(out, c.cp);
        EXPECT_EQ(out, std::string("x") + c.utf8) << static_cast<std::uint32_t>(c.cp);
    }
}

TEST(TextHelpers, LowersOnlyAsciiLettersWhateverTheLocale) {
    // A Latin-1 locale would lower the byte 0xC4 as well and damage UTF-8 texts.
    const char* latin1 = std::setlocale(LC_CTYPE, "de_DE.ISO-8859-1");
    EXPECT_EQ(LowerAscii("GERMAN"), "german");
    EXPECT_EQ(LowerAscii("Dword:0A"), "dword:0a");
    // "@" and "[" lie directly before A and after Z in ASCII, so a range one too wide would change
    // them.
    EXPECT_EQ(LowerAscii("\xC3\x84RGER [Z]@"), "\xC3\x84rger [z]@");
    EXPECT_EQ(LowerAscii(""), "");
    if (latin1 != nullptr) std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace paramorph
