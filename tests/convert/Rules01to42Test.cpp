// Rules 1 to 42: every rule through its main branch and every message branch, checked through
// the value texts of the target records (as the DNL file shows them), their status and their
// waiting flag. Every case starts from the whole catalogue with neutral source values (see
// AddFullCatalogue) and changes only the sources it names.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ConvertFixture.h"

namespace paramorph::testing {
namespace {

std::string Illegal(int number) {
    return "Illegal Setting of KR3-Parameter P" + std::to_string(number);
}
const std::string kNotPossible = "Setting on KR4 not possible";
const std::string kIllegalP15P18 = "Illegal Setting for KR3-Parameter P15 or P18";

// A source setting: value text, and a default text when the format has to change ("0.0" for
// a decimal source, "0:0" for a text source); an empty default keeps the catalogue's format.
struct Set {
    int number = 0;
    std::string value = "";
    std::string def = "";
};
// A value the target holds before the conversion (to see that a branch leaves it alone).
struct Load {
    int number = 0;
    std::string value = "";
};
// A rule that ends without a result (a text where it compares numbers, a division by zero)
// converted nothing: its target is expected with status 0, waiting, and the value it held.
struct Expect {
    int target = 0;
    std::string svalue = "";
    int status = ParTypeConverted;
    std::optional<bool> waiting = std::nullopt;  // checked when given
};
struct RuleCase {
    std::string name = "";
    std::vector<Set> sources = {};
    std::vector<Expect> expect = {};
    std::vector<Load> loaded = {};
};

void RunCase(const RuleCase& c) {
    SCOPED_TRACE(c.name);
    ConvertFixture f;
    AddFullCatalogue(f);
    for (const Set& s : c.sources) {
        if (!s.def.empty()) f.K3(s.number).SetSDefault(s.def);
        f.K3(s.number).SetSValue(s.value);
    }
    for (const Load& l : c.loaded) {
        f.K4(l.number).SetSValue(l.value);
        f.K4(l.number).SetUserInputRequested(true);
    }
    f.Run();
    for (const Expect& e : c.expect) {
        EXPECT_EQ(f.SValue(e.target), e.svalue) << "P" << e.target;
        EXPECT_EQ(f.Status(e.target), e.status) << "P" << e.target;
        if (e.waiting) {
            EXPECT_EQ(f.Waiting(e.target), *e.waiting) << "P" << e.target;
        }
    }
}

// gtest prints the case by its name.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class Rules01to42 : public ::testing::TestWithParam<RuleCase> {};
TEST_P(Rules01to42, ConvertsAsTheTableSays) { RunCase(GetParam()); }

// --- Rule 1: P0005 from P1 ---------------------------------------------------------------
const RuleCase kRule01[] = {
    {"P1=0", {{1, "0"}}, {{5, "21", 1, false}}},
    {"P1=1", {{1, "1"}}, {{5, "20", 1, false}}},
    {"P1=2", {{1, "2"}}, {{5, "27", 1, false}}},
    {"P1=3", {{1, "3"}}, {{5, "26", 1, false}}},
    {"P1=8", {{1, "8"}}, {{5, "25", 1, false}}},
    // Taken as a whole number, a half to the even neighbour: 2.5 is 2, 3.5 is 4.
    {"P1=2.5", {{1, "2.5", "0.0"}}, {{5, "27", 1, false}}},
    {"P1=0.4", {{1, "0.4", "0.0"}}, {{5, "21", 1, false}}},
    // Fall-back: nothing written, status 0, waiting again.
    {"P1=5 fall-back", {{1, "5"}}, {{5, "22", 0, true}}, {{5, "22"}}},
    {"P1=3.5 fall-back", {{1, "3.5", "0.0"}}, {{5, "22", 0, true}}, {{5, "22"}}},
    {"P1=-1 fall-back", {{1, "-1"}}, {{5, "22", 0, true}}, {{5, "22"}}},
    {"P1=9 fall-back", {{1, "9"}}, {{5, "22", 0, true}}, {{5, "22"}}},
    // A text ends the rule after the common steps: status 1, no longer waiting, value kept.
    {"P1 text", {{1, "abc", "0:0"}}, {{5, "22", 0, true}}, {{5, "22"}}},
};
INSTANTIATE_TEST_SUITE_P(Rule01, Rules01to42, ::testing::ValuesIn(kRule01));

// --- Rules 2 to 9: copies and halves -----------------------------------------------------
const RuleCase kRules02to09[] = {
    {"P2 copied", {{2, "12.5"}}, {{1120, "12.50", 2, false}}},
    {"P3=10: P1121 copy, P1135 half",
     {{3, "10.0"}},
     {{1121, "10.00", 2, false}, {1135, "5.00", 1, false}}},
    {"P3=3: P1135 1.5", {{3, "3.0"}}, {{1121, "3.00", 2}, {1135, "1.50", 1}}},
    // A text reading as a number counts as that number.
    {"P3 text 7.5", {{3, "7.5", "0:0"}}, {{1121, "7.50", 2}, {1135, "3.75", 1}}},
    // A text that is no number: P1135 ends after the common steps with its old value.
    {"P3 text abc", {{3, "abc", "0:0"}}, {{1135, "9.99", 0, true}}, {{1135, "9.99"}}},
    {"P4=0.3",
     {{4, "0.30"}},
     {{1130, "0.15", 1}, {1131, "0.15", 1}, {1132, "0.15", 1}, {1133, "0.15", 1}}},
    // An empty value counts as 0.
    {"P4 empty", {{4, ""}}, {{1130, "0.00", 1}, {1133, "0.00", 1}}},
    {"P5 copied", {{5, "-3.25"}}, {{1040, "-3.25", 2, false}}},
};
INSTANTIATE_TEST_SUITE_P(Rules02to09, Rules01to42, ::testing::ValuesIn(kRules02to09));

// --- Rules 10 to 12: CodeMapP0701 ----------------------------------------------------------
std::vector<RuleCase> CodeMapCases() {
    // Every code of the table through P51; the entry or the message it gives.
    const std::string map[21] = {"0",          "1",  "2",          "12", "3",  "4",  "15",
                                 "10",         "11", kNotPossible, "9",  "13", "14", "33",
                                 kNotPossible, "25", kNotPossible, "17", "16", "29", Illegal(51)};
    std::vector<RuleCase> cases;
    for (int code = 0; code <= 20; ++code) {
        cases.push_back({"P51=" + std::to_string(code),
                         {{51, std::to_string(code)}},
                         {{701, map[code], 1, false}}});
    }
    cases.push_back({"P51=-1", {{51, "-1"}}, {{701, Illegal(51), 1, false}}});
    // Fractions inside a range are rounded, a half to the even neighbour (12.5 is 12).
    cases.push_back({"P51=12.5", {{51, "12.5", "0.0"}}, {{701, "14", 1}}});
    cases.push_back({"P51=18.7", {{51, "18.7", "0.0"}}, {{701, "29", 1}}});
    // Between the ranges: illegal.
    cases.push_back({"P51=8.5", {{51, "8.5", "0.0"}}, {{701, Illegal(51), 1, false}}});
    cases.push_back({"P51=9.2", {{51, "9.2", "0.0"}}, {{701, Illegal(51), 1, false}}});
    // The other two rules read their own sources and name them.
    cases.push_back({"P52=11, P53=18", {{52, "11"}, {53, "18"}}, {{702, "13", 1}, {703, "16", 1}}});
    cases.push_back({"P52=9, P53=21",
                     {{52, "9"}, {53, "21"}},
                     {{702, kNotPossible, 1, false}, {703, Illegal(53), 1, false}}});
    cases.push_back({"P52=30", {{52, "30"}}, {{702, Illegal(52), 1, false}}});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(Rules10to12, Rules01to42, ::testing::ValuesIn(CodeMapCases()));

// --- Rule 13: P1000 ------------------------------------------------------------------------
// Neutral codes: P51=1, P52=2, P53=0 give P0701..P0703 = 1, 2, 0 (none of 13 to 17).
const RuleCase kRule13[] = {
    {"P6=2, P0701=15, P24=0", {{6, "2"}, {51, "6"}, {24, "0"}}, {{1000, "3", 1, false}}},
    {"P6=2, P0701=15, P24=1", {{6, "2"}, {51, "6"}, {24, "1"}}, {{1000, "23", 1, false}}},
    {"P6=2, P0703=16 (P53=18)", {{6, "2"}, {53, "18"}}, {{1000, "3", 1, false}}},
    {"P6=2, P0702=17 (P52=17)", {{6, "2"}, {52, "17"}}, {{1000, "3", 1, false}}},
    {"P6=2, P0702=13", {{6, "2"}, {52, "11"}, {51, "1"}, {53, "0"}}, {{1000, "1", 1, false}}},
    {"P6=2, P0703=14 (P53=12), P24=1", {{6, "2"}, {53, "12"}, {24, "1"}}, {{1000, "21", 1, false}}},
    // 15 to 17 win over 13 and 14.
    {"P6=2, P0701=13, P0702=15", {{6, "2"}, {51, "11"}, {52, "6"}}, {{1000, "3", 1}}},
    // No code: the message for P6; the rule does not clear the waiting flag, and writing the
    // message does not count as a decision either: P1000 still waits for the user.
    {"P6=2, no code", {{6, "2"}}, {{1000, Illegal(6), 1, true}}},
    {"P6=3", {{6, "3"}, {24, "0"}}, {{1000, Illegal(6), 1, true}}},
    {"P6=0, P24=0", {{6, "0"}, {24, "0"}}, {{1000, "1", 1, false}}},
    {"P6=0, P24=1", {{6, "0"}, {24, "1"}}, {{1000, "21", 1, false}}},
    {"P6=1, P24=2", {{6, "1"}, {24, "2"}}, {{1000, "2", 1, false}}},
    {"P6=1, P24=1", {{6, "1"}, {24, "1"}}, {{1000, "22", 1, false}}},
    {"P6=1, P24=3", {{6, "1"}, {24, "3"}}, {{1000, Illegal(24), 1, false}}},
    {"P6=-1, P24=1", {{6, "-1"}, {24, "1"}}, {{1000, "20", 1, false}}},
    {"P6=0.5, P24=0", {{6, "0.5", "0.0"}, {24, "0"}}, {{1000, "0", 1, false}}},
    {"P6=0, P24=-1", {{6, "0"}, {24, "-1"}}, {{1000, "1", 1, false}}},
    {"P6=1, P24=0.5", {{6, "1"}, {24, "0.5", "0.0"}}, {{1000, "2", 1, false}}},
    // A message in P0701..P0703 ends the rule before anything is written: status 1 already,
    // still waiting, loaded value kept.
    {"P6=0, P52=9", {{6, "0"}, {52, "9"}}, {{1000, "77", 0, true}}, {{1000, "77"}}},
    {"P6=0, P51=20", {{6, "0"}, {51, "20"}}, {{1000, "77", 0, true}}, {{1000, "77"}}},
    {"P6=0, P53=14", {{6, "0"}, {53, "14"}}, {{1000, "77", 0, true}}, {{1000, "77"}}},
    // A text source ends it at the comparison, also after the code is known.
    {"P6 text", {{6, "x", "0:0"}}, {{1000, "77", 0, true}}, {{1000, "77"}}},
    {"P24 text", {{6, "0"}, {24, "x", "0:0"}}, {{1000, "77", 0, true}}, {{1000, "77"}}},
};
INSTANTIATE_TEST_SUITE_P(Rule13, Rules01to42, ::testing::ValuesIn(kRule13));

// --- Rule 14: P0700 ------------------------------------------------------------------------
const RuleCase kRule14[] = {
    {"P910=3 wins over P7", {{910, "3"}, {7, "5"}}, {{700, "5", 1, false}}},
    {"P910=1", {{910, "1"}, {7, "0"}}, {{700, "5", 1}}},
    {"P910=0, P7=0", {{910, "0"}, {7, "0"}}, {{700, "2", 1}}},
    {"P910=2, P7=1", {{910, "2"}, {7, "1"}}, {{700, "1", 1}}},
    {"P910=4, P7=0", {{910, "4"}, {7, "0"}}, {{700, "2", 1}}},
    {"P910=5", {{910, "5"}, {7, "0"}}, {{700, Illegal(910), 1, false}}},
    {"P910=0, P7=2", {{910, "0"}, {7, "2"}}, {{700, Illegal(7), 1, false}}},
    // P7 is not compared when P910 decides.
    {"P910=1, P7 text", {{910, "1"}, {7, "x", "0:0"}}, {{700, "5", 1}}},
};
INSTANTIATE_TEST_SUITE_P(Rule14, Rules01to42, ::testing::ValuesIn(kRule14));

// --- Rules 15, 16, 21, 22: code tables ------------------------------------------------------
const RuleCase kCodeTables[] = {
    {"P9=0", {{9, "0"}}, {{3, "1", 1, false}}},
    {"P9=1", {{9, "1"}}, {{3, "1", 1}}},
    {"P9=2", {{9, "2"}}, {{3, "3", 1}}},
    {"P9=3", {{9, "3"}}, {{3, "3", 1}}},
    {"P9=4", {{9, "4"}}, {{3, Illegal(9), 1, false}}},
    {"P11=0", {{11, "0"}}, {{1031, "0", 1, false}}},
    {"P11=1", {{11, "1"}}, {{1031, "1", 1}}},
    {"P11=2", {{11, "2"}}, {{1031, Illegal(11), 1, false}}},
    {"P16=0", {{16, "0"}}, {{1200, "0", 1, false}}},
    {"P16=1", {{16, "1"}}, {{1200, "2", 1}}},
    {"P16=2", {{16, "2"}}, {{1200, "1", 1}}},
    {"P16=3", {{16, "3"}}, {{1200, "5", 1}}},
    {"P16=4", {{16, "4"}}, {{1200, "4", 1}}},
    {"P16=5", {{16, "5"}}, {{1200, Illegal(16), 1, false}}},
    {"P17=1", {{17, "1"}}, {{1134, "0", 1, false}}},
    {"P17=2", {{17, "2"}}, {{1134, "1", 1}}},
    {"P17=0", {{17, "0"}}, {{1134, Illegal(17), 1, false}}},
    // A text ends the rule: status set, value kept.
    {"P9 text", {{9, "x", "0:0"}}, {{3, "4", 0, true}}, {{3, "4"}}},
};
INSTANTIATE_TEST_SUITE_P(CodeTables, Rules01to42, ::testing::ValuesIn(kCodeTables));

// --- Rules 17 to 19 and 29 to 35: copies -----------------------------------------------------
const RuleCase kCopies[] = {
    {"P12, P13, P14",
     {{12, "1.25"}, {13, "60.00"}, {14, "7.5"}},
     {{1080, "1.25", 2, false}, {1082, "60.00", 2, false}, {1091, "7.50", 2, false}}},
    {"P27 to P29",
     {{27, "11.00"}, {28, "12.00"}, {29, "13.00"}},
     {{1092, "11.00", 2}, {1093, "12.00", 2}, {1094, "13.00", 2}}},
    {"P31 to P34",
     {{31, "4.50"}, {32, "6.25"}, {33, "2.5"}, {34, "3.5"}},
     {{1058, "4.50", 2}, {1059, "6.25", 2}, {1060, "2.50", 2}, {1061, "3.50", 2}}},
};
INSTANTIATE_TEST_SUITE_P(Copies, Rules01to42, ::testing::ValuesIn(kCopies));

// --- Rule 20: P1210 --------------------------------------------------------------------------
const RuleCase kRule20[] = {
    {"0,0", {{15, "0"}, {18, "0"}}, {{1210, "1", 1, false}}},
    {"1,0", {{15, "1"}, {18, "0"}}, {{1210, "4", 1}}},
    {"0,1", {{15, "0"}, {18, "1"}}, {{1210, "3", 1}}},
    {"1,1", {{15, "1"}, {18, "1"}}, {{1210, "3", 1}}},
    {"2,0", {{15, "2"}, {18, "0"}}, {{1210, kIllegalP15P18, 1, false}}},
    {"0,2", {{15, "0"}, {18, "2"}}, {{1210, kIllegalP15P18, 1, false}}},
    // Every row compares both: a text in P18 ends the rule even when P15 is 2.
    {"2,text", {{15, "2"}, {18, "x", "0:0"}}, {{1210, "6", 0, true}}, {{1210, "6"}}},
};
INSTANTIATE_TEST_SUITE_P(Rule20, Rules01to42, ::testing::ValuesIn(kRule20));

// --- Rules 23 to 27: percentages and the formula ---------------------------------------------
const RuleCase kRules23to27[] = {
    {"P21=10, P22=50, P101=0, P23=1",
     {{21, "10"}, {22, "50"}, {101, "0"}, {23, "1"}},
     {{758, "20.0", 1, false},
      {760, "100.0", 1, false},
      {761, "3.6", 1, false},
      {757, "2.00", 1, false},
      {756, "0", 1, false}}},
    // The divisor of P0758 stays 50 whatever P101 says; 12 / 100 * 8 + 2 = 2.96.
    {"P22=60, P101=1, P21=6",
     {{21, "6"}, {22, "60"}, {101, "1"}, {23, "1"}},
     {{758, "12.0", 1}, {760, "100.0", 1}, {761, "3.0", 1}}},
    {"P21=0", {{21, "0"}, {23, "3"}}, {{758, "0.0", 1}, {761, "0.0", 1}}},
    {"P23=0", {{21, "5"}, {22, "0"}, {23, "0"}}, {{761, "0.0", 1}, {757, "0.00", 1}}},
    {"P21=5, P23=3",
     {{21, "5"}, {23, "3"}},
     {{761, Illegal(23), 1, false}, {757, "2.00", 1}, {756, "0", 1}}},
    {"P23=2",
     {{21, "5"}, {22, "50"}, {23, "2"}},
     {{761, "2.8", 1}, {757, "2.00", 1}, {756, "1", 1}}},
    // P0760 = 0: the division by zero ends the rule; value kept, status 1, not waiting.
    {"P21=5, P22=0, P23=1",
     {{21, "5"}, {22, "0"}, {23, "1"}},
     {{760, "0.0", 1}, {761, "7.5", 0, true}},
     {{761, "7.5"}}},
    // A text in P23 ends rules 25 to 27.
    {"P23 text",
     {{21, "5"}, {23, "x", "0:0"}},
     {{761, "7.5", 0, true}, {757, "1.50", 0, true}, {756, "3", 0, true}},
     {{761, "7.5"}, {757, "1.50"}, {756, "3"}}},
};
INSTANTIATE_TEST_SUITE_P(Rules23to27, Rules01to42, ::testing::ValuesIn(kRules23to27));

// --- Rule 28: P1071 --------------------------------------------------------------------------
const RuleCase kRule28[] = {
    {"P24=2", {{24, "2"}}, {{1071, "755:0", 1, false}}},
    {"P24=0", {{24, "0"}}, {{1071, "1:0", 1, false}}},
    {"P24=1", {{24, "1"}}, {{1071, "1:0", 1}}},
};
INSTANTIATE_TEST_SUITE_P(Rule28, Rules01to42, ::testing::ValuesIn(kRule28));

// --- Rules 36 to 42: signed values -----------------------------------------------------------
// Neutral sources: P41..P44 = 5, 10, 15, 20; P46..P48 = 25, 30, 35; P45 = P50 = 0.
std::vector<RuleCase> SignedCases() {
    std::vector<RuleCase> cases;
    // P45 from 0 to 7: which of P1001..P1004 are negative.
    const char* negative45[8] = {"----", "x---", "-x--", "--x-", "---x", "xx--", "xxx-", "xxxx"};
    for (int code = 0; code <= 7; ++code) {
        const char* row = negative45[code];
        const std::string values[4] = {"5.00", "10.00", "15.00", "20.00"};
        std::vector<Expect> expect;
        for (int i = 0; i < 4; ++i) {
            expect.push_back({1001 + i, (row[i] == 'x' ? "-" : "") + values[i], 1, false});
        }
        cases.push_back({"P45=" + std::to_string(code), {{45, std::to_string(code)}}, expect});
    }
    // P50 from 0 to 9: which of P1005..P1007 are negative (codes above 7 are not limited).
    const char* negative50[10] = {"---", "x--", "-x-", "--x", "---",
                                  "xx-", "xxx", "xxx", "---", "---"};
    for (int code = 0; code <= 9; ++code) {
        const char* row = negative50[code];
        const std::string values[3] = {"25.00", "30.00", "35.00"};
        std::vector<Expect> expect;
        for (int i = 0; i < 3; ++i) {
            expect.push_back({1005 + i, (row[i] == 'x' ? "-" : "") + values[i], 1, false});
        }
        cases.push_back({"P50=" + std::to_string(code), {{50, std::to_string(code)}}, expect});
    }
    std::vector<Expect> all;
    for (int target = 1001; target <= 1007; ++target)
        all.push_back({target, Illegal(45), 1, false});
    cases.push_back({"P45=8", {{45, "8"}}, all});
    cases.push_back({"P45=8, P50=6", {{45, "8"}, {50, "6"}}, all});
    // The sign applies to the value as it is: a negative source turns positive.
    cases.push_back({"P41=-2.5, P45=1", {{41, "-2.50"}, {45, "1"}}, {{1001, "2.50", 1}}});
    cases.push_back({"P41=0, P45=1", {{41, "0.00"}, {45, "1"}}, {{1001, "0.00", 1}}});
    cases.push_back({"P46 empty, P50=1", {{46, ""}, {50, "1"}}, {{1005, "0.00", 1}}});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(Rules36to42, Rules01to42, ::testing::ValuesIn(SignedCases()));

// --- Lists of sources and links, in the order of the table ------------------------------------
struct ListCase {
    int target;
    std::vector<int> sources;
    std::vector<int> links;
};
const ListCase kLists[] = {
    {5, {1}, {}},
    {1120, {2}, {}},
    {1121, {3}, {}},
    {1135, {}, {1121}},
    {1130, {4}, {}},
    {1133, {4}, {}},
    {1040, {5}, {}},
    {701, {51}, {}},
    {702, {52}, {}},
    {703, {53}, {}},
    {1000, {6, 24}, {701, 702, 703}},
    {700, {7, 910}, {}},
    {3, {9}, {}},
    {1031, {11}, {}},
    {1080, {12}, {}},
    {1082, {13}, {}},
    {1091, {14}, {}},
    {1210, {15, 18}, {}},
    {1200, {16}, {}},
    {1134, {17}, {}},
    {758, {21}, {}},
    {760, {22, 101}, {}},
    {761, {21, 23}, {758, 760}},
    {757, {23}, {}},
    {756, {23}, {}},
    {1071, {24}, {}},
    {1092, {27}, {}},
    {1093, {28}, {}},
    {1094, {29}, {}},
    {1058, {31}, {}},
    {1059, {32}, {}},
    {1060, {33}, {}},
    {1061, {34}, {}},
    {1001, {41, 45}, {}},
    {1002, {42, 45}, {}},
    {1003, {43, 45}, {}},
    {1004, {44, 45}, {}},
    {1005, {45, 46, 50}, {}},
    {1006, {45, 47, 50}, {}},
    {1007, {45, 48, 50}, {}},
};

TEST(Rules01to42Lists, EveryRuleListsItsSourcesAndLinksInTableOrder) {
    ConvertFixture f;
    AddFullCatalogue(f);
    f.Run();
    for (const ListCase& c : kLists) {
        EXPECT_EQ(f.SourceList(c.target), c.sources) << "P" << c.target;
        EXPECT_EQ(f.LinkList(c.target), c.links) << "P" << c.target;
    }
}

// --- Missing keys: the rule ends before anything changes ---------------------------------------
struct MissingCase {
    std::string name;
    std::vector<int> withoutSources;
    std::vector<int> withoutTargets;
    std::vector<int> untouched;  // targets that stay at status 0 and keep waiting, lists empty
    std::vector<int> converted;  // targets that still convert
};
const MissingCase kMissing[] = {
    {"without P45", {45}, {}, {1001, 1002, 1003, 1004, 1005, 1006, 1007}, {1000, 758, 761}},
    {"without P50", {50}, {}, {1005, 1006, 1007}, {1001, 1002, 1003, 1004}},
    {"without P24", {24}, {}, {1000, 1071}, {701, 702, 703, 700}},
    {"without P101", {101}, {}, {760}, {758}},
    {"without target P0702", {}, {702}, {1000}, {701, 703}},
    {"without target P1121", {}, {1121}, {1135}, {1120}},
    {"without target P0758", {}, {758}, {761}, {760}},
    {"without P1", {1}, {}, {5}, {1120}},
    {"without P4", {4}, {}, {1130, 1131, 1132, 1133}, {1040}},
};

TEST(Rules01to42Missing, AMissingKeyLeavesOnlyItsRulesUnconverted) {
    for (const MissingCase& c : kMissing) {
        SCOPED_TRACE(c.name);
        ConvertFixture f;
        AddFullCatalogue(f, c.withoutSources, c.withoutTargets);
        f.Run();
        for (const int target : c.untouched) {
            EXPECT_EQ(f.Status(target), ParTypeNotConverted) << "P" << target;
            EXPECT_TRUE(f.Waiting(target)) << "P" << target;
            EXPECT_TRUE(f.SourceList(target).empty()) << "P" << target;
            EXPECT_TRUE(f.LinkList(target).empty()) << "P" << target;
            EXPECT_EQ(f.SValue(target), "") << "P" << target;
        }
        for (const int target : c.converted) {
            EXPECT_NE(f.Status(target), ParTypeNotConverted) << "P" << target;
            EXPECT_FALSE(f.Waiting(target)) << "P" << target;
        }
    }
}

}  // namespace
}  // namespace paramorph::testing
