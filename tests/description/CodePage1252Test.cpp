#include <gtest/gtest.h>

#include "description/CodePage1252.h"

namespace paramorph {
namespace {

TEST(CodePage1252, EveryByteDecodesAndEncodesBack) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    std::string back;
    EXPECT_TRUE(Utf8ToCp1252(Cp1252ToUtf8(all), back));
    EXPECT_EQ(back, all);
}

TEST(CodePage1252, DecodesTheCharactersThatDifferFromLatin1) {
    struct Case {
        const char* bytes;
        const char* utf8;
    };
    const Case cases[] = {
        {"\x80", "\u20AC"},            // euro sign
        {"\x84", "\u201E"},            // low double quote (the DOS umlaut a of source names)
        {"\x99", "\u2122"},            // trade mark
        {"\x9F", "\u0178"},            // Y with diaeresis
        {"\xB5", "\u00B5"},            // micro sign of the unit texts
        {"\xAF\xB9", "\u00AF\u00B9"},  // macron and superscript one ("s¯¹")
        {"Stra\xDF"
         "e \xC4",
         "Stra\u00DFe \u00C4"},
        {"\x81", "\u0081"},  // unassigned: the C1 control of the same number
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.bytes), c.utf8) << c.utf8;
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.bytes) << c.utf8;
    }
}

TEST(CodePage1252, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    struct Case {
        const char* utf8;
        const char* bytes;
    };
    const Case cases[] = {
        {"a\u0394b", "a?b"},          // Greek capital delta
        {"\xE2\x82", "??"},           // truncated sequence
        {"x\xC0\xAFy", "x??y"},       // overlong encoding of "/"
        {"\xF0\x9F\x98\x80!", "?!"},  // outside the basic plane
    };
    for (const auto& c : cases) {
        std::string bytes;
        EXPECT_FALSE(Utf8ToCp1252(c.utf8, bytes)) << c.bytes;
        EXPECT_EQ(bytes, c.bytes);
    }
}

}  // namespace
}  // namespace paramorph
