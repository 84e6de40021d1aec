/*
 * Tests a generator that turns a line-based parameter description into a set of eight files.
 * Source text passes through ParseDescriptionSource into a DescriptionSource and through
 * BuildDescriptionImage into the byte strings of a DescriptionImage; a SourceError carries the
 * line and reason when either step refuses. The tests cover refusals, exact bytes, limits derived
 * from texts, and the command-line entry RunDescgen with its exit codes. Two of them load written
 * files back through TargetDescription, so builder and loader have to agree on the format.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "DescriptionSource.h"
#include "description/TargetDescription.h"
#include "support/DescriptionFixture.h"
#include "support/TempDir.h"

namespace paramorph::descgen {
namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

// Runs both steps and hands back the error of the one that failed; the && keeps a source that did
// not parse away from the builder. ADD_FAILURE is non-fatal, so the caller's own checks still run
// after an unexpected success.
SourceError ParseError(const std::string& text) {
    DescriptionSource source;
    SourceError error;
    DescriptionImage image;
    if (ParseDescriptionSource(text, source, error) &&
        BuildDescriptionImage(source, image, error)) {
        ADD_FAILURE() << "accepted:\n" << text;
    }
    return error;
}

TEST(DescgenSource, RefusesWithTheLineAndTheReason) {
    struct Case {
        std::string body;  // after "prefix kr4s_\nversion 012\n"
        int line;
        const char* words;
    };
    const Case cases[] = {
        {"name X\n", 3, "outside a parameter block"},
        {"param 10\nfoo 1\n", 4, "unknown keyword \"foo\""},
        {"param 10000\n", 3, "from 0 to 9999"},
        {"param 10\nparam 10\n", 4, "described twice (first in line 3)"},
        {"param 10\ntype number\n", 4, "unknown type"},
        {"param 10\ntype int\ntype enum\n", 5, "\"type\" is given twice"},
        {"param 10\nname A | B\n", 4, "not 2"},
        {"param 10\nname " + std::string(33, 'x') + "\n", 4, "longer than 32"},
        {"param 10\nname \u0394elta\n", 4, "Windows-1252 cannot write"},
        {"param 10\nflags readonly fast\n", 4, "unknown flag \"fast\""},
        {"param 10\nunit 1\n", 4, "quantity and the conversion code"},
        {"param 10\nunit 1 300\n", 4, "-128 to 255"},
        {"param 10\nlimits 0 1,5\n", 4, "numbers with a full stop"},
        {"param 10\ndecimals 8\n", 4, "from 0 to 7"},
        {"param 10\nindex 1 0\n", 4, "expected 0"},
        {"param 10\nindex 0 0\nindex 2 0\n", 5, "expected 1"},
        {"param 10\ndefault 1\nindex 0 0\n", 5, "either \"default\" or \"index\""},
        {"param 10\nindex 0 0\ndefault 1\n", 5, "in the index lines"},
        {"param 10\nvalue 0 Off\n", 3, "value texts need the type enum"},
        {"param 10\ntype enum\nvalue 0 Off\nvalue 0 On\n", 6, "given twice"},
        {"param 10\ntype enum\nlimits 0 1\nvalue 3 X\n", 3, "lies above the upper limit"},
        {"param 10\ntype bits\nlimits 0 3\nbit 4 0 X\n", 3, "highest bit of the upper limit"},
        {"param 10\nbit 0 2 X\n", 4, "the state must be"},
        {"param 10\nlimits 0.5 1\n", 3, "whole 32-bit numbers"},
        {"param 10\ndefault 12345678901234567\n", 3, "at most 16 characters"},
    };
    for (const auto& c : cases) {
        const std::string text = std::string("prefix kr4s_\nversion 012\n") + c.body;
        const SourceError error = ParseError(text);
        EXPECT_EQ(error.line, c.line) << c.body;
        EXPECT_NE(error.text.find(c.words), std::string::npos) << c.body << " -> " << error.text;
    }
}

// The prefix becomes part of the output file names, which is why one containing a path, such as
// ../x_, is refused.
TEST(DescgenSource, NeedsPrefixVersionAndParameters) {
    EXPECT_NE(ParseError("version 012\nparam 1\n").text.find("no prefix"), std::string::npos);
    EXPECT_NE(ParseError("prefix kr4s_\nparam 1\n").text.find("no version"), std::string::npos);
    EXPECT_NE(ParseError("prefix kr4s_\nversion 012\n").text.find("no parameter"),
              std::string::npos);
    EXPECT_NE(ParseError("prefix kr4s_\nversion 12\nparam 1\n").text.find("three digits"),
              std::string::npos);
    EXPECT_NE(ParseError("prefix ../x_\nversion 012\nparam 1\n").text.find("plain file name"),
              std::string::npos);
}

// The bytes of a small set, spelled out independently of the builder.
TEST(DescgenImage, LaysOutTheFilesByteForByte) {
    DescriptionSource source;
    SourceError error;
    // The raw string begins with the line break that ends the name line. Parameter 700 comes
    // before 2, and the expected bytes keep this source order instead of sorting by number.
    ASSERT_TRUE(
        ParseDescriptionSource("prefix krst_\nversion 003\nparam 700\n"
                               "name Drehzahl | Speed | Velocidad | Vitesse | Velocit\u00E0"
                               R"(
type float
decimals 2
flags readonly connector-out
unit 1 -3
limits -1.5 2
default 1.00
param 2
name Sel
type enum
index 0 1 A
index 1 2
value 0 Off
value 1 On
)",
                               source, error))
        << error.text;
    DescriptionImage image;
    ASSERT_TRUE(BuildDescriptionImage(source, image, error)) << error.text;

    // Two records of 18 bytes: a little-endian number (BC 02 is 0x02BC = 700) and four 32-bit
    // offsets. For parameter 2, 0x1A = 26 is the size of the first description record, and 34, 68
    // and 102 are the text slots of Sel, A and Off at 34 bytes each. The length is passed because
    // the literal contains zero bytes, at which a plain C string would end.
    const std::string index(
        "\xBC\x02"
        "\x00\x00\x00\x00"
        "\x00\x00\x00\x00"
        "\x00\x00\x00\x00"
        "\x00\x00\x00\x00"
        "\x02\x00"
        "\x1A\x00\x00\x00"
        "\x22\x00\x00\x00"
        "\x44\x00\x00\x00"
        "\x66\x00\x00\x00",
        36);
    EXPECT_EQ(image.index, index);

    // Two records of 26 bytes. FD is -3 as a signed byte, and 00 00 C0 BF is the float -1.5 with
    // its low byte first. The enumeration has no limits line, so its upper limit comes from value
    // 1 and is stored as an integer.
    const std::string ppp(
        // 700: float, read-only; unit 1 / -3; limits -1.5f and 2.0f; 2 decimals, connector out
        "\xBC\x02"
        "\x08\x02"
        "\x00\x00"
        "\x00\x00\x00\x00"
        "\x01\xFD"
        "\x00\x00\x00\x00"
        "\x00\x00\xC0\xBF"
        "\x00\x00\x00\x40"
        "\x00\x48"
        // 2: enum, index texts, indexed, one index text; limits 0..1; value texts (link bit 1)
        "\x02\x00"
        "\x06\x44"
        "\x01\x00"
        "\x00\x00\x00\x00"
        "\x00\x00"
        "\x00\x00\x00\x00"
        "\x00\x00\x00\x00"
        "\x01\x00\x00\x00"
        "\x02\x00",
        52);
    EXPECT_EQ(image.description, ppp);

    // Values are padded to 16 characters, the longest default the parser accepts, and keep their
    // spelling, so 1.00 is not shortened to 1. An indexed parameter gets one line per index.
    EXPECT_EQ(image.defaults,
              "0700 000    1.00            \r\n"
              "0002 000    1               \r\n"
              "0002 001    2               \r\n");

    const auto slot = [](std::string text) {
        text.resize(32, ' ');
        return text + "\r\n";
    };
    // Index 1 of parameter 2 has no text and takes no slot, so Off follows A directly. Sel was
    // given once and still appears in this language.
    EXPECT_EQ(image.texts[1], slot("Speed") + slot("Sel") + slot("A") + slot("Off") + slot("On"));
    EXPECT_EQ(image.texts[4].substr(0, 34), slot("Velocit\xE0"));  // Windows-1252
}

TEST(DescgenImage, EnumerationAndBitFieldLimitsFollowTheirTexts) {
    DescriptionSource source;
    SourceError error;
    ASSERT_TRUE(ParseDescriptionSource(R"(
prefix kr4s_
version 001
param 1
type enum
value 0 A
value 3 D
param 2
type bits
bit 2 1 Two on
)",
                                       source, error));
    // Neither parameter has a limits line. Value 3 gives an upper limit of 3 and 4 lines, 0 to 3;
    // bit 2 gives 2^3 - 1 = 7 and 6 lines, two states for each of 3 bits.
    TempDir dir;
    const auto files = testsupport::WriteDescription(dir.Path(), source);
    TargetDescription loader;
    testsupport::RecordingSink sink;
    TargetParameterSet set;
    ASSERT_TRUE(loader.LoadTargetSet(files, sink, set));
    const CParameterKR4& enumeration = *set.ColKR4.Find("1.0");
    EXPECT_EQ(enumeration.UpperLimit().AsDouble(), 3);
    EXPECT_EQ(enumeration.numberOfEnumLines(), 4);
    const CParameterKR4& bits = *set.ColKR4.Find("2.0");
    EXPECT_EQ(bits.UpperLimit().AsDouble(), 7);
    EXPECT_EQ(bits.numberOfEnumLines(), 6);
    // For a bit field there is one entry per bit, with the text of state 0 in Text1 and of state 1
    // in Text2. A state or value without a text comes back as 32 blanks, not as a missing entry.
    auto lines = set.ColKR4.Find("2.0")->GetEnumBitTexts();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].Text2.substr(0, 6), "Two on");
    EXPECT_EQ(lines[2].Text1, std::string(32, ' '));
    lines = set.ColKR4.Find("1.0")->GetEnumBitTexts();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3].Text1.substr(0, 1), "D");
    EXPECT_EQ(lines[1].Text1, std::string(32, ' '));
}

TEST(DescgenProgram, WritesTheEightFilesNamedByPrefixAndVersion) {
    TempDir dir;
    WriteBytes(dir / "source.txt", "prefix kr4v_\nversion 100\nparam 1\nname One\ndefault 0\n");
    const std::string source = (dir / "source.txt").string();
    // Neither out nor out/Kr4v exists yet, so the program has to create nested folders.
    const std::string out = (dir / "out" / "Kr4v").string();
    const char* argv[] = {"descgen", source.c_str(), out.c_str()};
    std::ostringstream err;
    EXPECT_EQ(RunDescgen(3, argv, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    for (const char* extension : {".zzz", ".ppp", ".set", ".deu", ".eng", ".esp", ".fra", ".ita"}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(dir / "out" / "Kr4v" /
                                                     (std::string("kr4v_100") + extension)))
            << extension;
    }
    EXPECT_EQ(ReadBytes(dir / "out" / "Kr4v" / "kr4v_100.set"), "0001 000    0               \r\n");
}

TEST(DescgenProgram, ARefusedSourceGivesOneMessageAndStatusOne) {
    TempDir dir;
    WriteBytes(dir / "bad.txt", "prefix kr4s_\nversion 012\n\nparam 1\ntype huge\n");
    const std::string source = (dir / "bad.txt").string();
    const std::string out = (dir / "out").string();
    const char* argv[] = {"descgen", source.c_str(), out.c_str()};
    std::ostringstream err;
    EXPECT_EQ(RunDescgen(3, argv, err), 1);
    const std::string message = err.str();
    EXPECT_EQ(message.rfind(source + ", line 5: unknown type \"huge\"", 0), 0u) << message;
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));

    const std::string missing = (dir / "missing.txt").string();
    const char* argvMissing[] = {"descgen", missing.c_str(), out.c_str()};
    std::ostringstream errMissing;
    EXPECT_EQ(RunDescgen(3, argvMissing, errMissing), 1);
    EXPECT_NE(errMissing.str().find(missing), std::string::npos);

    std::ostringstream errUsage;
    // An argument count of 2 hides the output folder that argv still holds. Wrong usage gives
    // status 2, unlike the 1 of a failed run.
    EXPECT_EQ(RunDescgen(2, argv, errUsage), 2);
    EXPECT_NE(errUsage.str().find("usage: descgen SOURCE.txt OUTDIR"), std::string::npos);
}

TEST(DescgenReadme, TheExampleBuildsAndLoads) {
    const std::string readme = ReadBytes(DESCGEN_README);
    const auto heading = readme.find("## Example");
    ASSERT_NE(heading, std::string::npos);
    const auto start = readme.find("```text\n", heading);
    ASSERT_NE(start, std::string::npos);
    // Skips the 8 characters of the opening fence and its line break, so the search finds the
    // closing fence.
    const auto end = readme.find("```", start + 8);
    const std::string example = readme.substr(start + 8, end - start - 8);

    TempDir dir;
    const auto files = testsupport::WriteDescription(dir.Path(), example, ".fra");
    TargetDescription loader;
    testsupport::RecordingSink sink;
    TargetParameterSet set;
    ASSERT_TRUE(loader.LoadTargetSet(files, sink, set));
    // These figures describe the README example, so a change to that example has to be carried
    // over here.
    EXPECT_EQ(set.ColKR4.Count(), 7u);
    EXPECT_EQ(set.ColKR4.Find("700.0")->text(), "Consigne vitesse");
    EXPECT_EQ(set.ColKR4.Find("100.0")->numberOfEnumLines(), 3);
    EXPECT_EQ(set.ColKR4.Find("554.1")->IndexText(), "Jeu donnees 2");
    EXPECT_EQ(set.ColKR4.Find("554.0")->DisplayType(), 2);
    EXPECT_EQ(set.ColKR4.Find("52.0")->numberOfEnumLines(), 4);
    EXPECT_EQ(set.BinectorSources.Count(), 4u);   // 0.0, 1.0, 52, 722
    EXPECT_EQ(set.ConnectorSources.Count(), 4u);  // 0.0, 1.0, 100, 722
}

}  // namespace
}  // namespace paramorph::descgen
