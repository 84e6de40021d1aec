#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "description/CodePage1252.h"
#include "files/TextFileBuilder.h"

namespace paramorph {
namespace {

// What an item becomes in the file, the slow and plain way: CR and LF become blanks, the rest
// is encoded character by character.
std::string Encoded(std::string_view utf8) {
    std::string text(utf8);
    for (char& c : text) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return Utf8ToCp1252(text);
}

// Pieces that items are made of: plain text, characters of the code page, characters beyond
// it, broken sequences, line ends and other control characters.
const std::vector<std::string>& Pieces() {
    static const std::vector<std::string> pieces = {
        "a",
        "Rated motor speed",
        "0123456789",
        " ",
        "\xc2\xb5",      // µ
        "\xc3\xa4",      // ä
        "\xe2\x82\xac",  // €
        "\xe4\xb8\xad",  // not in it
        "\xc3",
        "\xff",
        "\r",
        "\n",
        "\t",
        std::string(1, '\0'),
        "\x1f",
        "\x7f",
        "~",
    };
    return pieces;
}

std::string RandomItem(std::mt19937& random) {
    std::uniform_int_distribution<std::size_t> count(0, 6);
    std::uniform_int_distribution<std::size_t> which(0, Pieces().size() - 1);
    std::string item;
    for (std::size_t n = count(random); n > 0; --n) item += Pieces()[which(random)];
    return item;
}

// Items of every length up to three words, with one byte that needs encoding at each place,
// so that the word-wise check meets it at the start, the middle and the end of a word.
TEST(TextFileBuilder, FindsEveryByteThatNeedsEncodingWhereverItStands) {
    const std::string special[] = {"\xc2\xb5", "\xe2\x82\xac", "\r", "\n", "\xff", "\t"};
    for (std::size_t length = 0; length <= 24; ++length) {
        for (std::size_t at = 0; at <= length; ++at) {
            for (const std::string& s : special) {
                const std::string item = std::string(at, 'x') + s + std::string(length - at, 'y');
                TextFileBuilder builder;
                builder.AppendAscii("ab");  // the item starts off a word boundary
                builder.Append(item);
                builder.Append("z");
                EXPECT_EQ(builder.Bytes(), "ab" + Encoded(item) + "z") << length << " " << at;
                EXPECT_EQ(CodePageLength(item), Encoded(item).size());
            }
        }
    }
}

// Many lines of random items, tabs, right-aligned fields and line ends, compared with the
// same file made the plain way; the builder grows from its first small buffer on.
TEST(TextFileBuilder, RandomLinesGiveTheBytesOfThePlainWay) {
    std::mt19937 random(20261215);
    std::uniform_int_distribution<int> action(0, 5);
    std::uniform_int_distribution<std::size_t> column(1, 60);
    TextFileBuilder builder;
    std::string expected;
    std::size_t lineStart = 0;
    for (int step = 0; step < 20000; ++step) {
        const std::string item = RandomItem(random);
        switch (action(random)) {
            case 0:
            case 1:
                builder.Append(item);
                expected += Encoded(item);
                break;
            case 2: {
                const std::size_t to = column(random);
                builder.TabTo(to);
                if (expected.size() - lineStart > to - 1) {
                    expected += "\r\n";
                    lineStart = expected.size();
                }
                expected.append(to - 1 - (expected.size() - lineStart), ' ');
                break;
            }
            case 3: {
                const std::string text = Encoded(item);
                const bool fits = builder.AppendRightAligned(item, 16);
                EXPECT_EQ(fits, text.size() <= 16) << item;
                expected += fits ? std::string(16 - text.size(), ' ') + text : std::string(16, ' ');
                break;
            }
            case 4:
                builder.AppendAscii("= ");
                expected += "= ";
                break;
            default:
                builder.EndLine();
                expected += "\r\n";
                lineStart = expected.size();
        }
        ASSERT_EQ(builder.LineLength(), expected.size() - lineStart) << step;
    }
    EXPECT_EQ(builder.Bytes(), expected);
    EXPECT_EQ(builder.TakeBytes(), expected);
    // Afresh after the bytes were taken.
    EXPECT_EQ(builder.Bytes(), "");
    EXPECT_EQ(builder.LineLength(), 0u);
    builder.AppendLine("again");
    EXPECT_EQ(builder.Bytes(), "again\r\n");
}

TEST(TextFileBuilder, RightAlignsInCharactersAndLeavesTooWideFieldsBlank) {
    struct Case {
        std::string utf8;
        std::string field;
        bool fits;
    };
    const Case cases[] = {
        {"", "    ", true},
        {"1", "   1", true},
        {"\xc2\xb5s", "  \xb5s", true},  // two characters
        {"1\r\n2", "1  2", true},        // line ends become blanks, one each
        {"12\xe2\x82\xac"
         "4",
         "12\x80"
         "4",
         true},  // exactly the width
        {"12345", "    ", false},
        {"\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xad", "    ", false},
    };
    for (const Case& c : cases) {
        TextFileBuilder builder;
        builder.AppendAscii('|');
        EXPECT_EQ(builder.AppendRightAligned(c.utf8, 4), c.fits) << c.utf8;
        builder.AppendAscii('|');
        EXPECT_EQ(builder.Bytes(), "|" + c.field + "|") << c.utf8;
        EXPECT_EQ(builder.LineLength(), 6u);
    }
}

TEST(TextFileBuilder, ItemsLongerThanTheBufferGrowIt) {
    const std::string longItem(300000, 'q');
    TextFileBuilder builder;
    builder.Append("start ");
    builder.Append(longItem + "\xc3\xa4");
    builder.TabTo(300010);
    builder.AppendLine("end");
    EXPECT_EQ(builder.Bytes(), "start " + longItem + "\xe4  end\r\n");
}

// What a sink receives, piece by piece.
struct Received {
    std::vector<std::string> received;
    bool refuse = false;
};

bool Receive(void* context, std::string_view bytes) {
    auto& pieces = *static_cast<Received*>(context);
    if (pieces.refuse) return false;
    pieces.received.emplace_back(bytes);
    return true;
}

TEST(TextFileBuilder, SinkReceivesWholeLinesThatMakeTheFile) {
    Received pieces;
    TextFileBuilder builder;
    builder.SetSink(&Receive, &pieces, 64);
    std::string expected;
    for (int line = 0; line < 500; ++line) {
        // Now and then a line far longer than a piece.
        const std::string text =
            "line " + std::to_string(line) + std::string(line % 50 == 0 ? 1000 : line % 7, '.');
        builder.TabTo(3);
        builder.AppendLine(text);
        expected += "  " + text + "\r\n";
    }
    builder.Append("last, not ended");
    expected += "last, not ended";
    EXPECT_TRUE(builder.Flush());
    std::string joined;
    for (std::size_t i = 0; i < pieces.received.size(); ++i) {
        const std::string& piece = pieces.received[i];
        if (i + 1 < pieces.received.size()) {
            EXPECT_TRUE(piece.ends_with("\r\n")) << i;
            EXPECT_GE(piece.size(), 64u) << i;
        }
        joined += piece;
    }
    EXPECT_GT(pieces.received.size(), 20u);
    EXPECT_EQ(joined, expected);
    EXPECT_EQ(builder.Bytes(), "");  // nothing kept
}

TEST(TextFileBuilder, RefusingSinkMakesFlushFail) {
    Received pieces;
    pieces.refuse = true;
    TextFileBuilder builder;
    builder.SetSink(&Receive, &pieces, 16);
    builder.AppendLine("more than sixteen bytes");
    pieces.refuse = false;  // what follows is dropped all the same
    builder.AppendLine("next");
    EXPECT_FALSE(builder.Flush());
    EXPECT_TRUE(pieces.received.empty());
}

}  // namespace
}  // namespace paramorph
