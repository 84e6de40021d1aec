// Comparing two parameter files: reading them for the comparison, values by meaning, the
// result table and the messages.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "AppTestSupport.h"
#include "app/AppContext.h"
#include "app/DnlCompare.h"
#include "app/MessageTable.h"
#include "app/Registry.h"
#include "model/ValueFormat.h"
#include "support/ScriptedHost.h"

namespace paramorph {
namespace {

using apptest::TempFolder;

// A parameter line in the fixed columns.
std::string Line(int number, int index, std::string_view value) {
    // The head is 12 characters long, so the value begins in column 13: Line(2, 0, "5.0") gives
    // "0002|000|00|", 13 blanks and "5.0". The buffer also has room for a number of more than four
    // digits.
    char head[16];
    std::snprintf(head, sizeof head, "%04d|%03d|00|", number, index);
    std::string line = head;
    // The value is set to the right of its 16 columns. The min keeps the unsigned subtraction from
    // wrapping round for a longer value, which simply gets no blanks and runs past the field.
    line.append(16 - std::min<std::size_t>(16, value.size()), ' ');
    line += value;
    return line + "\r\n";
}

// AppContext needs a registry, but these tests take nothing from it. Returning false says that the
// value was not found, and the output argument is left as it was.
class NoRegistryForRead : public Registry {
public:
    bool QueryRegistryValue(std::string_view, std::string_view, RegistryValue&) const override {
        return false;
    }
};

const std::string kHeader3 =
    ";Date:\t14.03.2005\tTime:\t09:41:27\r\n;Device identification: no\r\n;Plant: A\r\n"
    ";Device type: \tKORVEL 3 Standard\r\n;Device version:\t03.1\r\n;Options: none\r\n"
    ";Written by hand\r\n";
const std::string kHeader4 =
    ";Date:\t21.06.2024\tTime:\t10:15:00\r\n;Device identification: no\r\n;Plant: A\r\n"
    ";Device type:\tKORVEL 4 Standard\r\n;Device version:\t01.2\r\n;Options: none\r\n"
    ";Written by hand\r\n";

TEST(DnlCompareValues, EqualByMeaningWhereTheFormatIsNumeric) {
    struct Case {
        // The format decides whether the two texts are compared as numbers, as bits or as text. If
        // either side cannot be read in a numeric or bit format, the comparison falls back to the
        // text, which is why "abc" equals "abc" even under a decimal format.
        int format;
        const char* a;
        const char* b;
        // Sign and trailing zeros do not count, so "+3" equals "3.000". But nothing is rounded to
        // the decimals of the format: "5.01" and "5.0" differ under FormatDecimal1. For bits the
        // shorter text is filled with zeros on the left, so "101" equals "0000000000000101".
        bool equal;
    } cases[] = {
        {FormatDecimal1 + 1, "5.0", "5.00", true},  // decimals do not matter for numbers
        {FormatDecimal1, "-20.00", "-20", true},
        {FormatDecimal0, "+3", "3.000", true},
        {FormatInteger, "0005", "5", true},
        {FormatInteger, "5", "6", false},
        {FormatDecimal1, "5.01", "5.0", false},
        {FormatDecimal1, "abc", "abc", true},  // not a number: as text
        {FormatDecimal1, "5.0", "5.0x", false},
        {FormatDecimal1, "1e3", "1000", false},  // no exponent in a DNL value
        {FormatText, "5.0", "5.00", false},      // text compares as text
        {FormatNone, "5.0", "5.00", false},      // no description: as text
        {FormatBits, "0000000000000101", "101", true},
        {FormatBits, "0000000000000101", "0000000000000111", false},
        {FormatBits, "0000000000000101", "00000000000001x1", false},
        {FormatText, "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b + " format " + std::to_string(c.format));
        EXPECT_EQ(ValuesEqual(c.format, c.a, c.b), c.equal);
        // The result must not depend on which file is named first, so each case is also run with
        // its sides exchanged.
        EXPECT_EQ(ValuesEqual(c.format, c.b, c.a), c.equal);
    }
}

TEST(DnlCompareValues, DifferingBitsAreNamedFromBitZero) {
    // Bits are counted from the right. The first text has bits 0 to 3 set and the second has 0, 2
    // and 5, so 1, 3 and 5 are set on one side only.
    EXPECT_EQ(DifferingBits("0000000000001111", "0000000000100101"), (std::vector<int>{1, 3, 5}));
    // The short side counts as zeros in front, which leaves just the leftmost of the 16 digits,
    // bit 15.
    EXPECT_EQ(DifferingBits("1000000000000000", "0"), (std::vector<int>{15}));
    EXPECT_TRUE(DifferingBits("0101", "0101").empty());
    // A text that is not made of bits gives an empty list, just like two equal values. An empty
    // list alone therefore does not mean that the values are the same.
    EXPECT_TRUE(DifferingBits("0101", "abc").empty());
}

TEST(DnlCompareRead, FilesAreCheckedAndTheirGenerationDetected) {
    struct Case {
        const char* what;
        std::string bytes;
        DnlReadError error;
        // Counted from 1 and pointing at the line that caused the refusal; for a repeated key this
        // is the second occurrence. It is 0 on success and where the file as a whole is the
        // reason, as with an empty one.
        std::size_t line;
        int generation;
        int driveLine;
        const char* version;
    } cases[] = {
        {"empty", "", DnlReadError::Empty, 0, 0, 0, ""},
        {"text file", "Hello world\r\n", DnlReadError::NotParameterLine, 1, 0, 0, ""},
        {"comments only", ";one\r\n;two\r\n", DnlReadError::NoParameters, 0, 0, 0, ""},
        {"blank lines only", "\r\n   \r\n", DnlReadError::NoParameters, 0, 0, 0, ""},
        {"generation 3 header", kHeader3 + Line(2, 0, "5.0"), DnlReadError::None, 0, 3, 1, "031"},
        {"generation 4 header", kHeader4 + Line(700, 0, "2"), DnlReadError::None, 0, 4, 1, "012"},
        {"other device", ";a\r\n;b\r\n;c\r\n;Device type: \tOTHER 3\r\n" + Line(2, 0, "1"),
         DnlReadError::NotKorvel, 4, 0, 0, ""},
        {"no header, r112 = 5", Line(2, 0, "5.0") + Line(112, 0, "5"), DnlReadError::None, 0, 3, 1,
         ""},
        {"no header, r112 = 6", Line(112, 0, "6"), DnlReadError::None, 0, 3, 2, ""},
        {"no header, no r112", Line(700, 0, "2") + Line(1000, 0, "3"), DnlReadError::None, 0, 0, 0,
         ""},
        {"blank line between", Line(2, 0, "5.0") + "\r\n" + Line(3, 0, "5.0"), DnlReadError::None,
         0, 0, 0, ""},
        {"key twice", Line(2, 0, "5.0") + Line(3, 0, "1") + Line(2, 0, "6.0"),
         DnlReadError::DuplicateKey, 3, 0, 0, ""},
        {"index not a number", Line(2, 0, "5.0") + "0003|0x0|00|             5.0\r\n",
         DnlReadError::NotParameterLine, 2, 0, 0, ""},
        {"line too short for a value", "0003|000|00\r\n", DnlReadError::NotParameterLine, 1, 0, 0,
         ""},
        {"binary", std::string("\x00\x01\x02\xff", 4), DnlReadError::NotParameterLine, 1, 0, 0, ""},
        // Columns are the file's own (Windows-1252), as the conversion counts them.
        {"a letter beyond ASCII before the family name",
         ";a\r\n;b\r\n;c\r\n;Ger\xE4tetyp:    KORVEL 3 Standard\r\n" + Line(2, 0, "5.0"),
         DnlReadError::None, 0, 3, 1, ""},
        {"header version 10.4",
         ";a\r\n;b\r\n;c\r\n;Device type: \tKORVEL 3 Standard\r\n;Device version:\t10.4\r\n" +
             Line(2, 0, "5.0"),
         DnlReadError::None, 0, 3, 1, "104"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto path = folder.Write("file.dnl", c.bytes);
        const DnlReadResult result = ReadDnlForCompare(path);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.line, c.line);
        // A refused file is checked for its error and line only; what its content holds is not
        // part of the promise.
        if (c.error != DnlReadError::None) continue;
        EXPECT_EQ(result.content.generation, c.generation);
        EXPECT_EQ(result.content.driveLine, c.driveLine);
        EXPECT_EQ(result.content.version, c.version);
    }
    // A missing file and a folder given as a file both end as CannotOpen, so the caller needs no
    // check of its own before reading.
    EXPECT_EQ(ReadDnlForCompare(folder / "missing.dnl").error, DnlReadError::CannotOpen);
    EXPECT_EQ(ReadDnlForCompare(folder.path()).error, DnlReadError::CannotOpen);
}

TEST(DnlCompareRead, ValueIsColumns13To28AndTextAfterThemRefusesTheFile) {
    // What the conversion reads: columns 13 to 28. Text after them cannot be part of the value
    // nor be left out quietly: "13950" would read as 1395.
    struct Case {
        const char* what;
        // In "13950" the value begins after 12 blanks, so its last digit falls in column 29 and
        // the file is refused. Blanks after the field are harmless. The last case has its x some
        // 5000 characters further on, so stray text must be noticed even where the reader no
        // longer keeps the line.
        std::string line;
        DnlReadError error;
        const char* value;
    } cases[] = {
        {"value in its field", "0082|000|00|            1395", DnlReadError::None, "1395"},
        {"field full", "0927|000|00|0000000000001111", DnlReadError::None, "0000000000001111"},
        {"blanks after the field", "0082|000|00|            1395     ", DnlReadError::None, "1395"},
        {"line ends inside the field", "0082|000|00|  1395", DnlReadError::None, "1395"},
        {"blank field", "0082|000|00|                ", DnlReadError::None, ""},
        {"value wider than its field", "0082|000|00|            13950", DnlReadError::ValueTooWide,
         ""},
        {"text after the field", "0082|000|00|               1   x", DnlReadError::ValueTooWide,
         ""},
        {"rule message", "0082|000|00|Illegal Setting of KR3-Parameter P9",
         DnlReadError::ValueTooWide, ""},
        {"line longer than the reader keeps",
         "0082|000|00|               1" + std::string(5000, ' ') + "x", DnlReadError::ValueTooWide,
         ""},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DnlReadResult result = ReadDnlForCompare(
            folder.Write("v.dnl", kHeader4 + Line(2, 0, "5.0") + c.line + "\r\n"));
        ASSERT_EQ(result.error, c.error);
        if (c.error != DnlReadError::None) {
            EXPECT_EQ(result.line, 9u);
            // The key is written without leading zeros and with a dot: 0082 and 000 become "82.0".
            EXPECT_EQ(result.key, "82.0");
            continue;
        }
        // The second character tells the two parameters of the table apart: "0927" has a 9 there,
        // "0082" does not.
        EXPECT_EQ(result.content.values.Find(c.line[1] == '9' ? 927 : 82, 0), c.value);
    }

    ScriptedHost host;
    NoRegistryForRead registry;
    AppContext context(host, registry);
    context.SetMessageLanguage(LanguageEnglish);
    // Filled in by hand, since the message is built from the result alone: the name from the
    // content, the line and the key from the result itself. No file is needed for this part.
    DnlReadResult wide;
    wide.error = DnlReadError::ValueTooWide;
    wide.line = 9;
    wide.key = "82.0";
    wide.content.name = "x.dnl";
    EXPECT_EQ(ReadErrorText(context, wide),
              "x.dnl, line 9: the value of parameter 82.0 runs past its 16-character field "
              "(columns 13 to 28) and cannot be read; the file is not compared.");
}

TEST(DnlCompareRead, TableKeepsEveryKeyOnceInKeyOrder) {
    DnlValueTable table;
    EXPECT_TRUE(table.Empty());
    // The entries are added out of order, so the order checked below can only come from the table.
    // Keys sort as numbers: 700.2 stands before 700.10, which a comparison of texts would turn
    // round.
    EXPECT_TRUE(table.Add(700, 10, "2"));
    EXPECT_TRUE(table.Add(9999, 999, "0000000000001111"));         // 16 bytes: inside the entry
    EXPECT_TRUE(table.Add(0, 0, "F\xC3\xB6rderband 3, Halle B"));  // longer: apart
    // An empty value is a real entry. Find returns "" for it, not nullopt, so a blank field in a
    // file stays different from a parameter that is not there.
    EXPECT_TRUE(table.Add(700, 2, ""));
    EXPECT_TRUE(table.Add(12000, 1, "beyond four digits"));
    EXPECT_FALSE(table.Add(700, 10, "3"));  // given already: the first value stays
    EXPECT_FALSE(table.Add(12000, 1, "again"));
    // Seven calls, two of them refused as repeated keys, leave five entries. Asserted before the
    // loop, which would otherwise ask for entries that do not exist.
    ASSERT_EQ(table.Size(), 5u);
    const std::vector<std::tuple<int, int, std::string>> expected = {
        {0, 0, "F\xC3\xB6rderband 3, Halle B"},
        {700, 2, ""},
        {700, 10, "2"},
        {9999, 999, "0000000000001111"},
        {12000, 1, "beyond four digits"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const DnlValueTable::Entry entry = table.At(i);
        EXPECT_EQ(entry.number, std::get<0>(expected[i])) << i;
        EXPECT_EQ(entry.index, std::get<1>(expected[i])) << i;
        EXPECT_EQ(entry.value, std::get<2>(expected[i])) << i;
    }
    EXPECT_EQ(table.Find(700, 10), "2");
    EXPECT_EQ(table.Find(700, 3), std::nullopt);
    EXPECT_EQ(table.Find(12000, 1), "beyond four digits");
}

TEST(DnlCompareRead, ValuesAndHeaderAreTakenAsWindows1252) {
    TempFolder folder;
    // The file holds single Windows-1252 bytes, and the results are expected in UTF-8: F6 becomes
    // C3 B6. The four characters in parameter 100 thus grow to six bytes, which is why the columns
    // have to be counted before the conversion.
    const auto path = folder.Write(
        "a.dnl", ";Date\r\n;x\r\n;Plant: F\xF6rderband\r\n" + Line(100, 0, "Gr\xFC\xDF") +
                     ";a comment further down\r\n" + Line(930, 3, "  7"));
    const DnlReadResult result = ReadDnlForCompare(path);
    ASSERT_EQ(result.error, DnlReadError::None);
    EXPECT_EQ(result.content.header[2], ";Plant: F\xC3\xB6rderband");
    // Only the comment lines before the first parameter make up the header. The comment further
    // down is skipped and neither fills this place nor counts as a value.
    EXPECT_TRUE(result.content.header[3].empty());
    ASSERT_EQ(result.content.values.Size(), 2u);
    EXPECT_EQ(result.content.values.Find(100, 0), "Gr\xC3\xBC\xC3\x9F");
    EXPECT_EQ(result.content.values.Find(930, 3), "7");
}

// A description from a table: key -> facts, and value texts for one enumeration.
class TableDescription : public CompareDescription {
public:
    // The comparator std::less<> lets find() take the string_view directly; with the default one a
    // std::string would have to be built for the lookup.
    std::map<std::string, ParameterFacts, std::less<>> facts;
    // No facts means that the parameter is not described. It then appears without a name or unit,
    // and its values are compared as text.
    std::optional<ParameterFacts> Facts(std::string_view key) const override {
        auto it = facts.find(key);
        if (it == facts.end()) return std::nullopt;
        return it->second;
    }
    // Only the values 1 and 2 of parameter 700.0 have a wording; an empty text says that there is
    // none.
    std::string ValueText(std::string_view key, std::string_view value) const override {
        if (key != "700.0") return {};
        if (value == "1") return "Operator panel";
        if (value == "2") return "Terminals";
        return {};
    }
};

DnlContent Content(std::vector<std::tuple<int, int, std::string>> values) {
    DnlContent content;
    // The result of Add is not looked at, so a key given twice keeps its first value. Header, name
    // and generation stay at their defaults, and a test that needs them sets them afterwards.
    for (auto& [number, index, value] : values) content.values.Add(number, index, value);
    return content;
}

TEST(DnlCompareResult, RowsByKeyWithKindsNamesAndValueTexts) {
    // The two sides are listed in different orders, neither of them sorted, so the rows can come
    // out by key only because CompareDnl works in key order.
    DnlContent a = Content({{1000, 0, "3"},
                            {700, 10, "2"},
                            {700, 2, "2"},
                            {700, 0, "2"},
                            {3, 0, "5.0"},
                            {927, 0, "0000000000001111"},
                            {5, 0, "abc"},
                            {12, 0, "1"}});
    DnlContent b = Content({{3, 0, "5.00"},
                            {700, 0, "1"},
                            {700, 2, "2"},
                            {700, 10, "3"},
                            {927, 0, "0000000000100101"},
                            {1000, 0, "3.0"},
                            {5, 0, "ABC"},
                            {2000, 1, "7"}});
    a.header[0] = ";Date: 1";
    b.header[0] = ";Date: 2";
    // The third line is the same on both sides and must not be reported. The first differs and the
    // seventh exists only in b, which makes two header differences.
    a.header[2] = b.header[2] = ";Plant";
    b.header[6] = ";Written";

    TableDescription description;
    // Gives name, unit and format in this order. The numeric format is what makes 5.0 and 5.00
    // equal here, and likewise 3 and 3.0 for parameter 1000, while the text format of parameter 5
    // keeps "abc" and "ABC" apart.
    description.facts["3.0"] = {"Ramp-down time", "s", FormatDecimal1 + 1};
    description.facts["700.0"] = {"Command source: set 0", "", FormatInteger};
    description.facts["927.0"] = {"Changeable via", "", FormatBits};
    description.facts["1000.0"] = {"Setpoint", "", FormatInteger};
    description.facts["5.0"] = {"Name", "", FormatText};

    const CompareResult result = CompareDnl(a, b, &description);

    struct Expected {
        const char* key;
        CompareKind kind;
    } expected[] = {
        {"3.0", CompareKind::Equal},      {"5.0", CompareKind::Changed},
        {"12.0", CompareKind::OnlyInA},   {"700.0", CompareKind::Changed},
        {"700.2", CompareKind::Equal},    {"700.10", CompareKind::Changed},
        {"927.0", CompareKind::Changed},  {"1000.0", CompareKind::Equal},
        {"2000.1", CompareKind::OnlyInB},
    };
    // Must hold before the loop runs, because the loop takes its length from the result but also
    // indexes the expected table.
    ASSERT_EQ(result.rows.size(), std::size(expected));
    for (std::size_t i = 0; i < result.rows.size(); ++i) {
        SCOPED_TRACE(expected[i].key);
        EXPECT_EQ(result.rows[i].key, expected[i].key);
        EXPECT_EQ(result.rows[i].kind, expected[i].kind);
    }
    // Changed are 5.0, 700.0, 700.10 and 927.0. Together with one row on each single side and
    // three equal ones this makes nine, the number of rows.
    EXPECT_EQ(result.changed, 4u);
    EXPECT_EQ(result.onlyInA, 1u);
    EXPECT_EQ(result.onlyInB, 1u);
    EXPECT_EQ(result.equal, 3u);
    EXPECT_FALSE(result.Same());

    const CompareRow& ramp = result.rows[0];
    EXPECT_EQ(ramp.name, "Ramp-down time");
    EXPECT_EQ(ramp.unit, "s");
    EXPECT_EQ(ramp.a, "5.0");  // each side keeps its own spelling
    EXPECT_EQ(ramp.b, "5.00");
    const CompareRow& source = result.rows[3];
    // Side a holds "2" and side b "1", so each value gets its own wording and the two must not be
    // exchanged.
    EXPECT_EQ(source.aText, "Terminals");
    EXPECT_EQ(source.bText, "Operator panel");
    EXPECT_EQ(result.rows[6].changedBits, (std::vector<int>{1, 3, 5}));
    // This is 12.0, which only a has. The missing side is an empty text, so whether the parameter
    // is absent or just blank has to be taken from kind.
    EXPECT_EQ(result.rows[2].a, "1");
    EXPECT_EQ(result.rows[2].b, "");
    EXPECT_EQ(result.rows[8].a, "");
    EXPECT_EQ(result.rows[8].b, "7");
    EXPECT_EQ(result.rows[8].name, "");  // not in the description

    ASSERT_EQ(result.header.size(), 2u);
    EXPECT_EQ(result.header[0].line, 1);
    EXPECT_EQ(result.header[0].a, ";Date: 1");
    EXPECT_EQ(result.header[1].line, 7);
    EXPECT_EQ(result.header[1].a, "");
    EXPECT_EQ(result.header[1].b, ";Written");
}

// The same pair counts as equal under a numeric format. Without a description nothing says that it
// is a number, so the different spelling is a change.
TEST(DnlCompareResult, WithoutDescriptionEveryValueComparesAsText) {
    const CompareResult result =
        CompareDnl(Content({{3, 0, "5.0"}}), Content({{3, 0, "5.00"}}), nullptr);
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0].kind, CompareKind::Changed);
}

TEST(DnlCompareResult, RowsOneAtATimeAsKeptAndCountedWithoutThem) {
    const DnlContent a = Content({{5, 0, "1"}, {3, 0, "5.0"}, {930, 1, "2"}, {12, 0, "x"}});
    const DnlContent b = Content({{930, 1, "3"}, {3, 0, "5.0"}, {1, 0, "7"}, {9999, 999, "y"}});
    const CompareResult kept = CompareDnl(a, b, nullptr);
    std::vector<std::string> visited;
    // The visitor gets one row after the other and keeps only the key, so the check covers the
    // order and that no key is left out or given twice.
    VisitCompareRows(a, b, nullptr, [&](const CompareRow& row) { visited.push_back(row.key); });
    EXPECT_EQ(visited,
              (std::vector<std::string>{"1.0", "3.0", "5.0", "12.0", "930.1", "9999.999"}));
    ASSERT_EQ(kept.rows.size(), visited.size());
    // The last argument turns off keeping the rows. The counts must still be complete: 5.0 and
    // 12.0 are only in a, 1.0 and 9999.999 only in b, 3.0 is equal and 930.1 changed, six in
    // total.
    const CompareResult counted = CompareDnl(a, b, nullptr, false);
    EXPECT_TRUE(counted.rows.empty());
    EXPECT_EQ(counted.changed, kept.changed);
    EXPECT_EQ(counted.onlyInA, 2u);
    EXPECT_EQ(counted.onlyInB, 2u);
    EXPECT_EQ(counted.equal, 1u);
    EXPECT_EQ(counted.changed, 1u);
}

TEST(DnlCompareResult, SameFilesAreSame) {
    const DnlContent a = Content({{3, 0, "5.0"}, {930, 1, "2"}});
    // The same object on both sides also shows that the comparison does not change its input; both
    // parameters are const. Equal rows are counted but do not keep Same() from being true.
    const CompareResult result = CompareDnl(a, a, nullptr);
    EXPECT_TRUE(result.Same());
    EXPECT_EQ(result.equal, 2u);
}

TEST(DnlCompareMessages, NumbersFromOneThousandKeepToTheirLanguage) {
    // English message 1200 and Spanish message 200 would share an entry in thousands.
    const struct {
        int language;
        // The German text is split because a hex escape takes in all hex digits that follow it:
        // without the break the two letters f of "ffnet" would become part of \xB6.
        const char* text;
    } cases[] = {{LanguageGerman,
                  "|1 kann nicht ge\xC3\xB6"
                  "ffnet werden."},
                 {LanguageEnglish, "Cannot open |1."},
                 {LanguageSpanish, "No se puede abrir |1."},
                 {LanguageFrench, "Impossible d'ouvrir |1."},
                 {LanguageItalian, "Impossibile aprire |1."}};
    // Gathers the entry numbers of all languages. insert() reports false in second if a number is
    // already there, so two messages sharing an entry fail at once. Five languages with three
    // numbers must give 15 different entries.
    std::set<int> entries;
    for (const auto& c : cases) {
        const std::string* text =
            MessageTable::Builtin().Entry(MessageTable::EntryNumber(c.language, 1200));
        ASSERT_NE(text, nullptr) << c.language;
        EXPECT_EQ(*text, c.text);
        // 200 and 1200 are the pair that could meet between two languages; 1236 is a further
        // number above one thousand.
        for (int n : {200, 1200, 1236}) {
            EXPECT_TRUE(entries.insert(MessageTable::EntryNumber(c.language, n)).second)
                << c.language << " " << n;
        }
    }
}

// Finds nothing, which is enough here: the language is set by hand and only texts are asked for.
class NoRegistry : public Registry {
public:
    bool QueryRegistryValue(std::string_view, std::string_view, RegistryValue&) const override {
        return false;
    }
};

TEST(DnlCompareGeneration, DifferentGenerationsAreRefusedWithBothFilesNamed) {
    // The third content is left without a generation, as for a file that has neither a header nor
    // parameter 112.
    DnlContent a, b, unknown;
    a.generation = Generation3;
    a.name = "old.dnl";
    b.generation = Generation4;
    b.name = "new.dnl";
    EXPECT_FALSE(SameGeneration(a, b));
    EXPECT_TRUE(SameGeneration(a, a));
    // A file of unknown generation goes with either one, so only two files that are known to
    // differ are refused.
    EXPECT_TRUE(SameGeneration(a, unknown));
    // The known generation counts for both files, even if it belongs to the second argument. If
    // neither is known, Generation4 is taken.
    EXPECT_EQ(CommonGeneration(unknown, a), Generation3);
    EXPECT_EQ(CommonGeneration(unknown, unknown), Generation4);

    ScriptedHost host;
    NoRegistry registry;
    AppContext context(host, registry);
    context.SetMessageLanguage(LanguageEnglish);
    EXPECT_EQ(OtherGenerationText(context, a, b),
              "old.dnl is a file of a KORVEL 3 drive, new.dnl a file of a KORVEL 4 drive. Files "
              "of different drive generations are not compared; the conversion log shows what "
              "became of each parameter.");
    // The language can be changed on the same context, and the next text follows it.
    context.SetMessageLanguage(LanguageGerman);
    DnlReadResult bad;
    bad.error = DnlReadError::NotParameterLine;
    // Unlike the message for a value that is too wide, this one names only the file and the line.
    // A line that could not be read has no key to give, so key is left empty.
    bad.line = 12;
    bad.content.name = "x.dnl";
    EXPECT_EQ(ReadErrorText(context, bad),
              "x.dnl, Zeile 12: Dies ist keine Zeile einer DNL-Parameterdatei.");
}

}  // namespace
}  // namespace paramorph
