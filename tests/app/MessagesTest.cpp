// The message tables of the five languages, their lookup and the placeholder.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "AppTestSupport.h"
#include "app/AppContext.h"
#include "app/MessageTable.h"
#include "app/Registry.h"
#include "support/ScriptedHost.h"

namespace paramorph {
namespace {

constexpr int kLanguageIds[] = {LanguageGerman, LanguageEnglish, LanguageSpanish, LanguageFrench,
                                LanguageItalian};

// Looks a message up in the compiled-in table by language and message number. A missing entry
// comes back as a visible marker, so a comparison fails with readable output instead of
// dereferencing null.
const std::string& Entry(int languageId, int n) {
    const std::string* text =
        MessageTable::Builtin().Entry(MessageTable::EntryNumber(languageId, n));
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::string missing = "<missing>";
    return text ? *text : missing;
}

TEST(MessageTable, EveryLanguageHoldsTheSameMessagesAndPlaceholders) {
    // The streamed text is evaluated when the expectation fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(MessageTable::Builtin().Problems().empty())
        << MessageTable::Builtin().Problems().front();
    for (int id : kLanguageIds) {
        for (int n : MessageNumbers()) {
            const std::string* text =
                MessageTable::Builtin().Entry(MessageTable::EntryNumber(id, n));
            // ASSERT rather than EXPECT, since the lines below dereference the pointer.
            ASSERT_NE(text, nullptr) << "language " << id << " message " << n;
            EXPECT_FALSE(text->empty()) << "language " << id << " message " << n;
            // English is the yardstick: a translation must hold the placeholder exactly where the
            // English text does, or a value would be lost or a bare |1 shown.
            const bool english = Entry(LanguageEnglish, n).find("|1") != std::string::npos;
            EXPECT_EQ(text->find("|1") != std::string::npos, english)
                << "language " << id << " message " << n;
        }
        // Nothing beyond the list.
        for (int n = 0; n < 10000; ++n) {
            // The reverse check: a number missing from MessageNumbers() must have no entry, so
            // adding a text to a table without listing its number fails here.
            bool listed = std::find(MessageNumbers().begin(), MessageNumbers().end(), n) !=
                          MessageNumbers().end();
            if (!listed) {
                EXPECT_EQ(MessageTable::Builtin().Entry(MessageTable::EntryNumber(id, n)), nullptr)
                    << n;
            }
        }
    }
}

// Messages from 1000 on get entries of their own: English 1100 is not Spanish 100, nor any
// other language's message.
TEST(MessageTable, HighMessageNumbersDoNotMeetOtherLanguages) {
    // insert() reports false in second for a number already present, so all 35 combinations of
    // five languages and seven message numbers must map to different entries.
    std::set<int> entries;
    for (int id : kLanguageIds) {
        for (int n : {0, 100, 999, 1000, 1100, 1199, 9999})
            EXPECT_TRUE(entries.insert(MessageTable::EntryNumber(id, n)).second) << id << " " << n;
    }
    // These two rows would collide if an entry were just the language base plus the message
    // number: 9000 + 1100 and 10000 + 100 are both 10100.
    MessageTable table;
    table.AddTable(LanguageEnglish, "eng", "1100\tEnglish high\n");
    table.AddTable(LanguageSpanish, "esp", "100\tSpanish low\n");
    EXPECT_TRUE(table.Problems().empty());
    EXPECT_EQ(*table.Entry(MessageTable::EntryNumber(LanguageEnglish, 1100)), "English high");
    EXPECT_EQ(*table.Entry(MessageTable::EntryNumber(LanguageSpanish, 100)), "Spanish low");
    // One past the highest number accepted. The table had no problems before this call, so the
    // single one counted comes from this row.
    table.AddTable(LanguageEnglish, "eng", "10000\tToo high\n");
    EXPECT_EQ(table.Problems().size(), 1u);
}

// The compiled-in tables are exactly the text files (trailing blanks, leading blanks and
// UTF-8 included).
TEST(MessageTable, CompiledTablesMatchTheTextFiles) {
    const std::pair<const char*, int> files[] = {{"deu", LanguageGerman},
                                                 {"eng", LanguageEnglish},
                                                 {"esp", LanguageSpanish},
                                                 {"fra", LanguageFrench},
                                                 {"ita", LanguageItalian}};
    for (auto [stem, id] : files) {
        // A fresh table for each file keeps its problems and entries apart from those of the other
        // languages.
        MessageTable fromFile;
        fromFile.AddTable(
            id, stem, apptest::ReadAll(std::string(PARAMORPH_STRINGS_DIR) + "/" + stem + ".txt"));
        EXPECT_TRUE(fromFile.Problems().empty());
        for (int n : MessageNumbers()) {
            const std::string* text = fromFile.Entry(MessageTable::EntryNumber(id, n));
            ASSERT_NE(text, nullptr) << stem << " " << n;
            // Compares the parsed file with the compiled-in entry, so a text changed in one and
            // not in the other shows up under its stem and number.
            EXPECT_EQ(*text, Entry(id, n)) << stem << " " << n;
        }
    }
}

// Blanks belong to these texts: 62 in English has two before the placeholder, 59 starts with one,
// and 212, 213 and 215 end with one. Tidying them in the tables breaks this test.
TEST(MessageTable, TextsThatMatterByteForByte) {
    struct Case {
        int language;
        int n;
        const char* text;
    } cases[] = {
        {LanguageEnglish, 62, "Cannot open file  |1. No conversion possible!"},
        {LanguageGerman, 62, "Kann Datei |1 nicht öffnen. Keine Konvertierung möglich!"},
        {LanguageEnglish, 59, " |1 is not a KORVEL 3 dnl. No conversion possible!"},
        {LanguageEnglish, 150, "KORVEL 3  Standard parameter"},
        {LanguageEnglish, 212, "Conversion Date: "},
        {LanguageGerman, 212, "Datum der Konvertierung: "},
        {LanguageEnglish, 213, "Source = "},
        {LanguageEnglish, 215, "Target = "},
        {LanguageGerman, 51, "Tessaro oder Omnivo nicht installiert. Konvertierung nicht möglich!"},
        {LanguageEnglish, 52,
         "KORVEL 3 Standard and/or KORVEL 4 Standard not installed (Tessaro / Omnivo). No "
         "conversion possible ! "
         "Please upgrade Tessaro (to version >= 5.1) and/or Omnivo!"},
        {LanguageEnglish, 54,
         "KORVEL 3 Standard and/or KORVEL 4 Standard not installed (Omnivo). No conversion "
         "possible ! Please "
         "upgrade OMNIVO !"},
        {LanguageGerman, 903, "Schließen"},
        {LanguageGerman, 2, "Öffnen (KORVEL 3 - Datei)..."},
        {LanguageEnglish, 170, "Paramorph: Convert KORVEL 3 Standard to KORVEL 4 Standard"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Entry(c.language, c.n), c.text) << c.language << " " << c.n;
}

// The markers are messages 200 to 203, in the order of the array. Every one is three characters
// wide, with a blank filling up the single letters, as in "K :" beside "WE:".
TEST(MessageTable, LogMarkersOfEachLanguage) {
    struct Case {
        int language;
        const char* markers[4];
    } cases[] = {
        {LanguageGerman, {"K :", "WE:", "NK:", "BE:"}},
        {LanguageEnglish, {"C :", "FS:", "NC:", "UI:"}},
        {LanguageSpanish, {"C :", "AF:", "NC:", "IU:"}},
        {LanguageFrench, {"C :", "RU:", "NC:", "EU:"}},
        {LanguageItalian, {"K :", "WE:", "NK:", "BE:"}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Entry(c.language, 200 + i), c.markers[i]) << c.language << " " << 200 + i;
    }
}

TEST(MessageTable, CopyrightLineInEveryLanguage) {
    // rfind with position 0 can match only at the start, which makes it a prefix test; whatever
    // follows the blank is left open.
    for (int id : kLanguageIds) EXPECT_EQ(Entry(id, 282).rfind("Copyright © 2026 ", 0), 0u) << id;
}

TEST(MessageTable, MalformedLinesAreReportedWithFileAndLine) {
    MessageTable table;
    table.AddTable(LanguageEnglish, "x.txt",
                   "1\tOne\r\nno tab here\n\n# comment\n2\tTwo\n1\tAgain\n12a\tBad\n");
    // Must hold before the list is indexed below.
    ASSERT_EQ(table.Problems().size(), 3u);
    EXPECT_EQ(table.Problems()[0].rfind("x.txt, line 2:", 0), 0u) << table.Problems()[0];
    EXPECT_EQ(table.Problems()[1].rfind("x.txt, line 6:", 0), 0u) << table.Problems()[1];
    EXPECT_EQ(table.Problems()[2].rfind("x.txt, line 7:", 0), 0u) << table.Problems()[2];
    // English entries start at 9000, so message 1 is 9001. The value shows that the carriage
    // return is cut off and that the first of two rows with the same number wins.
    EXPECT_EQ(*table.Entry(9001), "One");
    EXPECT_EQ(*table.Entry(9002), "Two");
}

TEST(MessageTexts, LookupWithFallbacksAndPlaceholder) {
    MessageTexts texts;
    const std::pair<std::string_view, std::string_view> file[] = {{"|1", "x.dnl"}};
    EXPECT_EQ(texts.LoadText("No text", 1033, 58, file), "KORVEL 3 parameter file x.dnl is empty!");
    // A language without entries looks up its own base (8000), finds nothing.
    EXPECT_EQ(texts.LoadText("No text", 1032, 1), "No text");
    // Beyond 1104: German.
    EXPECT_EQ(texts.LoadText("No text", 2057, 1), "Datei");
    // An id below the known range falls back to German too, just as one above it does.
    EXPECT_EQ(texts.LoadText("No text", 1000, 1), "Datei");
    // English is a known language but has no message 65, so the caller's default text comes back.
    EXPECT_EQ(texts.LoadText("No text", 1033, 65), "No text");
    EXPECT_EQ(texts.LoadText("", 1033, 65), "Missing resource string to id=65");
    // The fallback path substitutes nothing.
    EXPECT_EQ(texts.LoadText("keep |1", 1033, 65, file), "keep |1");
    // A value holding the placeholder is inserted once and not replaced again.
    const std::pair<std::string_view, std::string_view> tricky[] = {{"|1", "a|1b"}};
    // The result still contains |1, because the search goes on behind the inserted value.
    EXPECT_EQ(texts.LoadText("No text", 1033, 50, tricky),
              "DNL file read contains unexpected PNO = a|1b !");
}

// The language is remembered in the MessageTexts object, so the order of these calls matters: the
// French lookup is what makes the last one return "Quitter".
TEST(MessageTexts, NegativeLanguageUsesThePreviousCall) {
    MessageTexts texts;
    EXPECT_EQ(texts.LoadText("No text", -1, 1), "Datei");  // first call: German
    EXPECT_EQ(texts.LoadText("No text", 1036, 1), "Fichier");
    EXPECT_EQ(texts.LoadText("No text", -1, 7), "Quitter");
}

TEST(ReplacePlaceholder, EveryOccurrenceLeftToRight) {
    EXPECT_EQ(ReplacePlaceholder("|1 and |1", "|1", "x"), "x and x");
    // The match is at index 1: the first bar stays, |1 is replaced by itself and the last 1
    // follows, giving ||11 again. Searching the inserted text once more would find the same match
    // without end.
    EXPECT_EQ(ReplacePlaceholder("||11", "|1", "|1"), "||11");
    EXPECT_EQ(ReplacePlaceholder("none", "|1", "x"), "none");
}

TEST(HostMessages, ShowMessageUsesTheContextLanguageAndErrorForMissingTexts) {
    ScriptedHost host;
    // An export with nothing but its header line is enough, as the language is set by hand below.
    auto registry =
        RegFileRegistry::Parse("Windows Registry Editor Version 5.00\n", "r.reg", {}).registry;
    {
        // The inner block ends the context's life before the last ShowMessage, while the host and
        // the registry it was built with outlive it.
        AppContext context(host, *registry);
        context.SetLanguage(4);  // Italiano
        context.ShowMessage(58, "a.dnl");
        // Message 65 has no text: ShowMessage then displays "error", whereas GetText returns "No
        // text".
        context.ShowMessage(65);
        EXPECT_EQ(context.GetText(65), "No text");
        EXPECT_EQ(context.GetText(1), "File");
    }
    // Without a context: German.
    host.ShowMessage(1);
    // Two messages from the context and one from the host itself; the GetText calls add none.
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0].text, "Il file di parametri KORVEL 3 a.dnl è vuoto!");
    EXPECT_EQ(host.messages[0].number, 58);
    EXPECT_EQ(host.messages[1].text, "error");
    EXPECT_EQ(host.messages[2].text, "Datei");
}

TEST(MessageTable, WindowTextsFrom1000OnHaveARangeOfTheirOwn) {
    // English 1050 would be Spanish 50 in the classic arithmetic.
    EXPECT_NE(MessageTable::EntryNumber(LanguageEnglish, 1050),
              MessageTable::EntryNumber(LanguageSpanish, 50));
    EXPECT_EQ(Entry(LanguageGerman, 1050), "Wert > Max");
    EXPECT_EQ(Entry(LanguageEnglish, 1050), "Value > Max");
    EXPECT_NE(Entry(LanguageSpanish, 50), Entry(LanguageEnglish, 1050));
    // Every language holds the same window texts, with the same placeholders.
    for (int n = 1000; n <= MessageTable::kHighestMessage; ++n) {
        // German is the yardstick here, and the loop runs over the whole range instead of
        // MessageNumbers(), so a window text added to one language alone is caught.
        const std::string* german =
            MessageTable::Builtin().Entry(MessageTable::EntryNumber(LanguageGerman, n));
        for (int id : kLanguageIds) {
            const std::string* text =
                MessageTable::Builtin().Entry(MessageTable::EntryNumber(id, n));
            ASSERT_EQ(text != nullptr, german != nullptr) << "language " << id << " message " << n;
            // The assertion above made both pointers null or both set, so after this line german
            // can be dereferenced as well.
            if (!text) continue;
            EXPECT_FALSE(text->empty()) << id << " " << n;
            EXPECT_EQ(text->find("|1") != std::string::npos,
                      german->find("|1") != std::string::npos)
                << id << " " << n;
        }
    }
    MessageTable table;
    table.AddTable(LanguageEnglish, "x.txt", "9999\tLast\n10000\tToo high\n");
    // The limit lies between the two rows: 9999 is stored and 10000 reported, and the rejected row
    // does not cost the accepted one.
    ASSERT_EQ(table.Problems().size(), 1u);
    EXPECT_EQ(*table.Entry(MessageTable::EntryNumber(LanguageEnglish, 9999)), "Last");
}
}  // namespace
}  // namespace paramorph
