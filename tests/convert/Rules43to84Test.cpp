// Conversion rules 43 to 84 (P0731 ... P3900): every rule through its branches, its lists, and
// the cases where a rule ends early (missing keys, values that are no numbers, targets written
// by earlier rules). Values are checked as the DNL file sees them: through SValue.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ConvertFixture.h"
#include "model/ValueFormat.h"

namespace paramorph::testing {
namespace {

std::string Illegal(int kr3Number) {
    return "Illegal Setting of KR3-Parameter P" + std::to_string(kr3Number);
}

// A source value to set before the run. dataType 0 keeps the source's format (from its default
// text); 7 makes it a text parameter, 2 to 6 a decimal one.
struct Setting {
    int number;
    std::string value;
    int dataType = 0;
};

void Apply(ConvertFixture& f, const std::vector<Setting>& settings) {
    for (const Setting& s : settings) {
        CParameterKR3& record = f.K3(s.number);
        if (s.dataType != 0) record.SetDataType(s.dataType);
        record.SetSValue(s.value);
        ASSERT_FALSE(record.BadValue()) << "P" << s.number << " = " << s.value;
    }
}

// A target value as loaded from the description, before any rule: the record still waits.
void Load(ConvertFixture& f, int target, const std::string& text) {
    CParameterKR4& record = f.K4(target);
    record.SetSValue(text);
    ASSERT_FALSE(record.BadValue()) << "P" << target << " = " << text;
    record.SetUserInputRequested(true);
}

// ---------------------------------------------------------------------------------------------
// Branches of every rule, over the full catalogue with neutral settings
// ---------------------------------------------------------------------------------------------

enum class Outcome {
    Shows,    // the target's value text is `expected`
    Message,  // the target's value is the message text `expected`
    Kept,     // nothing written: the target keeps the value `expected` loaded before the run
    Waits,    // the rule ended without a result: the target keeps the value `expected` and
              // waits for a decision (status 0), whatever status the rule began with
};

struct RuleCase {
    std::string name;
    std::vector<Setting> settings;
    int target;
    Outcome outcome;
    std::string expected;
    int status;
};

std::ostream& operator<<(std::ostream& out, const RuleCase& c) { return out << c.name; }

RuleCase Shows(std::string name, std::vector<Setting> settings, int target, std::string value,
               int status) {
    return {std::move(name), std::move(settings), target, Outcome::Shows, std::move(value), status};
}
RuleCase Message(std::string name, std::vector<Setting> settings, int target, std::string text,
                 int status) {
    return {std::move(name),  std::move(settings), target,
            Outcome::Message, std::move(text),     status};
}
RuleCase Keeps(std::string name, std::vector<Setting> settings, int target, std::string loaded,
               int status) {
    return {std::move(name), std::move(settings), target, Outcome::Kept, std::move(loaded), status};
}
RuleCase Waits(std::string name, std::vector<Setting> settings, int target, std::string loaded,
               int status) {
    return {std::move(name), std::move(settings), target,
            Outcome::Waits,  std::move(loaded),   status};
}

constexpr int kConverted = ParTypeConverted;
constexpr int kCopied = ParTypeCopied;

// Sets that make rule 14 write P0700 = 1, 2 and 5.
const std::vector<Setting> kP0700Is1 = {{910, "0"}, {7, "1"}};
const std::vector<Setting> kP0700Is2 = {{910, "0"}, {7, "0"}};

std::vector<Setting> With(std::vector<Setting> base, std::vector<Setting> more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Motor data of the 50 Hz and 60 Hz standard motor (P82 to P85 and P89 all 0).
std::vector<Setting> StandardMotor(const char* p101, const char* p81) {
    return {{101, p101}, {81, p81}, {82, "0"}, {83, "0.00"}, {84, "0"}, {85, "0.00"}, {89, "0.00"}};
}

const std::vector<RuleCase> kRuleCases = {
    // 43 P0731: binector texts of SourceMapP0731
    Shows("P0731_P61_0", {{61, "0"}}, 731, "0", kConverted),
    Shows("P0731_P61_1", {{61, "1"}}, 731, "52:2", kConverted),
    Shows("P0731_P61_4", {{61, "4"}}, 731, "52:12", kConverted),
    Shows("P0731_P61_10", {{61, "10"}}, 731, "52:11", kConverted),
    Shows("P0731_P61_12", {{61, "12"}}, 731, "52:10", kConverted),
    Shows("P0731_P61_13", {{61, "13"}}, 731, "53:11", kConverted),
    Message("P0731_P61_11", {{61, "11"}}, 731, "Setting on KR4 not possible", kConverted),
    Message("P0731_P61_14", {{61, "14"}}, 731, Illegal(61), kConverted),
    Message("P0731_P61_negative", {{61, "-1"}}, 731, Illegal(61), kConverted),
    // Whole numbers are taken with a half going to the even neighbour.
    Shows("P0731_P61_2_5", {{61, "2.5", 2}}, 731, "53:1", kConverted),
    Shows("P0731_P61_3_5", {{61, "3.5", 2}}, 731, "52:12", kConverted),
    Shows("P0731_P61_0_5", {{61, "0.5", 2}}, 731, "0", kConverted),
    Shows("P0731_P61_9_5", {{61, "9.5", 2}}, 731, "52:11", kConverted),
    Message("P0731_P61_10_5", {{61, "10.5", 2}}, 731, Illegal(61), kConverted),
    Message("P0731_P61_11_5", {{61, "11.5", 2}}, 731, Illegal(61), kConverted),
    Waits("P0731_P61_text", {{61, "52:12", 7}}, 731, "0", kConverted),

    // 44 P1215: P0731 = "52:12" first, then P62
    Shows("P1215_P0731_52_12_P62_2", {{61, "4"}, {62, "2"}}, 1215, "1", kConverted),
    Shows("P1215_P0731_52_12_by_rounding", {{61, "3.5", 2}, {62, "0"}}, 1215, "1", kConverted),
    Shows("P1215_P62_0", {{61, "1"}, {62, "0"}}, 1215, "0", kConverted),
    Shows("P1215_P62_4", {{61, "1"}, {62, "4"}}, 1215, "1", kConverted),
    Message("P1215_P62_2", {{61, "1"}, {62, "2"}}, 1215, Illegal(62), kConverted),
    Message("P1215_P0731_message_P62_1", {{61, "11"}, {62, "1"}}, 1215, Illegal(62), kConverted),

    // 45 to 47: copies
    Shows("P1216_copy", {{63, "12.5"}}, 1216, "12.5", kCopied),
    Shows("P1217_copy", {{64, "7.3"}}, 1217, "7.3", kCopied),
    Shows("P2170_copy", {{65, "250.0"}}, 2170, "250.0", kCopied),
    // A copy of a value the file did not give converts nothing: the target waits.
    Waits("P1216_copy_empty", {{63, ""}}, 1216, "", kCopied),

    // 48 P1236
    Shows("P1236_P66_1", {{66, "1"}}, 1236, "100", kConverted),
    Shows("P1236_P66_0", {{66, "0"}}, 1236, "0", kConverted),
    Shows("P1236_P66_negative", {{66, "-1"}}, 1236, "0", kConverted),
    Message("P1236_P66_2", {{66, "2"}}, 1236, Illegal(66), kConverted),

    // 49 P1232: bound of P73 by the version P922
    Message("P1232_v3_05_P73_200", {{922, "3.05"}, {73, "200"}}, 1232,
            "Illegal Setting for KR3-Parameter P73 and P922", kConverted),
    Shows("P1232_v3_05_P73_150", {{922, "3.05"}, {73, "150"}}, 1232, "150", kConverted),
    Shows("P1232_v2_10_P73_200", {{922, "2.10"}, {73, "200"}}, 1232, "200", kConverted),
    Message("P1232_v2_10_P73_251", {{922, "2.10"}, {73, "251"}}, 1232,
            "Illegal Setting for KR3-Parameter P73 and P922", kConverted),
    Shows("P1232_v3_00_P73_300", {{922, "3.00"}, {73, "300"}}, 1232, "300", kConverted),

    // 50 P1233: copy of P3
    Shows("P1233_copy", {{3, "12.0"}}, 1233, "12", kCopied),

    // 51 P0335
    Shows("P0335_v3_05_P74_4", {{922, "3.05"}, {74, "4"}}, 335, "0", kConverted),
    Shows("P0335_v3_05_P74_0", {{922, "3.05"}, {74, "0"}}, 335, "0", kConverted),
    Shows("P0335_v3_05_P74_1", {{922, "3.05"}, {74, "1"}}, 335, "1", kConverted),
    Shows("P0335_v2_10_P74_0", {{922, "2.10"}, {74, "0"}}, 335, "1", kConverted),
    Shows("P0335_v3_00_P74_0", {{922, "3.00"}, {74, "0"}}, 335, "1", kConverted),

    // 52 P1800: code table
    Shows("P1800_P76_0", {{76, "0"}}, 1800, "16", kConverted),
    Shows("P1800_P76_1", {{76, "1"}}, 1800, "16", kConverted),
    Shows("P1800_P76_2", {{76, "2"}}, 1800, "8", kConverted),
    Shows("P1800_P76_3", {{76, "3"}}, 1800, "8", kConverted),
    Shows("P1800_P76_5", {{76, "5"}}, 1800, "4", kConverted),
    Shows("P1800_P76_6", {{76, "6"}}, 1800, "2", kConverted),
    Shows("P1800_P76_7", {{76, "7"}}, 1800, "2", kConverted),
    Message("P1800_P76_8", {{76, "8"}}, 1800, Illegal(76), kConverted),
    Message("P1800_P76_fraction", {{76, "1.5", 2}}, 1800, Illegal(76), kConverted),

    // 53 P1300
    Shows("P1300_P77_0", {{77, "0"}}, 1300, "0", kConverted),
    Shows("P1300_P77_1", {{77, "1"}}, 1300, "0", kConverted),
    Shows("P1300_P77_2", {{77, "2"}}, 1300, "2", kConverted),
    Shows("P1300_P77_negative", {{77, "-1"}}, 1300, "2", kConverted),
    Message("P1300_P77_3", {{77, "3"}}, 1300, Illegal(77), kConverted),

    // 54, 55: copies up to 250
    Shows("P1310_P78_250", {{78, "250"}}, 1310, "250", kCopied),
    Message("P1310_P78_251", {{78, "251"}}, 1310, Illegal(78), kCopied),
    Shows("P1312_P79_250", {{79, "250"}}, 1312, "250", kCopied),
    Message("P1312_P79_251", {{79, "251"}}, 1312, Illegal(79), kCopied),

    // 56 P0010 and 84 P3900: standard motor of the line frequency
    Shows("P0010_60Hz_standard", StandardMotor("1", "60.00"), 10, "1", kConverted),
    Shows("P0010_50Hz_standard", StandardMotor("0", "50.00"), 10, "1", kConverted),
    Shows("P0010_60Hz_P81_50", StandardMotor("1", "50.00"), 10, "0", kConverted),
    Shows("P0010_50Hz_P81_60", StandardMotor("0", "60.00"), 10, "0", kConverted),
    Shows("P0010_P101_2_is_60Hz", StandardMotor("2", "60.00"), 10, "1", kConverted),
    Shows("P0010_P82", With(StandardMotor("0", "50.00"), {{82, "1395"}}), 10, "0", kConverted),
    Shows("P0010_P83", With(StandardMotor("0", "50.00"), {{83, "2.50"}}), 10, "0", kConverted),
    Shows("P0010_P84", With(StandardMotor("0", "50.00"), {{84, "230"}}), 10, "0", kConverted),
    Shows("P0010_P85", With(StandardMotor("0", "50.00"), {{85, "0.75"}}), 10, "0", kConverted),
    Shows("P0010_P89", With(StandardMotor("0", "50.00"), {{89, "0.01"}}), 10, "0", kConverted),
    Shows("P3900_50Hz_standard", StandardMotor("0", "50.00"), 3900, "0", kConverted),
    Shows("P3900_P83", With(StandardMotor("0", "50.00"), {{83, "2.50"}}), 3900, "3", kConverted),
    Shows("P3900_60Hz_P81_50", StandardMotor("1", "50.00"), 3900, "3", kConverted),

    // 57 to 61: copies of the motor data
    Shows("P0310_copy", {{81, "60.00"}}, 310, "60.00", kCopied),
    Shows("P0311_copy", {{82, "1420"}}, 311, "1420", kCopied),
    Shows("P0305_copy", {{83, "4.10"}}, 305, "4.10", kCopied),
    Shows("P0304_copy", {{84, "400"}}, 304, "400", kCopied),
    Shows("P0307_copy", {{85, "1.50"}}, 307, "1.50", kCopied),

    // 62 P0610 (loaded value "0" where nothing is written)
    Message("P0610_v2_10_P74_2", {{922, "2.10"}, {74, "2"}}, 610, Illegal(74), kConverted),
    Shows("P0610_v2_10_P74_1", {{922, "2.10"}, {74, "1"}}, 610, "2", kConverted),
    Shows("P0610_v3_50_P74_1", {{922, "3.50"}, {74, "1"}}, 610, "2", kConverted),
    Shows("P0610_v3_50_P74_0", {{922, "3.50"}, {74, "0"}}, 610, "1", kConverted),
    Keeps("P0610_v3_50_P74_2", {{922, "3.50"}, {74, "2"}}, 610, "0", kConverted),
    Keeps("P0610_v4_10_P74_1", {{922, "4.10"}, {74, "1"}}, 610, "0", kConverted),
    Keeps("P0610_v4_00_P74_0", {{922, "4.00"}, {74, "0"}}, 610, "0", kConverted),

    // 63 P0640 and 64 P0350: status by branch
    Shows("P0640_P86_0", {{86, "0"}}, 640, "150.0", kConverted),
    Shows("P0640_P86_120", {{86, "120"}}, 640, "120.0", kCopied),
    Shows("P0350_P89_0", {{89, "0.00"}}, 350, "4.00000", kConverted),
    Shows("P0350_P89_0_5", {{89, "0.50"}}, 350, "0.50000", kCopied),

    // 65 to 68: copies with bounds
    Shows("P2011_P91_31", {{91, "31"}}, 2011, "31", kCopied),
    Message("P2011_P91_32", {{91, "32"}}, 2011, Illegal(91), kCopied),
    Message("P2010_P92_2", {{92, "2"}}, 2010, Illegal(92), kCopied),
    Shows("P2010_P92_3", {{92, "3"}}, 2010, "3", kCopied),
    Shows("P2010_P92_7", {{92, "7"}}, 2010, "7", kCopied),
    Message("P2010_P92_8", {{92, "8"}}, 2010, Illegal(92), kCopied),
    Shows("P2014_P93_240", {{93, "240"}}, 2014, "240", kCopied),
    Message("P2014_P93_241", {{93, "241"}}, 2014, Illegal(93), kCopied),
    Shows("P2000_P94_650", {{94, "650.00"}}, 2000, "650.00", kCopied),
    Message("P2000_P94_650_01", {{94, "650.01"}}, 2000, Illegal(94), kCopied),

    // 69 P2009
    Shows("P2009_P95_0", {{95, "0"}}, 2009, "1", kConverted),
    Shows("P2009_P95_1", {{95, "1"}}, 2009, "0", kConverted),
    Message("P2009_P95_2", {{95, "2"}}, 2009, "Not possible on KR4", kConverted),
    Message("P2009_P95_3", {{95, "3"}}, 2009, Illegal(95), kConverted),

    // 70 P0100
    Shows("P0100_P101_0", {{101, "0"}}, 100, "0", kConverted),
    Message("P0100_P101_1", {{101, "1"}}, 100, "Set Using DIP Switch 2", kConverted),
    Message("P0100_P101_2", {{101, "2"}}, 100, Illegal(101), kConverted),

    // 71 to 75: binector texts by P0700 (loaded value "0:0" where nothing is written)
    Shows("P0840_P0700_1_P121_1", With(kP0700Is1, {{121, "1"}}), 840, "19:0", kConverted),
    Shows("P0840_P0700_1_P121_0", With(kP0700Is1, {{121, "0"}}), 840, "0", kConverted),
    Shows("P1113_P0700_1_P122_1", With(kP0700Is1, {{122, "1"}}), 1113, "19:6", kConverted),
    Shows("P1113_P0700_1_P122_0", With(kP0700Is1, {{122, "0"}}), 1113, "0", kConverted),
    Shows("P1055_P0700_1_P123_1", With(kP0700Is1, {{123, "1"}}), 1055, "19:8", kConverted),
    Shows("P1035_P0700_1_P124_1", With(kP0700Is1, {{124, "1"}}), 1035, "19:13", kConverted),
    Shows("P1036_P0700_1_P124_1", With(kP0700Is1, {{124, "1"}}), 1036, "19:14", kConverted),
    Shows("P1036_P0700_1_P124_0", With(kP0700Is1, {{124, "0"}}), 1036, "0", kConverted),
    Shows("P0840_P0700_2_P121_0", With(kP0700Is2, {{121, "0"}}), 840, "722:0", kConverted),
    Shows("P0840_P0700_2_P121_1", With(kP0700Is2, {{121, "1"}}), 840, "722:0", kConverted),
    Shows("P1113_P0700_2", With(kP0700Is2, {{122, "1"}}), 1113, "722:1", kConverted),
    Shows("P1055_P0700_2", With(kP0700Is2, {{123, "1"}}), 1055, "0", kConverted),
    Shows("P1035_P0700_2", With(kP0700Is2, {{124, "1"}}), 1035, "0", kConverted),
    Shows("P1036_P0700_2", With(kP0700Is2, {{124, "0"}}), 1036, "0", kConverted),
    Keeps("P0840_P0700_5", {{910, "1"}, {121, "1"}}, 840, "0:0", kConverted),
    Keeps("P1113_P0700_5", {{910, "3"}, {122, "0"}}, 1113, "0:0", kConverted),
    Keeps("P1055_P0700_5", {{910, "1"}, {123, "1"}}, 1055, "0:0", kConverted),
    Keeps("P1035_P0700_5", {{910, "1"}, {124, "1"}}, 1035, "0:0", kConverted),
    Keeps("P1036_P0700_5", {{910, "1"}, {124, "0"}}, 1036, "0:0", kConverted),
    Message("P0840_P121_2", With(kP0700Is1, {{121, "2"}}), 840, Illegal(121), kConverted),
    Message("P1113_P122_2", With(kP0700Is2, {{122, "2"}}), 1113, Illegal(122), kConverted),
    Message("P1055_P123_2", With(kP0700Is1, {{123, "2"}}), 1055, Illegal(123), kConverted),
    Message("P1035_P124_2", With(kP0700Is1, {{124, "2"}}), 1035, Illegal(124), kConverted),
    Message("P1036_P124_2", With(kP0700Is1, {{124, "2"}}), 1036, Illegal(124), kConverted),
    // Rule 14 wrote a message into P0700 (P7 = 2): comparing it ends the rule, except where the
    // source alone decides first.
    Waits("P0840_P0700_message", {{910, "0"}, {7, "2"}, {121, "1"}}, 840, "0:0", kConverted),
    Waits("P1036_P0700_message", {{910, "0"}, {7, "2"}, {124, "0"}}, 1036, "0:0", kConverted),
    Message("P0840_P0700_message_P121_2", {{910, "0"}, {7, "2"}, {121, "2"}}, 840, Illegal(121),
            kConverted),

    // 76 P1110
    Shows("P1110_P125_1", {{125, "1"}}, 1110, "0", kConverted),
    Shows("P1110_P125_0", {{125, "0"}}, 1110, "1", kConverted),
    Message("P1110_P125_2", {{125, "2"}}, 1110, Illegal(125), kConverted),

    // 77 P2200 and the three values that depend on it
    Shows("P2200_P201_1", {{201, "1"}}, 2200, "1", kCopied),
    Shows("P2200_P201_0", {{201, "0"}}, 2200, "0", kCopied),
    Message("P2200_P201_2", {{201, "2"}}, 2200, Illegal(201), kCopied),
    Message("P2280_P2200_1", {{201, "1"}}, 2280, "See application note on using PI loop",
            kConverted),
    Message("P2285_P2200_1", {{201, "1"}}, 2285, "See application note on using PI loop",
            kConverted),
    Message("P2271_P2200_1", {{201, "1"}}, 2271, "See application note on using PI loop",
            kConverted),
    Shows("P2280_P2200_0", {{201, "0"}}, 2280, "3.000", kConverted),
    Shows("P2285_P2200_0", {{201, "0"}}, 2285, "0.000", kConverted),
    Shows("P2271_P2200_0", {{201, "0"}}, 2271, "0", kConverted),
    Message("P2280_P201_2", {{201, "2"}}, 2280, Illegal(201), kConverted),
    Message("P2285_P201_2", {{201, "2"}}, 2285, Illegal(201), kConverted),
    Message("P2271_P201_2", {{201, "2"}}, 2271, Illegal(201), kConverted),

    // 81 P0927 (bit field) and 82 P2104 (loaded "0:0" where nothing is written)
    Shows("P0927_P910_3", {{910, "3"}}, 927, "0000000000001111", kConverted),
    Shows("P0927_P910_4", {{910, "4"}}, 927, "0000000000001111", kConverted),
    Message("P0927_P910_6", {{910, "6"}}, 927, Illegal(910), kConverted),
    Shows("P2104_P910_0", {{910, "0"}}, 2104, "0", kConverted),
    Shows("P2104_P910_1", {{910, "1"}}, 2104, "2036:7", kConverted),
    Shows("P2104_P910_2", {{910, "2"}}, 2104, "0", kConverted),
    Shows("P2104_P910_3", {{910, "3"}}, 2104, "2036:7", kConverted),
    Shows("P2104_P910_4", {{910, "4"}}, 2104, "2036:7", kConverted),
    Message("P2104_P910_6", {{910, "6"}}, 2104, Illegal(910), kConverted),
    Keeps("P2104_P910_negative", {{910, "-1"}}, 2104, "0:0", kConverted),
    Keeps("P2104_P910_fraction", {{910, "2.5", 2}}, 2104, "0:0", kConverted),

    // 83 P0970: what rule 56 wrote into P0010 is 0 or 1, never 30
    Shows("P0970_P0010_1", StandardMotor("0", "50.00"), 970, "0", kConverted),
    Shows("P0970_P0010_0", StandardMotor("0", "60.00"), 970, "0", kConverted),

    // A value that is no number ends the rule at its first comparison: status and lists are
    // set, nothing is written.
    Waits("P1236_P66_text", {{66, "on", 7}}, 1236, "7", kConverted),
    Waits("P1232_P922_text", {{922, "V3", 7}, {73, "100"}}, 1232, "7", kConverted),
    Waits("P0010_P89_text_with_P81_differing", {{101, "0"}, {81, "60.00"}, {89, "R", 7}}, 10, "7",
          kConverted),
    Waits("P2200_P201_text", {{201, "x", 7}}, 2200, "0:0", kCopied),
    Waits("P1310_P78_text", {{78, "x", 7}}, 1310, "7", kCopied),
    // A text that reads as a number counts as that number.
    Shows("P1236_P66_numeric_text", {{66, "1", 7}}, 1236, "100", kConverted),
    Shows("P2200_P201_numeric_text", {{201, "1", 7}}, 2200, "1", kCopied),
    // A copy takes a text over as a text.
    Shows("P1216_copy_text", {{63, "12.5", 7}}, 1216, "12.5", kCopied),
};

// Values loaded into the targets before the run, so that "nothing written" can be seen.
void LoadTargetValues(ConvertFixture& f) {
    for (const int binector : {840, 1113, 1055, 1035, 1036, 2200, 2104}) Load(f, binector, "0:0");
    Load(f, 610, "0");
    Load(f, 731, "0");
    for (const int integer : {1236, 1232, 10, 1310}) Load(f, integer, "7");
}

class Rules43To84 : public ::testing::TestWithParam<RuleCase> {};

TEST_P(Rules43To84, WritesTheTableValue) {
    const RuleCase& c = GetParam();
    ConvertFixture f;
    AddFullCatalogue(f);
    LoadTargetValues(f);
    Apply(f, c.settings);
    if (::testing::Test::HasFatalFailure()) return;
    f.Run();

    const CParameterKR4& target = f.K4(c.target);
    switch (c.outcome) {
        case Outcome::Shows:
            EXPECT_EQ(target.SValue(), c.expected);
            EXPECT_FALSE(target.BadValue());
            break;
        case Outcome::Message:
            // Written as a text, and shown as the value text whatever the target's format.
            EXPECT_EQ(target.Value(), ParValue::Text(c.expected));
            EXPECT_EQ(target.SValue(), c.expected);
            break;
        case Outcome::Kept:
        case Outcome::Waits:
            EXPECT_EQ(target.SValue(), c.expected);
            EXPECT_EQ(target.Value().AsText(), c.expected);
            break;
    }
    if (c.outcome == Outcome::Waits) {
        // The rule ended without a result (a text where it compares numbers, no value to copy):
        // it converted nothing, so the target waits for a decision with what it held.
        EXPECT_EQ(f.Status(c.target), ParTypeNotConverted);
        EXPECT_TRUE(f.Waiting(c.target));
    } else {
        EXPECT_EQ(f.Status(c.target), c.status);
        EXPECT_FALSE(f.Waiting(c.target));
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Rules43To84, ::testing::ValuesIn(kRuleCases),
                         [](const ::testing::TestParamInfo<RuleCase>& info) {
                             return info.param.name;
                         });

// ---------------------------------------------------------------------------------------------
// Lists, status and values of every rule over the neutral catalogue
// ---------------------------------------------------------------------------------------------

struct NeutralRow {
    int rule;
    int target;
    std::string value;
    int status;
    std::vector<int> sources;
    std::vector<int> links;
};

TEST(Rules43To84Neutral, EveryRuleFillsItsListsInOrder) {
    const std::vector<int> motor = {81, 82, 83, 84, 85, 89, 101};
    // The neutral catalogue: P61 6, P62 0, P74 1, P922 3.05, P82 1395 (motor data not standard),
    // P86 150, P89 0, P910 0 with P7 0 (P0700 = 2), P201 0.
    const std::vector<NeutralRow> rows = {
        {43, 731, "52:3", kConverted, {61}, {}},
        {44, 1215, "0", kConverted, {62}, {731}},
        {45, 1216, "0.0", kCopied, {63}, {}},
        {46, 1217, "0.0", kCopied, {64}, {}},
        {47, 2170, "1.0", kCopied, {65}, {}},
        {48, 1236, "0", kConverted, {66}, {}},
        {49, 1232, "0", kConverted, {73, 922}, {}},
        {50, 1233, "10", kCopied, {3}, {}},
        {51, 335, "1", kConverted, {74, 922}, {}},
        {52, 1800, "4", kConverted, {76}, {}},
        {53, 1300, "0", kConverted, {77}, {}},
        {54, 1310, "100", kCopied, {78}, {}},
        {55, 1312, "0", kCopied, {79}, {}},
        {56, 10, "0", kConverted, motor, {}},
        {57, 310, "50.00", kCopied, {81}, {}},
        {58, 311, "1395", kCopied, {82}, {}},
        {59, 305, "3.20", kCopied, {83}, {}},
        {60, 304, "230", kCopied, {84}, {}},
        {61, 307, "0.75", kCopied, {85}, {}},
        {62, 610, "2", kConverted, {74, 922}, {}},
        {63, 640, "150.0", kCopied, {86}, {}},
        {64, 350, "4.00000", kConverted, {89}, {}},
        {65, 2011, "0", kCopied, {91}, {}},
        {66, 2010, "6", kCopied, {92}, {}},
        {67, 2014, "0", kCopied, {93}, {}},
        {68, 2000, "50.00", kCopied, {94}, {}},
        {69, 2009, "1", kConverted, {95}, {}},
        {70, 100, "0", kConverted, {101}, {}},
        {71, 840, "722:0", kConverted, {121}, {700}},
        {72, 1113, "722:1", kConverted, {122}, {700}},
        {73, 1055, "0", kConverted, {123}, {700}},
        {74, 1035, "0", kConverted, {124}, {700}},
        {75, 1036, "0", kConverted, {124}, {700}},
        {76, 1110, "0", kConverted, {125}, {}},
        {77, 2200, "0", kCopied, {201}, {}},
        {78, 2280, "3.000", kConverted, {201}, {2200}},
        {79, 2285, "0.000", kConverted, {201}, {2200}},
        {80, 2271, "0", kConverted, {201}, {2200}},
        {81, 927, "0000000000001111", kConverted, {910}, {}},
        {82, 2104, "0", kConverted, {910}, {}},
        {83, 970, "0", kConverted, {}, {10}},
        {84, 3900, "3", kConverted, motor, {}},
    };
    ConvertFixture f;
    AddFullCatalogue(f);
    f.Run();
    for (const NeutralRow& row : rows) {
        SCOPED_TRACE("rule " + std::to_string(row.rule) + ", P" + std::to_string(row.target));
        EXPECT_EQ(f.SValue(row.target), row.value);
        EXPECT_EQ(f.Status(row.target), row.status);
        EXPECT_FALSE(f.Waiting(row.target));
        EXPECT_EQ(f.SourceList(row.target), row.sources);
        EXPECT_EQ(f.LinkList(row.target), row.links);
    }
}

// The indexed targets of rules 43 to 84 carry their index-0 result to the other indices.
TEST(Rules43To84Neutral, IndexedTargetsCarryTheResult) {
    ConvertFixture f;
    AddFullCatalogue(f);
    f.K3(61).SetSValue("4");
    f.Run();
    for (const int index : {1, 2}) {
        EXPECT_EQ(f.SValue(731, index), "52:12");
        EXPECT_EQ(f.Status(731, index), kConverted);
        EXPECT_EQ(f.K4(731, index).loginfo().ColKR3Objects(), f.K4(731).loginfo().ColKR3Objects());
    }
}

// ---------------------------------------------------------------------------------------------
// Rules that end at their look-ups
// ---------------------------------------------------------------------------------------------

void ExpectUntouched(const ConvertFixture& f, int target, const std::string& loaded) {
    SCOPED_TRACE("P" + std::to_string(target));
    EXPECT_EQ(f.SValue(target), loaded);
    EXPECT_EQ(f.Status(target), ParTypeNotConverted);
    EXPECT_TRUE(f.Waiting(target));
    const CLogInfo& log = f.K4(target).loginfo();
    EXPECT_TRUE(log.PeekColKR3Objects() == nullptr || log.PeekColKR3Objects()->empty());
    EXPECT_TRUE(log.PeekColKR4Objects() == nullptr || log.PeekColKR4Objects()->empty());
}

// A source set without the firmware version P922 leaves the three rules that read it
// unconverted; the other rules still run.
TEST(Rules43To84MissingKeys, WithoutP922TheVersionRulesDoNothing) {
    ConvertFixture f;
    AddFullCatalogue(f, {922});
    Load(f, 1232, "7");
    Load(f, 335, "2");
    Load(f, 610, "0");
    f.K3(73).SetSValue("200");
    f.K3(74).SetSValue("0");
    f.Run();
    ExpectUntouched(f, 1232, "7");
    ExpectUntouched(f, 335, "2");
    ExpectUntouched(f, 610, "0");
    // Neighbours of the three in the catalogue order ran.
    EXPECT_EQ(f.SValue(1236), "0");
    EXPECT_EQ(f.Status(1233), kCopied);
    EXPECT_EQ(f.SValue(1800), "4");
    EXPECT_EQ(f.Status(640), kCopied);
    EXPECT_EQ(f.SValue(350), "4.00000");
}

struct MissingKeyCase {
    std::string name;
    std::vector<int> withoutSources;
    std::vector<int> withoutTargets;
    std::vector<int> untouched;  // targets present in the set that must stay as loaded
};

std::ostream& operator<<(std::ostream& out, const MissingKeyCase& c) { return out << c.name; }

class Rules43To84MissingKey : public ::testing::TestWithParam<MissingKeyCase> {};

TEST_P(Rules43To84MissingKey, EndsTheRuleBeforeAnythingChanges) {
    const MissingKeyCase& c = GetParam();
    ConvertFixture f;
    AddFullCatalogue(f, c.withoutSources, c.withoutTargets);
    for (const int target : c.untouched) Load(f, target, f.K4(target).SDefault());
    f.Run();
    for (const int target : c.untouched) ExpectUntouched(f, target, f.K4(target).SDefault());
}

const std::vector<MissingKeyCase> kMissingKeyCases = {
    // Rule 44 needs the target P0731 that rule 43 writes.
    {"P1215_without_target_P0731", {}, {731}, {1215}},
    // Rules 71 to 75 need the target P0700.
    {"P0840_to_P1036_without_target_P0700", {}, {700}, {840, 1113, 1055, 1035, 1036}},
    // Rules 78 to 80 need the target P2200.
    {"P2280_P2285_P2271_without_target_P2200", {}, {2200}, {2280, 2285, 2271}},
    // Rule 83 needs the target P0010.
    {"P0970_without_target_P0010", {}, {10}, {970}},
    // One missing motor source stops rules 56 and 84 (and the copy of that source).
    {"P0010_P3900_without_P89", {89}, {}, {10, 3900, 350}},
    {"P0010_P3900_without_P101", {101}, {}, {10, 3900, 100}},
    {"P2200_and_dependants_without_P201", {201}, {}, {2200, 2280, 2285, 2271}},
    {"P0927_P2104_without_P910", {910}, {}, {927, 2104}},
    {"P0731_without_P61", {61}, {}, {731}},
    {"P1215_without_P62", {62}, {}, {1215}},
};

INSTANTIATE_TEST_SUITE_P(Catalogue, Rules43To84MissingKey, ::testing::ValuesIn(kMissingKeyCases),
                         [](const ::testing::TestParamInfo<MissingKeyCase>& info) {
                             return info.param.name;
                         });

// Rule 44 with P0731 missing its own rule: an empty P0731 is no "52:12", P62 decides.
TEST(Rules43To84MissingKeys, P1215ReadsAnEmptyP0731WhenRule43DidNotRun) {
    ConvertFixture f;
    AddFullCatalogue(f, {61});
    f.K3(62).SetSValue("4");
    f.Run();
    EXPECT_EQ(f.SValue(731), "");
    EXPECT_EQ(f.Status(731), ParTypeNotConverted);
    EXPECT_EQ(f.SValue(1215), "1");
    EXPECT_EQ(f.LinkList(1215), std::vector<int>{731});
}

// Rule 83: only a P0010 that rule 56 left at a loaded value of 30 gives 1.
TEST(Rules43To84MissingKeys, P0970IsOneOnlyForALoadedP0010Of30) {
    ConvertFixture f;
    AddFullCatalogue(f, {85});
    Load(f, 10, "30");
    f.Run();
    EXPECT_EQ(f.SValue(10), "30");
    EXPECT_EQ(f.Status(10), ParTypeNotConverted);
    EXPECT_EQ(f.SValue(970), "1");
    EXPECT_EQ(f.Status(970), kConverted);
    EXPECT_EQ(f.LinkList(970), std::vector<int>{10});
}

// ---------------------------------------------------------------------------------------------
// ConvertP0640 and ConvertP0350: the status is set after the value
// ---------------------------------------------------------------------------------------------

struct StatusLaterCase {
    int target;
    int source;
};

TEST(Rules43To84StatusLater, AFailedComparisonLeavesTheLoadedStatus) {
    for (const StatusLaterCase c : {StatusLaterCase{640, 86}, StatusLaterCase{350, 89}}) {
        SCOPED_TRACE("P" + std::to_string(c.target));
        ConvertFixture f;
        AddFullCatalogue(f);
        Load(f, c.target, "1.5");
        const std::string loaded = f.SValue(c.target);
        f.K3(c.source).SetDataType(FormatText);
        f.K3(c.source).SetSValue("abc");
        f.Run();
        // Steps before the decision were made: input no longer requested, the source listed.
        EXPECT_FALSE(f.Waiting(c.target));
        EXPECT_EQ(f.SourceList(c.target), std::vector<int>{c.source});
        // The status comes only with a value: still the one it was loaded with.
        EXPECT_EQ(f.Status(c.target), ParTypeNotConverted);
        EXPECT_EQ(f.SValue(c.target), loaded);
    }
}

TEST(Rules43To84StatusLater, P0350TakesACopyOfItsOwnDefault) {
    ConvertFixture f;
    AddFullCatalogue(f);
    Load(f, 350, "9.5");
    f.K3(89).SetSValue("0");
    f.Run();
    CParameterKR4& p0350 = f.K4(350);
    EXPECT_EQ(p0350.SValue(), p0350.SDefault());
    EXPECT_EQ(p0350.Value(), p0350.Default());
    EXPECT_TRUE(p0350.IsDefault());
    EXPECT_EQ(f.Status(350), kConverted);
    // The value is a copy: changing it leaves the default alone.
    p0350.SetSValue("2.5");
    EXPECT_EQ(p0350.SDefault(), "4.00000");
    EXPECT_EQ(p0350.Default(), ParValue::Float32(4.0F));
}

}  // namespace
}  // namespace paramorph::testing
