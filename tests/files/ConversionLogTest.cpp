#include <gtest/gtest.h>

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
using testing::TargetSpec;

std::string S(std::size_t blanks) { return std::string(blanks, ' '); }

std::string Entry(const CParameterKR4& record, const LogTexts& texts = EnglishLogTexts()) {
    TextFileBuilder log;
    WriteLogEntry(log, record, texts);
    return log.Bytes();
}

TEST(WriteLogEntry, NotConvertedIsOneLine) {
    const auto record = MakeTarget(TargetSpec()
                                       .Number(3)
                                       .Value("50.00")
                                       .Status(ParTypeNotConverted)
                                       .Unit("s")
                                       .Name("Ramp-up time"));
    EXPECT_EQ(Entry(*record), "NC: P3.0" + S(4) + "= 50.00 s " + S(27) + "Ramp-up time \r\n");
}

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
    record->loginfo().ColKR3Objects()->push_back(source.get());
    record->loginfo().ColKR3Objects()->push_back(other.get());
    const std::string block = Entry(*record);
    EXPECT_EQ(block, "C : P1120.0 = 12.50 s " + S(27) + "Accel time \r\n" + S(12) + "= KR3: P3.0" +
                         S(3) + "= 12.5 s " + S(9) + "Ramp-up time\r\n");
    // The "= " of the second line sits under the "= " of the first.
    const auto secondLine = block.substr(block.find("\r\n") + 2);
    EXPECT_EQ(block.find("= "), secondLine.find("= "));
}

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
    EXPECT_EQ(Entry(*record), "C : P2000.1 = 1  On" + S(30) + "Switch Set 2\r\n" + S(14) +
                                  "KR3: P3.0" + S(3) + "= 12.5 s " + S(9) + "Ramp-up time\r\n" +
                                  S(14) + "KR3: P700.1" + S(1) + "= 25  " + S(12) + "Mode\r\n" +
                                  S(14) + "KR4: P1120.0" + "= 12.50 s " + S(8) + "Accel time\r\n");
}

TEST(WriteLogEntry, LongKeyPushesTheValuePartToColumn13OfANewLine) {
    const auto record = MakeTarget(
        TargetSpec().Number(1234).Index(123).Value("7").Status(ParTypeUserInput).Name("Long key"));
    EXPECT_EQ(Entry(*record), "UI: P1234.123\r\n" + S(12) + "= 7  " + S(32) + "Long key \r\n");
}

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

TEST(WriteLogEntry, WritingDoesNotCreateListObjects) {
    const auto record = MakeTarget(TargetSpec().Number(3).Value("1").Status(ParTypeConverted));
    Entry(*record);
    EXPECT_EQ(record->loginfo().PeekColKR3Objects(), nullptr);
    EXPECT_EQ(record->loginfo().PeekColKR4Objects(), nullptr);
}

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
        EXPECT_EQ(CodePageLength(c.utf8), c.bytes.size()) << c.utf8;
    }
}

}  // namespace
}  // namespace paramorph
