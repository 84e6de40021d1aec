/*
 * Checks how a target record becomes one line of the file and how the seven header lines are
 * built. FormatTargetLine returns the line as UTF-8 text, and AppendTargetLine puts the same line
 * into a TextFileBuilder, whose bytes are Windows-1252 with CR LF. ValueTextTooLong tells when a
 * value exceeds the sixteen characters of its field. The header tests pass in a fixed clock and
 * locale, so the expected dates do not depend on the machine.
 */
#include <gtest/gtest.h>

#include "TargetRecords.h"
#include "files/Clock.h"
#include "files/TargetDnlFile.h"
#include "files/TextFileBuilder.h"
#include "model/Locale.h"
#include "support/FixedLocale.h"

namespace paramorph {
namespace {

using testing::MakeTarget;
using testing::TargetSpec;

// The number is padded to four places, the index to three, and the value is right-aligned in
// sixteen: "50.00" has five characters and gets eleven blanks before it, which makes a line of 28
// characters.
TEST(FormatTargetLine, FixedColumns) {
    struct Case {
        int number, index;
        std::string value;
        std::string line;
    };
    const Case cases[] = {
        {3, 0, "50.00", "0003|000|00|           50.00"},
        {3, 0, "", "0003|000|00|                "},
        {2000, 12, "722:0", "2000|012|00|           722:0"},
        {1, 0, "1234567890123456", "0001|000|00|1234567890123456"},
        {12345, 1000, "1", "12345|1000|00|               1"},  // wider numbers are not cut
        {9999, 999, "1", "9999|999|00|               1"},      // the widest that fit
        {10000, 0, "1", "10000|000|00|               1"},
        {-5, -1, "1", "-005|-01|00|               1"},  // the sign counts in the width
        {-12345, 0, "1", "-12345|000|00|               1"},
        // Longer than the field (a rule's message, a number beyond its limits): the field stays
        // blank, so that no cut value and no shifted column reaches the drive.
        {3, 0, "Setting on KR4 not possible", "0003|000|00|                "},
        {3, 0, "12345678901234567", "0003|000|00|                "},
        {3, 0, "7777777777777777.00", "0003|000|00|                "},
        // Counted in characters, not UTF-8 bytes: "5 µs" is four characters.
        {4, 0, "5 \xc2\xb5s", "0004|000|00|            5 \xc2\xb5s"},
    };
    for (const Case& c : cases) {
        const auto record = MakeTarget(TargetSpec().Number(c.number).Index(c.index).Value(c.value));
        // Makes sure the record holds the text unchanged, so a difference in the next check comes
        // from the formatting.
        ASSERT_EQ(record->SValue(), c.value);
        EXPECT_EQ(FormatTargetLine(*record), c.line) << c.value;
    }
}

TEST(FormatTargetLine, FileBytesAreWindows1252WithCrLf) {
    const auto record = MakeTarget(TargetSpec().Number(4).Index(0).Value("5 \xc2\xb5s"));
    TextFileBuilder file;
    AppendTargetLine(file, *record);
    EXPECT_EQ(file.Bytes(), "0004|000|00|            5 \xb5s\r\n");
}

// Sixteen characters just fill the field and pass, seventeen do not. The last value has eight
// characters, each taking two bytes in UTF-8.
TEST(ValueTextTooLong, OnlyBeyondSixteenCharacters) {
    EXPECT_FALSE(ValueTextTooLong(*MakeTarget(TargetSpec().Value("1234567890123456"))));
    EXPECT_TRUE(ValueTextTooLong(*MakeTarget(TargetSpec().Value("12345678901234567"))));
    EXPECT_FALSE(
        ValueTextTooLong(*MakeTarget(TargetSpec().Value("\xc2\xb5\xc2\xb5\xc2\xb5\xc2\xb5"
                                                        "\xc2\xb5\xc2\xb5\xc2\xb5\xc2\xb5"))));
}

TEST(BuildTargetHeader, SevenLines) {
    const FixedClock clock(2024, 3, 5, 9, 7, 2);
    const FixedLocale locale('.', "dd.MM.yyyy", "HH:mm:ss");
    // The third, sixth and seventh lines are carried over as they are; the other four are written
    // anew, whatever the source says there.
    HeaderLines source = {";Date: old",
                          ";Device identification: 1",
                          ";Drive: Pump 1",
                          ";Device type:  KORVEL 3 Standard",
                          ";Device version: 10.4",
                          ";six",
                          ";seven"};
    const HeaderLines header = BuildTargetHeader(clock, locale, source, 1, "104");
    const HeaderLines expected = {";Date:\t05.03.2024\tTime:\t09:07:02",
                                  ";Device identification: no",
                                  ";Drive: Pump 1",
                                  ";Device type:\tKORVEL 4 Standard",
                                  ";Device version:\t10.4",
                                  ";six",
                                  ";seven"};
    EXPECT_EQ(header, expected);

    const FixedLocale us('.', "M/d/yyyy", "h:mm tt");
    // Same source, other arguments: 2 gives Vector where 1 gave Standard, and the version gets its
    // point before the last digit, so "012" becomes 01.2 with its leading zero kept.
    const HeaderLines vector = BuildTargetHeader(clock, us, source, 2, "012");
    EXPECT_EQ(vector[0], ";Date:\t3/5/2024\tTime:\t9:07 AM");
    EXPECT_EQ(vector[3], ";Device type:\tKORVEL 4 Vector");
    EXPECT_EQ(vector[4], ";Device version:\t01.2");
}

}  // namespace
}  // namespace paramorph
