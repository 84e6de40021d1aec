/*
 * Pins the conversion log down to the byte: columns, line ends, code page, header, the stamp that
 * ties a log to its target file, and the section of values not carried over. Records are built
 * from short specs and written through a TextFileBuilder, which tracks the column and encodes the
 * text; the tests compare its bytes with literals. The stamp tests follow one path: checksum and
 * length of the target's bytes become a header line, that line is parsed back, and the result is
 * compared with the target on disk. A changed column or text therefore breaks literals in several
 * tests.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "FilesTestSupport.h"
#include "LogTexts.h"
#include "TargetRecords.h"
#include "files/ConversionLog.h"
#include "files/TextFileBuilder.h"

namespace paramorph {
namespace {

using testing::EnglishLogTexts;
using testing::GermanLogTexts;
using testing::MakeSource;
using testing::MakeTarget;
using testing::ReadBytes;
using testing::TargetSpec;
using testing::TempFolder;

// The blanks of a tab gap. The count is the wanted column minus the next free one: "NC: P3.0"
// fills 8 columns, so the value part at column 13 needs 13 - 9 = 4.
std::string S(std::size_t blanks) { return std::string(blanks, ' '); }

// Writes one entry into a fresh builder, so columns start at 1, and copies the bytes out because
// the builder ends with this function.
std::string Entry(const CParameterKR4& record, const LogTexts& texts = EnglishLogTexts()) {
    TextFileBuilder log;
    WriteLogEntry(log, record, texts);
    return std::string(log.Bytes());
}

TEST(WriteLogEntry, NotConvertedIsOneLine) {
    const auto record = MakeTarget(TargetSpec()
                                       .Number(3)
                                       .Value("50.00")
                                       .Status(ParTypeNotConverted)
                                       .Unit("s")
                                       .Name("Ramp-up time"));
    // "= 50.00 s " fills columns 13 to 22, so 27 blanks bring the name to column 50. The blank
    // after the name separates it from the index text and stays when that text is empty.
    EXPECT_EQ(Entry(*record), "NC: P3.0" + S(4) + "= 50.00 s " + S(27) + "Ramp-up time \r\n");
}

// Statuses 1 and 2 share a marker. Status 6 has none, but three blanks take its place so that the
// key still starts at column 5. The marker depends on the language; the columns do not.
TEST(WriteLogEntry, MarkersByStatus) {
    struct Case {
        int status;
        std::string english, german;
    };
    const Case cases[] = {{0, "NC:", "NK:"}, {1, "C :", "K :"}, {2, "C :", "K :"},
                          {3, "UI:", "BE:"}, {4, "FS:", "WE:"}, {6, "   ", "   "}};
    for (const Case& c : cases) {
        const auto record =
            MakeTarget(TargetSpec().Number(3).Value("1").Status(c.status).Name("N"));
        const std::string rest = " P3.0" + S(4) + "= 1  " + S(32) + "N \r\n";
        EXPECT_EQ(Entry(*record, EnglishLogTexts()), c.english + rest) << c.status;
        EXPECT_EQ(Entry(*record, GermanLogTexts()), c.german + rest) << c.status;
    }
}

TEST(WriteLogEntry, CopiedNamesTheFirstSourceUnderTheValue) {
    const auto source = MakeSource(3, 0, "12.5", "s", "Ramp-up time");
    const auto other = MakeSource(4, 0, "1", "", "Other");
    auto record = MakeTarget(TargetSpec()
                                 .Number(1120)
                                 .Value("12.50")
                                 .Status(ParTypeCopied)
                                 .Unit("s")
                                 .Name("Accel time"));
    // The lists hold plain pointers, so source and other must stay alive until the entry has been
    // written. The second source is there to show that a copied value names just the first one.
    record->loginfo().ColKR3Objects()->push_back(source.get());
    record->loginfo().ColKR3Objects()->push_back(other.get());
    const std::string block = Entry(*record);
    EXPECT_EQ(block, "C : P1120.0 = 12.50 s " + S(27) + "Accel time \r\n" + S(12) + "= KR3: P3.0" +
                         S(3) + "= 12.5 s " + S(9) + "Ramp-up time\r\n");
    // The "= " of the second line sits under the "= " of the first.
    const auto secondLine = block.substr(block.find("\r\n") + 2);
    EXPECT_EQ(block.find("= "), secondLine.find("= "));
}

// With no source in the list there is nothing to put under the value, so the second line is
// dropped instead of being written half empty.
TEST(WriteLogEntry, CopiedWithoutSourceGivesOnlyTheFirstLine) {
    const auto record =
        MakeTarget(TargetSpec().Number(3).Value("1").Status(ParTypeCopied).Name("N"));
    EXPECT_EQ(Entry(*record), "C : P3.0" + S(4) + "= 1  " + S(32) + "N \r\n");
}

TEST(WriteLogEntry, ConvertedListsSourcesThenLinkedTargets) {
    const auto ramp = MakeSource(3, 0, "12.5", "s", "Ramp-up time");
    const auto mode = MakeSource(700, 1, "25", "", "Mode");
    const auto accel =
        MakeTarget(TargetSpec().Number(1120).Value("12.50").Unit("s").Name("Accel time"));
    auto record = MakeTarget(TargetSpec()
                                 .Number(2000)
                                 .Index(1)
                                 .Value("1")
                                 .Status(ParTypeConverted)
                                 .Name("Switch")
                                 .IndexText("Set 2")
                                 .EnumText("On"));
    record->loginfo().ColKR3Objects()->push_back(ramp.get());
    record->loginfo().ColKR3Objects()->push_back(mode.get());
    record->loginfo().ColKR4Objects()->push_back(accel.get());
    // A converted value lists every source and then every linked target, each block in list order
    // and starting at column 15. "KR4: P1120.0" ends exactly at column 26, so "= " follows at 27
    // without a blank. The index text closes the first line, which then has no trailing blank.
    EXPECT_EQ(Entry(*record), "C : P2000.1 = 1  On" + S(30) + "Switch Set 2\r\n" + S(14) +
                                  "KR3: P3.0" + S(3) + "= 12.5 s " + S(9) + "Ramp-up time\r\n" +
                                  S(14) + "KR3: P700.1" + S(1) + "= 25  " + S(12) + "Mode\r\n" +
                                  S(14) + "KR4: P1120.0" + "= 12.50 s " + S(8) + "Accel time\r\n");
}

// The marker and key fill 13 columns, so column 13 is already taken. The value part moves to a new
// line and keeps its column instead of shifting to the right.
TEST(WriteLogEntry, LongKeyPushesTheValuePartToColumn13OfANewLine) {
    const auto record = MakeTarget(
        TargetSpec().Number(1234).Index(123).Value("7").Status(ParTypeUserInput).Name("Long key"));
    EXPECT_EQ(Entry(*record), "UI: P1234.123\r\n" + S(12) + "= 7  " + S(32) + "Long key \r\n");
}

// The value part takes 20 + 28 = 48 columns from column 13 and ends at 60, past the name column.
TEST(WriteLogEntry, LongValuePartMovesTheNameToColumn50OfANewLine) {
    const std::string enumText = "Bit 0 and bit 2 are set here";
    const auto record = MakeTarget(TargetSpec()
                                       .Number(5)
                                       .Value("0000000000000101")
                                       .Status(ParTypeDefault)
                                       .Name("Flags")
                                       .EnumText(enumText));
    EXPECT_EQ(Entry(*record), "FS: P5.0" + S(4) + "= 0000000000000101  " + enumText + "\r\n" +
                                  S(49) + "Flags \r\n");
}

// The limit case: "= 1  " and 32 letters fill columns 13 to 49, so the name starts at 50 with no
// blank in between. One more letter would push it to a new line.
TEST(WriteLogEntry, ValuePartEndingAtColumn49KeepsTheNameOnItsLine) {
    const std::string enumText(32, 'e');
    const auto record =
        MakeTarget(TargetSpec().Number(3).Value("1").Name("Name").EnumText(enumText));
    EXPECT_EQ(Entry(*record), "NC: P3.0" + S(4) + "= 1  " + enumText + "Name \r\n");
}

TEST(WriteLogEntry, NoteAndLongValueNoteAtColumn15) {
    const auto noted = MakeTarget(TargetSpec().Number(3).Value("1").Name("N").Note("Check ramp"));
    EXPECT_EQ(Entry(*noted),
              "NC: P3.0" + S(4) + "= 1  " + S(32) + "N \r\n" + S(14) + "Check ramp\r\n");

    // The 27-character message stays whole on the first line, and a fixed note follows at column
    // 15. That note is a constant of LogTexts, not one of the texts passed in.
    const std::string message = "Setting on KR4 not possible";
    const auto tooLong =
        MakeTarget(TargetSpec().Number(3).Value(message).Status(ParTypeConverted).Name("N"));
    LogTexts texts = EnglishLogTexts();
    EXPECT_EQ(Entry(*tooLong, texts), "C : P3.0" + S(4) + "= " + message + "  " + S(6) + "N \r\n" +
                                          S(14) + std::string(LogTexts::kLongValueNote) + "\r\n");
}

TEST(WriteLogEntry, TextsAreWrittenAsWindows1252) {
    const auto record =
        MakeTarget(TargetSpec().Number(3).Value("1").Unit("\xc2\xb5s").Name("Zeit f\xc3\xbcr"));
    // "µs" is two characters: the name still starts at column 50.
    EXPECT_EQ(Entry(*record), "NC: P3.0" + S(4) + "= 1 \xb5s " + S(30) + "Zeit f\xfcr \r\n");
}

// ColKR3Objects() hands back a list even on a new record, whereas the Peek methods return null
// until one exists. The status is ParTypeConverted because that entry looks at both lists, so
// writing it must go through the Peek side.
TEST(WriteLogEntry, WritingDoesNotCreateListObjects) {
    const auto record = MakeTarget(TargetSpec().Number(3).Value("1").Status(ParTypeConverted));
    Entry(*record);
    EXPECT_EQ(record->loginfo().PeekColKR3Objects(), nullptr);
    EXPECT_EQ(record->loginfo().PeekColKR4Objects(), nullptr);
}

// The common header data; each test changes the fields it is about. The source header has seven
// lines, two of them empty, to show that blank lines are copied too.
LogHeaderInfo SampleHeaderInfo() {
    LogHeaderInfo info;
    info.driveLine = 1;
    info.dateText = "05.03.2024";
    info.timeText = "09:07:02";
    info.sourceFile = "/data/pump.dnl";
    info.noHeader = false;
    info.sourceHeader = {";Date: x",
                         ";Device identification: no",
                         "",
                         ";Device type:  KORVEL 3 Standard",
                         ";Device version: 10.4",
                         "",
                         ";seven"};
    info.targetFile = "/data/pump4.dnl";
    return info;
}

// The source header lines are copied unchanged, and a blank line then sets them off from the
// target. No stamp is set, so no stamp line appears.
TEST(WriteLogHeader, WithSourceHeader) {
    TextFileBuilder log;
    WriteLogHeader(log, SampleHeaderInfo(), EnglishLogTexts());
    EXPECT_EQ(log.Bytes(),
              "Paramorph: Convert KORVEL 3 Standard to KORVEL 4 Standard\r\n"
              "Conversion Date: 05.03.2024 09:07:02\r\n"
              "\r\n"
              "Source = /data/pump.dnl\r\n"
              "Source File Header:\r\n"
              ";Date: x\r\n"
              ";Device identification: no\r\n"
              "\r\n"
              ";Device type:  KORVEL 3 Standard\r\n"
              ";Device version: 10.4\r\n"
              "\r\n"
              ";seven\r\n"
              "\r\n"
              "Target = /data/pump4.dnl\r\n"
              "\r\n");
}

TEST(WriteLogHeader, WithoutSourceHeaderInGermanForTheVectorLine) {
    LogHeaderInfo info = SampleHeaderInfo();
    info.noHeader = true;
    info.driveLine = 2;
    TextFileBuilder log;
    WriteLogHeader(log, info, GermanLogTexts());
    EXPECT_EQ(log.Bytes(),
              "Paramorph: Konvertieren KORVEL 3 Vector nach KORVEL 4 Vector\r\n"
              "Datum der Konvertierung: 05.03.2024 09:07:02\r\n"
              "\r\n"
              "Quelle = /data/pump.dnl\r\n"
              "Ziel = /data/pump4.dnl\r\n"
              "\r\n");
}

TEST(LogFileName, BesideTheTargetFile) {
    struct Case {
        const char* target;
        const char* log;
    };
    // The extension is what follows the last dot of the file name; dots in folder names do not
    // count. Otherwise "/d/Drives.old/motor" would be cut at "Drives" and the log would land in
    // another folder.
    const Case cases[] = {
        {"/d/motor.dnl", "/d/motor.log"},
        {"/d/motor", "/d/motor.log"},
        {"/d/a.b.dnl", "/d/a.b.log"},
        {"/d/Drives.old/motor.dnl", "/d/Drives.old/motor.log"},
        {"/d/Drives.old/motor", "/d/Drives.old/motor.log"},
        {"/d/motor.", "/d/motor.log"},
        {"motor.dnl", "motor.log"},
        // A target named like its own log would be replaced by the log.
        {"/d/x.log", "/d/x.log.log"},
        {"/d/X.LOG", "/d/X.LOG.log"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LogFileName(c.target), std::filesystem::path(c.log)) << c.target;
    }
}

// After "abcd" the next column is 5, so TabTo(8) adds three blanks. After "e" it is 9, so TabTo(4)
// ends the line and pads with three. The CR and LF inside "f\r\ng" each become one blank, which
// keeps a text with line ends on its own line.
TEST(TextFileBuilder, TabRule) {
    TextFileBuilder line;
    line.TabTo(1);  // at the start of a line: nothing
    line.Append("ab");
    line.TabTo(3);  // exactly at column 3: nothing
    line.Append("cd");
    line.TabTo(8);  // pad
    line.Append("e");
    line.TabTo(4);          // past column 4: new line
    line.Append("f\r\ng");  // line ends inside an item do not start lines
    line.EndLine();
    EXPECT_EQ(line.Bytes(), "abcd   e\r\n   f  g\r\n");
}

}  // namespace
}  // namespace paramorph

namespace paramorph {
namespace {

TEST(TextFileBuilder, EncodesUtf8AsWindows1252) {
    struct Case {
        std::string utf8;
        std::string bytes;
    };
    // Some literals are split because a hex escape swallows following hex digits, and "b" is one.
    // U+0080 becomes "?" because byte 0x80 is the euro sign in Windows-1252. A character missing
    // from the code page gives one "?", while invalid bytes give one each. The last case needs its
    // explicit length, or the string would end at the zero byte.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xc2\xb5s", "\xb5s"},                // µ
        {"\xc3\xa4\xe2\x82\xac", "\xe4\x80"},  // ä and € next to each other
        {"a\xe2\x80\x9e"
         "b",
         "a\x84"
         "b"},                  // „
        {"\xc2\x81", "\x81"},   // unassigned byte kept as its C1 control
        {"\xc2\x80", "?"},      // a C1 control the code page has not
        {"\xe4\xb8\xad", "?"},  // no such character in the code page
        {"x\xc3", "x?"},        // cut sequence
        {"\xff\xfe", "??"},     // no UTF-8 at all
        {std::string("n\0l", 3), std::string("n\0l", 3)},
    };
    for (const Case& c : cases) {
        TextFileBuilder builder;
        builder.Append(c.utf8);
        EXPECT_EQ(builder.Bytes(), c.bytes) << c.utf8;
        // CodePageLength has to agree with the bytes written, replacements included; columns
        // computed from it would drift otherwise.
        EXPECT_EQ(CodePageLength(c.utf8), c.bytes.size()) << c.utf8;
    }
}

TEST(WriteLogHeader, TheTargetsStampIsTheThirdLine) {
    LogHeaderInfo info = SampleHeaderInfo();
    info.noHeader = true;
    // The checksum is written as eight upper-case hex digits, so the leading zero of 0A1B2C3D must
    // not be lost. The line sits between the date and the blank line.
    info.targetStamp = TargetStamp{0x0A1B2C3Du, 4711};
    TextFileBuilder log;
    WriteLogHeader(log, info, EnglishLogTexts());
    EXPECT_EQ(log.Bytes(),
              "Paramorph: Convert KORVEL 3 Standard to KORVEL 4 Standard\r\n"
              "Conversion Date: 05.03.2024 09:07:02\r\n"
              "Target file check: CRC-32 0A1B2C3D over 4711 bytes\r\n"
              "\r\n"
              "Source = /data/pump.dnl\r\n"
              "Target = /data/pump4.dnl\r\n"
              "\r\n");
}

TEST(TargetStamp, IsTheCrc32AndLengthOfTheBytesHoweverTheyArrive) {
    EXPECT_EQ(StampOf(""), (TargetStamp{0u, 0}));
    EXPECT_EQ(StampOf("123456789"), (TargetStamp{0xCBF43926u, 9}));  // the CRC-32 check value
    // Eight bytes at a time and the rest one by one: the well-known CRC of a longer text.
    EXPECT_EQ(StampOf("The quick brown fox jumps over the lazy dog"),
              (TargetStamp{0x414FA339u, 43}));
    // The last two bytes are above 0x7F and negative where char is signed, which would upset a
    // checksum that indexes a table with plain char.
    const std::string text = "0003|000|00|           50.00\r\n\xE4\xFF";
    // The piece sizes lie below, at and above the eight-byte step, so full steps and single bytes
    // mix differently in each round. With 9, the 32 bytes arrive as three pieces of 9 and a rest
    // of 5.
    for (const std::size_t piece : {1, 3, 7, 8, 9}) {
        TargetStampMaker pieces;
        for (std::size_t at = 0; at < text.size(); at += piece) pieces.Add(text.substr(at, piece));
        EXPECT_EQ(pieces.Stamp(), StampOf(text)) << piece;
    }
    EXPECT_NE(StampOf(text), StampOf(text.substr(1)));
}

// The stamp line of every interface language reads back: the checksum after "CRC-32 ", the
// length as the next number. A text without its placeholders gives the English line.
TEST(TargetStamp, LineOfEveryLanguageReadsBack) {
    const TargetStamp stamp{0xFEDCBA98u, 1234567};
    // The last two have both placeholders but would misread if simply filled in: one puts the
    // length before the checksum, and in the other the 3 of "(3 files)" is the next number after
    // it. The line written for them must still give back the same stamp.
    std::vector<std::string> templates = {"No text", "CRC-32 |1", "|2 bytes, CRC-32 |1",
                                          "CRC-32 |1 (3 files) |2"};
    for (const char* language : {"deu", "eng", "esp", "fra", "ita"}) {
        // If the table cannot be opened, the loop below ends at once, found stays empty and the
        // ASSERT names the language.
        std::ifstream table(std::string(PARAMORPH_STRINGS_DIR) + "/" + language + ".txt");
        std::string found;
        for (std::string line; std::getline(table, line);) {
            // A table line is a number, a tab and the text. rfind with position 0 tests the start
            // of the line, and 5 skips the four digits and the tab.
            if (line.rfind("1285\t", 0) == 0) found = line.substr(5);
        }
        ASSERT_FALSE(found.empty()) << language;
        EXPECT_NE(found.find("CRC-32 |1"), std::string::npos) << language;
        templates.push_back(found);
    }
    for (const std::string& text : templates) {
        SCOPED_TRACE(text);
        LogTexts texts = EnglishLogTexts();
        texts.targetStamp = text;
        TextFileBuilder log;  // written as the log writes it, in the code page
        log.AppendLine(TargetStampLine(stamp, texts.targetStamp));
        std::string line(log.Bytes());
        // Drops the CR and LF that AppendLine added, since the parser is given a bare line. What
        // remains is in the code page, so letters outside ASCII are single bytes there and must
        // not disturb the parsing.
        line.resize(line.size() - 2);
        EXPECT_EQ(ParseTargetStampLine(line), stamp) << line;
    }
    EXPECT_EQ(TargetStampLine(stamp, "No text"),
              "Target file check: CRC-32 FEDCBA98 over 1234567 bytes");
}

TEST(TargetStamp, LinesWithoutAStampReadAsNone) {
    // Near misses: the checksum must have exactly eight hex digits, so seven, nine or a "G" are
    // refused. A length must follow, and one too large for 64 bits gives no stamp instead of a
    // wrapped number.
    for (const char* line :
         {"", "Source = /data/pump.dnl", "CRC-32 ", "CRC-32 0A1B2C3 over 5",
          "CRC-32 0A1B2C3G over 5", "CRC-32 0A1B2C3D0 over 5", "CRC-32 0A1B2C3D over no bytes",
          "CRC-32 0A1B2C3D over 99999999999999999999999 bytes"}) {
        EXPECT_EQ(ParseTargetStampLine(line), std::nullopt) << line;
    }
    // Lower-case digits, text in front and a comma after the checksum are accepted.
    EXPECT_EQ(ParseTargetStampLine("x CRC-32 0a1b2c3d, 12"), (TargetStamp{0x0A1B2C3Du, 12}));
}

// Whether the log beside a target was written with it. Only a stamped log of other bytes is a
// mismatch: no log, or a log of another program, says nothing about the target.
TEST(MatchLogToTarget, ComparesTheLogsStampWithTheTargetsBytes) {
    const std::string target = "0003|000|00|           50.00\r\n";
    // Puts the stamp on the third line, where WriteLogHeader writes it. The wording is not that of
    // a shipped language, so the match cannot depend on the text around the numbers.
    const auto logFor = [](std::string_view bytes) {
        return "Title\r\nDate\r\n" + TargetStampLine(StampOf(bytes), "CRC-32 |1 over |2") +
               "\r\n\r\nSource = x\r\n";
    };
    // "Same length, other bytes" differs in one digit, so the checksum alone has to catch it. The
    // log of an empty target carries a valid stamp with length 0 and must count as a mismatch, not
    // as unstamped.
    struct Case {
        const char* name;
        std::string target;
        std::optional<std::string> log;  // nullopt: no log file
        LogMatch match;
    } cases[] = {
        {"no log", target, std::nullopt, LogMatch::NoLog},
        {"log of another program", target, "started\r\nstopped\r\nall well\r\n",
         LogMatch::NotStamped},
        {"empty log", target, "", LogMatch::NotStamped},
        {"log of two lines", target, "Title\r\nDate\r\n", LogMatch::NotStamped},
        {"its own log", target, logFor(target), LogMatch::Matches},
        {"target changed afterwards", target + "1120|000|00|           12.50\r\n", logFor(target),
         LogMatch::Mismatch},
        {"same length, other bytes", "0003|000|00|           50.01\r\n", logFor(target),
         LogMatch::Mismatch},
        {"log of an empty target", target, logFor(""), LogMatch::Mismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        folder.Write("out.dnl", c.target);
        // An empty string still creates a file, which keeps "empty log" apart from "no log".
        if (c.log) folder.Write("out.log", *c.log);
        const LogMatchResult result = MatchLogToTarget(folder / "out.dnl");
        EXPECT_EQ(result.match, c.match);
        // The log path is filled in even when no such file exists, so a caller can name the file
        // it looked for.
        EXPECT_EQ(result.logFile, folder / "out.log");
        EXPECT_EQ(CheckLogOfTarget(folder / "out.dnl").match, c.match);
    }
    // A folder named like the log is no log.
    TempFolder folder;
    folder.Write("out.dnl", target);
    std::filesystem::create_directory(folder / "out.log");
    EXPECT_EQ(MatchLogToTarget(folder / "out.dnl").match, LogMatch::NoLog);
}

// The values not carried over take the form of a block's source lines ("KR3: P" at column 15,
// "= " at 27, name at 45): no line of the section reads as a target parameter's first line
// ("P" and the key at column 5, "= " at 13).
TEST(WriteNotCarriedOver, LinesHaveTheFormOfSourceLines) {
    NotCarriedOverSection section;
    section.heading = "Not carried over";
    section.defaultLabel = "Default";
    section.noneText = "(none)";
    // The first line fits its columns. In the second, "KR3: P1234.123" ends at column 28, past 27,
    // and the value part from 27 ends at 46, past 45, so both the value and the name move to new
    // lines.
    section.lines = {{"3.0", "5.0", "10.0", "Ramp-down time"},
                     {"1234.123", "12345678901234567", "0", "Long one"}};
    TextFileBuilder log;
    WriteNotCarriedOver(log, section);
    EXPECT_EQ(log.Bytes(),
              "\r\n"
              "Not carried over\r\n" +
                  S(14) + "KR3: P3.0   = 5.0 " + S(12) + "Ramp-down time (Default: 10.0)\r\n" +
                  S(14) + "KR3: P1234.123\r\n" + S(26) + "= 12345678901234567 \r\n" + S(44) +
                  "Long one (Default: 0)\r\n");
    const std::string bytes(log.Bytes());
    // Walks the output line by line. Each line ends with CR and LF, so find() always succeeds and
    // end + 2 is the start of the next line. The size test keeps line[4] in range for the blank
    // and short lines.
    for (std::size_t start = 0; start < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", start);
        const std::string line = bytes.substr(start, end - start);
        EXPECT_FALSE(line.size() > 4 && line.substr(0, 4) == S(4) && line[4] == 'P') << line;
        start = end + 2;
    }

    // Without lines the heading stays and "(none)" is written at column 5, the key column, but it
    // does not begin with "P" and so cannot pass for a target line.
    section.lines.clear();
    TextFileBuilder none;
    WriteNotCarriedOver(none, section);
    EXPECT_EQ(none.Bytes(), "\r\nNot carried over\r\n    (none)\r\n");
    // With the heading empty as well, nothing is written, not even the leading blank line.
    section.heading.clear();
    TextFileBuilder nothing;
    WriteNotCarriedOver(nothing, section);
    EXPECT_EQ(nothing.Bytes(), "");
}

}  // namespace
}  // namespace paramorph
