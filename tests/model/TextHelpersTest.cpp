#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>

#include "model/TextHelpers.h"

namespace paramorph {
namespace {

TEST(TextHelpers, SplitsLinesAtEveryKindOfLineEnd) {
    const auto lines = SplitLines("a\r\nb\nc\rd\r\n\r\ne");
    const std::vector<std::string_view> expected = {"a", "b", "c", "d", "", "e"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(SplitLines("x\r\n").size(), 1u);
    EXPECT_EQ(SplitLines("x\n\n").size(), 2u);
    EXPECT_TRUE(SplitLines("").empty());
}

TEST(TextHelpers, AppendsEachLengthOfUtf8) {
    struct Case {
        char32_t cp;
        const char* utf8;
    };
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
    EXPECT_EQ(LowerAscii("\xC3\x84RGER [Z]@"), "\xC3\x84rger [z]@");
    EXPECT_EQ(LowerAscii(""), "");
    if (latin1 != nullptr) std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace paramorph
