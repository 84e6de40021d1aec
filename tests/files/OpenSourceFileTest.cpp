/*
 * Checks how a source file is accepted or refused: OpenSourceFile gets a path and a message sink,
 * and its result is compared together with the messages the sink recorded. Most cases are rows of
 * one table, each written to a fresh folder and run through the same test. The others look at the
 * version digits, the kept header lines, paths that cannot be opened, and large or random
 * contents. Throughout, an accepted file leaves the sink empty and a refused one leaves exactly
 * one message.
 */
#include <gtest/gtest.h>

#include <random>

#include "DnlBuilders.h"
#include "FilesTestSupport.h"
#include "files/SourceDnlFile.h"

namespace paramorph {
namespace {

using testing::Korvel3Header;
using testing::Lines;
using testing::ParameterLine;
using testing::RecordingSink;
using testing::TempFolder;

// Takes the first list by value, so a shared header such as kHeader stays unchanged while lines
// are appended to the copy.
std::vector<std::string> With(std::vector<std::string> lines,
                              const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// One source file and what opening it must give. For the outcome Empty, version and noHeader are
// not compared, as such a file is not scanned.
struct DetectCase {
    const char* name;
    std::string bytes;
    SourceFileOutcome outcome;
    int message;  // 0 = none expected
    std::string version;
    bool noHeader;
};

// Lets GoogleTest name the case in a failure instead of printing the object's bytes.
void PrintTo(const DetectCase& c, std::ostream* os) { *os << c.name; }

class Detection : public ::testing::TestWithParam<DetectCase> {};

TEST_P(Detection, OutcomeMessageAndVersion) {
    const DetectCase& c = GetParam();
    TempFolder folder;
    const auto path = folder.Write("source.dnl", c.bytes);
    RecordingSink sink;
    const SourceFileResult result = OpenSourceFile(path, sink);

    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.ok, c.outcome == SourceFileOutcome::Accepted);
    EXPECT_EQ(result.info.sourceFile, path.string());
    if (c.message == 0) {
        EXPECT_TRUE(sink.entries.empty());
        EXPECT_EQ(result.info.driveLine, 1);
    } else {
        // ASSERT ends the test here if the count is wrong, since the next lines read entry 0.
        ASSERT_EQ(sink.entries.size(), 1u);
        EXPECT_EQ(sink.entries[0].number, c.message);
        // Message 64 has no placeholder; all others name the file.
        if (c.message != 64) {
            EXPECT_EQ(sink.entries[0].value, path.string());
        }
        EXPECT_EQ(result.info.driveLine, 0);
    }
    // An empty file ends before the scan, so its header fields say nothing. Other refusals still
    // report the header as far as it was read.
    if (c.outcome != SourceFileOutcome::Empty) {
        EXPECT_TRUE(result.scanned);
        EXPECT_EQ(result.info.noHeader, c.noHeader);
        EXPECT_EQ(result.info.sourceVersion, c.version);
    } else {
        EXPECT_FALSE(result.scanned);
    }
}

// Carries the default version 10.4, which is why the cases built on it expect "104".
const std::vector<std::string> kHeader = Korvel3Header();
// r112 is 5 here, so this body is accepted after a header that names the family. The line for 700
// comes after r112 and thus after the end of the scan.
const std::vector<std::string> kBody = {ParameterLine(3, 0, "50.00"), ParameterLine(112, 0, "5"),
                                        ParameterLine(700, 0, "1")};

std::vector<std::string> WithLine4(std::string line4) {
    auto header = Korvel3Header();
    header[3] = std::move(line4);
    return header;
}

// The value is padded to 16 columns, so an empty one gives a line whose value field is all blanks,
// unlike a line that ends before the field.
std::string R112(std::string_view value) {
    return Lines(With(kHeader, {ParameterLine(3, 0, "50.00"), ParameterLine(112, 0, value)}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Detection,
    ::testing::Values(
        DetectCase{"EmptyFile", "", SourceFileOutcome::Empty, 58, "", true},
        DetectCase{"OnlyAnEmptyLine", "\r\n", SourceFileOutcome::R112NotFound, 60, "", true},
        DetectCase{"StandardWithHeader", Lines(With(kHeader, kBody)), SourceFileOutcome::Accepted,
                   0, "104", false},
        DetectCase{"FamilyAtColumn15",
                   Lines(With(WithLine4(";Device type: KORVEL 3 Standard"), kBody)),
                   SourceFileOutcome::NotKorvel3, 59, "", false},
        DetectCase{"FamilyInOtherCase",
                   Lines(With(WithLine4(";Device type:  Korvel 3 Standard"), kBody)),
                   SourceFileOutcome::NotKorvel3, 59, "", false},
        DetectCase{"DeviceTypeLineTooShort", Lines(With(WithLine4(";Device type:  KORV"), kBody)),
                   SourceFileOutcome::NotKorvel3, 59, "", false},
        // 98.9 and 99.9 are taken as the standard line without looking for r112.
        DetectCase{"Version989WithoutR112",
                   Lines(With(Korvel3Header("98.9"), {ParameterLine(3, 0, "1")})),
                   SourceFileOutcome::Accepted, 0, "989", false},
        DetectCase{"Version999IgnoresR112Of6",
                   Lines(With(Korvel3Header("99.9"), {ParameterLine(112, 0, "6")})),
                   SourceFileOutcome::Accepted, 0, "999", false},
        DetectCase{"Version989HeaderOnly", Lines(Korvel3Header("98.9")),
                   SourceFileOutcome::Accepted, 0, "989", false},
        DetectCase{"R112LastLineWithoutLineEnd",
                   Lines(With(kHeader, {ParameterLine(3, 0, "1")})) + ParameterLine(112, 0, "5"),
                   SourceFileOutcome::Accepted, 0, "104", false},
        DetectCase{"R112Is5", R112("5"), SourceFileOutcome::Accepted, 0, "104", false},
        DetectCase{"R112Is6", R112("6"), SourceFileOutcome::VectorLine, 64, "104", false},
        DetectCase{"R112Is7", R112("7"), SourceFileOutcome::UnknownType, 61, "104", false},
        DetectCase{"R112IsText", R112("abc"), SourceFileOutcome::UnknownType, 61, "104", false},
        DetectCase{"R112IsBlank", R112(""), SourceFileOutcome::UnknownType, 61, "104", false},
        DetectCase{"R112LineEndsBeforeValue", Lines(With(kHeader, {"0112|000|00|"})),
                   SourceFileOutcome::UnknownType, 61, "104", false},
        DetectCase{"ThreeHeaderLines", Lines({";a", ";b", ";c", ParameterLine(112, 0, "5")}),
                   SourceFileOutcome::Accepted, 0, "", false},
        DetectCase{"ThreeHeaderLinesR112Of6", Lines({";a", ";b", ";c", ParameterLine(112, 0, "6")}),
                   SourceFileOutcome::VectorLine, 64, "", false},
        // "112|": the number does not fill columns 1 to 4.
        DetectCase{"NumberNotFillingItsColumns",
                   Lines(With(kHeader, {"112|000|00|               5"})),
                   SourceFileOutcome::R112NotFound, 60, "104", false},
        DetectCase{"NoHeader", Lines(kBody), SourceFileOutcome::Accepted, 0, "", true},
        // Without a header, a comment line at line 4 is no device type line.
        DetectCase{"NoHeaderCommentAtLine4IsNotChecked",
                   Lines({ParameterLine(1, 0, "1"), ";x", ";y", ";Device type: nothing",
                          ";Device version: 10.4", ParameterLine(112, 0, "5")}),
                   SourceFileOutcome::Accepted, 0, "", true},
        // The scan ends at r112: a comment line after it is no header line 4 to be checked.
        DetectCase{"R112BeforeHeaderLine4",
                   Lines({";a", ";b", ParameterLine(112, 0, "5"), ";Device type: nothing",
                          ";Device version: 99.9"}),
                   SourceFileOutcome::Accepted, 0, "", false},
        DetectCase{"R112AfterCommentsBeyondLine7",
                   Lines(With(kHeader, {";late comment", ParameterLine(5, 0, "1"), ";another",
                                        ParameterLine(112, 0, "  5")})),
                   SourceFileOutcome::Accepted, 0, "104", false},
        // The scan ends at r112: what follows is not looked at.
        DetectCase{"GarbageAfterR112",
                   Lines(With(kHeader, {ParameterLine(112, 0, "5")})) +
                       std::string("\0\xff\xfe garbage", 12),
                   SourceFileOutcome::Accepted, 0, "104", false},
        DetectCase{"OnlyHeaderNoParameters", Lines(kHeader), SourceFileOutcome::R112NotFound, 60,
                   "104", false},
        DetectCase{"LoneCrLineEnds", ";a\r;b\r;c\r" + ParameterLine(112, 0, "5") + "\r",
                   SourceFileOutcome::Accepted, 0, "", false},
        DetectCase{"LfLineEnds", ";a\n;b\n;c\n" + ParameterLine(112, 0, "5") + "\n",
                   SourceFileOutcome::Accepted, 0, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The version becomes part of file names: only three decimal digits are taken from the file.
TEST(OpenSourceFile, VersionOnlyFromThreeDigits) {
    struct Case {
        std::string line5;
        std::string version;
    };
    // ";Device version: " takes 17 columns, so the field is columns 18 to 21. Its third character
    // is dropped and the other three must be digits: "10.4" gives "104", while "../x" gives "..x"
    // and so no version.
    const Case cases[] = {
        {";Device version: 10.4", "104"},
        {";Device version: 01.2", "012"},
        {";Device version: 10.4 extra text", "104"},
        {";Device version: 1a.4", ""},
        {";Device version: ../x", ""},
        {";Device version: ..\\.", ""},
        {";Device version:  10.4", ""},  // shifted by one column: " 10." gives " 1."
        {";Device version: 10.", ""},    // line ends inside the field
        {";Device version:", ""},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        auto header = Korvel3Header();
        header[4] = c.line5;
        const auto path = folder.Write("v.dnl", Lines(With(header, {ParameterLine(112, 0, "5")})));
        RecordingSink sink;
        const auto result = OpenSourceFile(path, sink);
        // A version that cannot be read is no reason to refuse the file: r112 is 5, so it is
        // accepted with an empty version.
        EXPECT_TRUE(result.ok) << c.line5;
        EXPECT_EQ(result.info.sourceVersion, c.version) << c.line5;
    }
}

TEST(OpenSourceFile, KeepsTheSevenHeaderLinesAsUtf8) {
    TempFolder folder;
    auto header = Korvel3Header();
    header[2] = ";Drive: F\xfc\x6c\x6cpumpe \x80";  // ü and the euro sign in Windows-1252
    const auto path = folder.Write("h.dnl", Lines(With(header, kBody)));
    RecordingSink sink;
    const auto result = OpenSourceFile(path, sink);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.info.sourceHeader[0], header[0]);
    // The conversion changes the length: the byte FC becomes the two bytes C3 BC, and 80 becomes
    // the three bytes E2 82 AC. Columns must therefore be counted before it, not in the kept text.
    EXPECT_EQ(result.info.sourceHeader[2], ";Drive: F\xc3\xbcllpumpe \xe2\x82\xac");
    EXPECT_EQ(result.info.sourceHeader[3], header[3]);
    EXPECT_EQ(result.info.sourceHeader[6], header[6]);
}

// A byte order mark before ";Date" would hide the header: it is skipped, so the header and its
// version are found as without it.
TEST(OpenSourceFile, ByteOrderMarkBeforeTheHeaderIsSkipped) {
    TempFolder folder;
    const auto path =
        folder.Write("bom.dnl", "\xEF\xBB\xBF" + Lines(With(Korvel3Header("10.4"), kBody)));
    RecordingSink sink;
    const auto result = OpenSourceFile(path, sink);
    ASSERT_TRUE(result.ok);
    EXPECT_FALSE(result.info.noHeader);
    // The kept line starts with its semicolon; the three bytes of the mark are not part of it.
    EXPECT_EQ(result.info.sourceHeader[0], Korvel3Header("10.4")[0]);
    EXPECT_EQ(result.info.sourceVersion, "104");
    EXPECT_TRUE(sink.entries.empty());
}

TEST(OpenSourceFile, HeaderEntriesOnlyForCommentLinesAmongTheFirstSeven) {
    TempFolder folder;
    const auto path = folder.Write(
        "h.dnl",
        Lines({";one", ";two", ParameterLine(1, 0, "1"), ";four is no device line",
               ParameterLine(2, 0, "2"), ";six", ";seven", ";eight", ParameterLine(112, 0, "5")}));
    RecordingSink sink;
    // Line 4 is a header line here and does not name the family: refused.
    const auto result = OpenSourceFile(path, sink);
    EXPECT_EQ(result.outcome, SourceFileOutcome::NotKorvel3);

    const auto path2 = folder.Write(
        "h2.dnl",
        Lines({";one", ";two", ParameterLine(1, 0, "1"), ParameterLine(2, 0, "2"),
               ParameterLine(3, 0, "3"), ";six", ";seven", ";eight", ParameterLine(112, 0, "5")}));
    const auto accepted = OpenSourceFile(path2, sink);
    ASSERT_TRUE(accepted.ok);
    const HeaderLines expected = {";one", ";two", "", "", "", ";six", ";seven"};
    EXPECT_EQ(accepted.info.sourceHeader, expected);
}

TEST(OpenSourceFile, CannotOpenShowsTheFixedTextWithThePath) {
    TempFolder folder;
    RecordingSink sink;
    const auto missing = folder / "missing.dnl";
    auto result = OpenSourceFile(missing, sink);
    EXPECT_EQ(result.outcome, SourceFileOutcome::CannotOpen);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.scanned);
    ASSERT_EQ(sink.entries.size(), 1u);
    // RecordingSink stores -1 for a text shown through ShowText, so this tells the fixed text from
    // a numbered message.
    EXPECT_EQ(sink.entries[0].number, -1);
    // The path follows the fixed text without a blank, and the system's own words for the error
    // come last.
    EXPECT_EQ(sink.entries[0].value,
              "Can't open file" + missing.string() + ": No such file or directory");

    // The sink is used again; without this the message of the first attempt would be counted with
    // the second.
    sink.entries.clear();
    result = OpenSourceFile(folder.Path(), sink);  // a folder
    EXPECT_EQ(result.outcome, SourceFileOutcome::CannotOpen);
    ASSERT_EQ(sink.entries.size(), 1u);
    EXPECT_EQ(sink.entries[0].value,
              "Can't open file" + folder.Path().string() + ": Is a directory");
}

// Whatever a file holds, the pass ends with success or exactly one message.
TEST(OpenSourceFile, BrokenFilesEndInOneMessage) {
    // The fixed seed gives the same files in every run, so a failing file number can be
    // reproduced.
    std::mt19937 random(12345);
    // Extremes of the line rules: one line of NUL bytes, overlong header lines, 200000 empty
    // lines, and a valid header followed by a long run of digits without a line end. The last
    // entry is a valid file behind a byte order mark.
    std::vector<std::string> contents = {
        std::string(3'000'000, '\0'),
        std::string(2'000'000, ';'),
        std::string(200'000, '\r'),
        ";" + std::string(500'000, 'x'),
        Lines(Korvel3Header()) + std::string(100'000, '7'),
        std::string("\xef\xbb\xbf") + Lines(With(kHeader, kBody)),  // a UTF-8 byte order mark
    };
    for (int i = 0; i < 20; ++i) {
        // Lengths run from 1 to 20000, so none of the random files is empty.
        std::string bytes(1 + random() % 20000, '\0');
        for (char& c : bytes) c = static_cast<char>(random() % 256);
        contents.push_back(std::move(bytes));
    }
    for (int i = 0; i < 20; ++i) {
        // Mostly DNL-like characters, so that the column rules are exercised.
        static constexpr char kAlphabet[] = "0123456789|; \r\n.-abcKORVEL";
        std::string bytes(1 + random() % 5000, ' ');
        // The size less one leaves out the literal's closing NUL.
        for (char& c : bytes) c = kAlphabet[random() % (sizeof kAlphabet - 1)];
        contents.push_back(std::move(bytes));
    }
    TempFolder folder;
    for (std::size_t i = 0; i < contents.size(); ++i) {
        const auto path = folder.Write("broken" + std::to_string(i) + ".dnl", contents[i]);
        RecordingSink sink;
        const auto result = OpenSourceFile(path, sink);
        // This holds for either outcome, so the test need not know which of the random files
        // happen to be accepted.
        EXPECT_EQ(sink.entries.size(), result.ok ? 0u : 1u) << "file " << i;
        // Even from random bytes the version is either empty or three digits, which keeps path
        // characters out of the file names built from it.
        EXPECT_TRUE(result.info.sourceVersion.empty() || IsVersionText(result.info.sourceVersion));
    }
}

}  // namespace
}  // namespace paramorph
