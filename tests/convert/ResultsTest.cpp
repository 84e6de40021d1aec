// What a conversion leaves in the target records and in the file written from them: which
// records still wait for the user after a rule wrote a message, how computed values read under
// an integer format, and what a source value that could not be read does to the rules that
// read it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "ConvertFixture.h"
#include "files/TargetFileSaver.h"

namespace paramorph::testing {
namespace {

std::string Illegal(int number) {
    return "Illegal Setting of KR3-Parameter P" + std::to_string(number);
}
const std::string kNotPossible = "Setting on KR4 not possible";

// The lines of the target file the save would write for the set (no header).
std::vector<std::string> WrittenLines(const ConvertFixture& f) {
    TargetSaveRequest request;
    request.targetSet = &f.kr4;
    request.noHeader = true;
    request.targetFile = "out.dnl";
    const std::string bytes = BuildTargetSaveContent(request, "01.01.2026", "00:00:00").targetBytes;
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = bytes.find("\r\n"); end != std::string::npos;
         start = end + 2, end = bytes.find("\r\n", start)) {
        lines.push_back(bytes.substr(start, end - start));
    }
    return lines;
}

bool Written(const ConvertFixture& f, const std::string& line) {
    for (const std::string& written : WrittenLines(f)) {
        if (written == line) return true;
    }
    return false;
}

// The DNL line of a record: number, index, "|00|" and the value text right-aligned in 16; a
// longer text (a rule's message) leaves the field blank.
std::string Line(int number, int index, const std::string& value) {
    char head[16];
    std::snprintf(head, sizeof head, "%04d|%03d|00|", number, index);
    std::string line = head;
    if (value.size() > 16) return line + std::string(16, ' ');
    line.append(16 - value.size(), ' ');
    return line + value;
}

struct Setting {
    int number;
    std::string value;
};

void Apply(ConvertFixture& f, const std::vector<Setting>& settings) {
    for (const Setting& s : settings) f.K3(s.number).SetSValue(s.value);
}

// --- A message written by a rule is no decision ----------------------------------------------

struct IndexExpect {
    int index;
    std::string svalue;
    int status;
    bool waiting;
};
struct MessageCase {
    std::string name;
    std::vector<Setting> settings;
    int target;
    std::vector<IndexExpect> expect;
};

TEST(ConversionResults, AMessageLeavesTheWaitingStateAsWithoutIt) {
    const MessageCase cases[] = {
        // Rule 13 with no code: the rule does not clear the flag, and the message does not
        // either; the carried indices wait as well.
        {"P1000 no code (P6=2)",
         {{6, "2"}},
         1000,
         {{0, Illegal(6), 1, true}, {1, Illegal(6), 1, true}, {2, Illegal(6), 1, true}}},
        // Rule 13 with an illegal P24 clears the flag itself after writing.
        {"P1000 illegal P24",
         {{6, "1"}, {24, "3"}},
         1000,
         {{0, Illegal(24), 1, false}, {1, Illegal(24), 1, true}, {2, Illegal(24), 1, true}}},
        // Ordinary rules clear the flag of index 0 before deciding; the indices that only
        // receive the message under a numeric format keep waiting.
        {"P0701 not possible (P51=9)",
         {{51, "9"}},
         701,
         {{0, kNotPossible, 1, false}, {1, kNotPossible, 1, true}, {2, kNotPossible, 1, true}}},
        {"P0700 illegal P910",
         {{910, "5"}},
         700,
         {{0, Illegal(910), 1, false}, {1, Illegal(910), 1, true}, {2, Illegal(910), 1, true}}},
        // A text target takes the message as its value: nothing waits.
        {"P0731 illegal P61 (text format)",
         {{61, "14"}},
         731,
         {{0, Illegal(61), 1, false}, {1, Illegal(61), 1, false}, {2, Illegal(61), 1, false}}},
        // A number stays a decision at every index.
        {"P1000 = 21",
         {{6, "0"}, {24, "1"}},
         1000,
         {{0, "21", 1, false}, {1, "21", 1, false}, {2, "21", 1, false}}},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConvertFixture f;
        AddFullCatalogue(f);
        Apply(f, c.settings);
        f.Run();
        for (const IndexExpect& e : c.expect) {
            SCOPED_TRACE("index " + std::to_string(e.index));
            EXPECT_EQ(f.SValue(c.target, e.index), e.svalue);
            EXPECT_EQ(f.Status(c.target, e.index), e.status);
            EXPECT_EQ(f.Waiting(c.target, e.index), e.waiting);
            EXPECT_TRUE(Written(f, Line(c.target, e.index, e.svalue)));
        }
    }
}

// --- Integer format: at most 15 significant digits ---------------------------------------------

struct FormatCase {
    std::string name;
    std::vector<Setting> settings;
    int target;
    std::string expected;
};

TEST(ConversionResults, ComputedValuesUnderAnIntegerFormatHaveAtMost15Digits) {
    const FormatCase cases[] = {
        {"7 / 50 * 100", {{21, "7.00"}}, 758, "14"},
        {"3.3 / 50 * 100", {{21, "3.30"}}, 758, "6.6"},
        {"7 / 60 * 100", {{22, "7.00"}, {101, "1"}}, 760, "11.6666666666667"},
        {"50 / 50 * 100", {{21, "50.00"}}, 758, "100"},
        {"P3 / 2", {{3, "10.0"}}, 1135, "5"},
        {"P41 signed", {{41, "0.30"}, {45, "1"}}, 1001, "-0.3"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConvertFixture f;
        AddFullCatalogue(f, {}, {758, 760, 1135, 1001});
        // The same parameters typed as integers by their description.
        f.Target({.number = 758, .lower = "-99999", .upper = "99999", .indices = 2});
        f.Target({.number = 760, .lower = "-99999", .upper = "99999", .indices = 2});
        f.Target({.number = 1135, .upper = "600", .indices = 3});
        f.Target({.number = 1001, .lower = "-650", .upper = "650", .indices = 3});
        Apply(f, c.settings);
        f.Run();
        EXPECT_EQ(f.SValue(c.target), c.expected);
        EXPECT_EQ(f.SValue(c.target, 1), c.expected);
        EXPECT_TRUE(Written(f, Line(c.target, 0, c.expected)));
        EXPECT_TRUE(Written(f, Line(c.target, 1, c.expected)));
        char prefix[8];
        std::snprintf(prefix, sizeof prefix, "%04d|", c.target);
        for (const std::string& line : WrittenLines(f)) {
            if (line.starts_with(prefix)) {
                EXPECT_EQ(line.size(), 28u) << line;
            }
        }
    }
}

// --- A source value that could not be read -----------------------------------------------------

struct BadSourceCase {
    std::string name;
    std::vector<Setting> settings;  // applied before the bad value
    int badSource;                  // its value text does not fit its format
    std::vector<int> waiting;       // targets left waiting, the bad source among their sources
    std::vector<int> converted;     // targets that still convert
};

TEST(ConversionResults, ABadSourceValueLeavesItsTargetsWaiting) {
    const BadSourceCase cases[] = {
        {"copy (P2)", {}, 2, {1120}, {1121, 1130}},
        {"division (P4)", {}, 4, {1130, 1131, 1132, 1133}, {1120}},
        {"code table (P51), and P1000 that reads P0701", {{6, "2"}}, 51, {701, 1000}, {702, 703}},
        {"sign code (P45) of seven rules", {}, 45, {1001, 1002, 1003, 1004, 1005, 1006, 1007}, {}},
        {"P3 through the linked P1121 into P1135", {}, 3, {1121, 1135, 1233}, {1120}},
        // P1000 with P6 = 1 decides on P24: a bad P24 matters ...
        {"P24 read by P1000", {{6, "1"}}, 24, {1000, 1071}, {701}},
        // ... while P6 above 2 ends without reading P24.
        {"P24 not read by P1000", {{6, "3"}}, 24, {1071}, {}},
    };
    for (const BadSourceCase& c : cases) {
        SCOPED_TRACE(c.name);
        ConvertFixture f;
        AddFullCatalogue(f);
        Apply(f, c.settings);
        CParameterKR3& bad = f.K3(c.badSource);
        bad.SetSValue("12x");
        ASSERT_TRUE(bad.BadValue());
        // What the record held before: the value nothing may pass off as converted.
        std::vector<std::string> before;
        for (const int target : c.waiting) before.push_back(f.SValue(target));
        f.Run();
        for (std::size_t i = 0; i < c.waiting.size(); ++i) {
            const int target = c.waiting[i];
            SCOPED_TRACE("P" + std::to_string(target));
            EXPECT_EQ(f.Status(target), ParTypeNotConverted);
            EXPECT_TRUE(f.Waiting(target));
            EXPECT_EQ(f.SValue(target), before[i]);
            const std::vector<int> sources = f.SourceList(target);
            EXPECT_NE(std::find(sources.begin(), sources.end(), c.badSource), sources.end());
            // The indices are not carried: they keep their own state.
            if (f.kr4.Find(std::to_string(target) + ".1") != nullptr) {
                EXPECT_EQ(f.Status(target, 1), ParTypeNotConverted);
                EXPECT_TRUE(f.Waiting(target, 1));
            }
        }
        for (const int target : c.converted) {
            EXPECT_NE(f.Status(target), ParTypeNotConverted) << "P" << target;
            EXPECT_FALSE(f.Waiting(target)) << "P" << target;
        }
    }
}

}  // namespace
}  // namespace paramorph::testing
