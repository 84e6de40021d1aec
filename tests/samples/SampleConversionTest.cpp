// The conversion over the sample sets: every target the rules write exists in the sample
// target sets and has a type that takes what the rules write (numbers within the limits,
// enumeration values with a text, binector and connector texts naming real outputs), and the
// three convertible sample files give the results the sample README describes.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include "SampleInstallation.h"
#include "convert/CConvert.h"
#include "description/SourceDescription.h"
#include "description/TargetDescription.h"
#include "files/SourceDnlFile.h"
#include "model/UnitTable.h"
#include "model/ValueFormat.h"
#include "support/DescriptionFixture.h"

namespace paramorph::samples {
namespace {

using testsupport::RecordingSink;

// The targets of the 84 rules, in rule order.
constexpr int kRuleTargets[] = {
    5,    1120, 1121, 1135, 1130, 1131, 1132, 1133, 1040, 701,  702,  703,  1000, 700,
    3,    1031, 1080, 1082, 1091, 1210, 1200, 1134, 758,  760,  761,  757,  756,  1071,
    1092, 1093, 1094, 1058, 1059, 1060, 1061, 1001, 1002, 1003, 1004, 1005, 1006, 1007,
    731,  1215, 1216, 1217, 2170, 1236, 1232, 1233, 335,  1800, 1300, 1310, 1312, 10,
    310,  311,  305,  304,  307,  610,  640,  350,  2011, 2010, 2014, 2000, 2009, 100,
    840,  1113, 1055, 1035, 1036, 1110, 2200, 2280, 2285, 2271, 927,  2104, 970,  3900};
static_assert(std::size(kRuleTargets) == 84);

const std::string kTargetVersions[] = {"010", "012"};

// A source file opened, its source set loaded and filled, a target set loaded and converted:
// the steps of the program's Open and Convert commands.
struct ConvertedSample {
    RecordingSink sink;
    SourceFileResult opened;
    ColKR3Set kr3;
    TargetDescription description;
    TargetParameterSet target;

    CParameterKR4& At(int number, int index = 0) {
        CParameterKR4* record =
            target.ColKR4.Find(std::to_string(number) + "." + std::to_string(index));
        if (record == nullptr) throw std::runtime_error("no target P" + std::to_string(number));
        return *record;
    }
};

// Source values put over those of the file before the conversion: number and value text.
using Overrides = std::vector<std::pair<int, std::string>>;

void Convert(const std::string& file, const std::string& targetVersion, ConvertedSample& out,
             const Overrides& overrides = {}) {
    BuildUnitTable();
    out.opened = OpenSourceFile(DnlFile(file), out.sink);
    ASSERT_TRUE(out.opened.ok);
    std::string sourceVersion = out.opened.info.sourceVersion;
    if (sourceVersion.empty()) {
        // Without a header the version comes from the device folder; the one installed is taken.
        const auto installed = InstalledVersions("krst_", 50);
        ASSERT_EQ(installed.size(), 1u);
        sourceVersion = installed[0];
    }
    ASSERT_TRUE(LoadSourceSet(FilesOf("krst_" + sourceVersion), out.sink, out.kr3));
    ASSERT_TRUE(ReadSourceValues(DnlFile(file), out.kr3, out.sink));
    for (const auto& [number, value] : overrides) {
        CParameterKR3* record = out.kr3.Find(std::to_string(number) + ".0");
        ASSERT_NE(record, nullptr) << "P" << number;
        record->SetSValue(value);
        ASSERT_FALSE(record->BadValue()) << "P" << number << " = " << value;
    }
    ASSERT_TRUE(
        out.description.LoadTargetSet(FilesOf("kr4s_" + targetVersion), out.sink, out.target));
    CConvert convert;
    convert.SetColKR3(&out.kr3);
    convert.SetColKR4(&out.target.ColKR4);
    convert.ConvertKR4S();
    out.description.CloseTargetDescriptionFiles();
    ASSERT_EQ(out.sink.Count(), 0u);
}

// "722:0" -> {722, 0}; nothing for a text of another form.
std::optional<std::pair<int, int>> Reference(std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    int number = 0;
    int index = 0;
    const char* end = text.data() + text.size();
    const auto first = std::from_chars(text.data(), text.data() + colon, number);
    const auto second = std::from_chars(text.data() + colon + 1, end, index);
    if (colon == 0 || first.ptr != text.data() + colon || first.ec != std::errc() ||
        second.ptr != end || second.ec != std::errc() || colon + 1 == text.size()) {
        return std::nullopt;
    }
    return std::make_pair(number, index);
}

// The value a rule left in a target record fits the record's type.
void ExpectValueFits(const CParameterKR4& record, const TargetParameterSet& set) {
    const std::string& key = record.key();
    EXPECT_FALSE(record.BadValue()) << key << ": the record refused the value the rule wrote";
    const ParValue& value = record.Value();
    if (value.IsEmpty()) return;  // the rule kept the loaded value
    EXPECT_FALSE(record.SValue().empty()) << key;
    if (value.IsNumber()) {
        EXPECT_NE(record.DataType(), FormatText) << key << ": a number for an input";
        if (IsNumericFormat(record.DataType())) {
            EXPECT_GE(value.AsDouble(), record.LowerLimit().AsDouble())
                << key << " = " << record.SValue();
            EXPECT_LE(value.AsDouble(), record.UpperLimit().AsDouble())
                << key << " = " << record.SValue();
        }
        if (record.ParType2() == ParType2Enumeration) {
            EXPECT_FALSE(record.valueText().empty())
                << key << ": no text for the value " << record.SValue();
        }
        if (record.ParType2() == ParType2BitField) {
            EXPECT_LT(HighestBit(static_cast<std::int32_t>(value.AsDouble())),
                      record.numberOfEnumLines() / 2)
                << key << ": a bit without texts is set";
        }
        return;
    }
    ASSERT_TRUE(value.IsText()) << key;
    const std::string& text = value.TextValue();
    EXPECT_EQ(record.SValue(), text) << key;
    if (const auto reference = Reference(text)) {
        const auto [number, index] = *reference;
        ASSERT_TRUE(record.IsBinectorIn() || record.IsConnectorIn())
            << key << " = " << text << ": an output named for a parameter that is no input";
        EXPECT_EQ(record.DataType(), FormatText) << key;
        if (record.IsBinectorIn()) {
            CParameterKR4* output = set.BinectorSources.Find(std::to_string(number) + ".0");
            ASSERT_NE(output, nullptr) << key << " = " << text << ": no such binector output";
            if (output->ParType2() == ParType2BitField) {
                EXPECT_LT(index, output->numberOfEnumLines() / 2)
                    << key << " = " << text << ": no such bit";
            } else {
                EXPECT_EQ(index, 0) << key << " = " << text;
            }
        } else {
            EXPECT_NE(
                set.ConnectorSources.Find(std::to_string(number) + "." + std::to_string(index)),
                nullptr)
                << key << " = " << text << ": no such connector output";
        }
    } else if ((text == "0" || text == "1") && record.DataType() == FormatText) {
        // A fixed signal for a binector or connector input.
        EXPECT_TRUE(record.IsBinectorIn() || record.IsConnectorIn()) << key;
    }
}

class SampleConversion : public ::testing::TestWithParam<std::tuple<std::string, std::string>> {};

TEST_P(SampleConversion, EveryRuleTargetExistsAndTakesWhatTheRulesWrite) {
    const auto& [file, version] = GetParam();
    ConvertedSample sample;
    ASSERT_NO_FATAL_FAILURE(Convert(file, version, sample));
    for (int number : kRuleTargets) {
        EXPECT_NE(sample.target.ColKR4.Find(std::to_string(number) + ".0"), nullptr)
            << "P" << number << " is missing in kr4s_" << version;
    }
    for (const CParameterKR4& record : sample.target.ColKR4) {
        const int status = record.loginfo().ParType();
        if (status == ParTypeConverted || status == ParTypeCopied) {
            ExpectValueFits(record, sample.target);
        } else {
            EXPECT_FALSE(record.BadValue()) << record.key();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleConversion,
                         ::testing::Combine(::testing::Values("conveyor.dnl", "pump-no-header.dnl",
                                                              "rule-branches.dnl"),
                                            ::testing::ValuesIn(kTargetVersions)),
                         [](const auto& info) {
                             std::string name =
                                 std::get<0>(info.param) + "_" + std::get<1>(info.param);
                             for (char& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

// The source parameters the rules read.
constexpr int kRuleSources[] = {1,  2,  3,  4,   5,   6,   7,   9,   11,  12,  13,  14, 15, 16, 17,
                                18, 21, 22, 23,  24,  27,  28,  29,  31,  32,  33,  34, 41, 42, 43,
                                44, 45, 46, 47,  48,  50,  51,  52,  53,  61,  62,  63, 64, 65, 66,
                                73, 74, 76, 77,  78,  79,  81,  82,  83,  84,  85,  86, 89, 91, 92,
                                93, 94, 95, 101, 121, 122, 123, 124, 125, 201, 910, 922};

std::string WithDecimals(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// One conversion per case: every value a generation-3 drive admits for a parameter the rules
// read (each code of a small range, the limits of a wide one and the value above its lower
// limit), one parameter at a time over
// the conveyor's settings, and the combinations that reach the branches one parameter alone
// cannot.
std::vector<Overrides> SweepCases() {
    const auto source = LoadSource("krst_031");
    std::vector<Overrides> cases;
    for (int number : kRuleSources) {
        const descgen::ParameterSource* p = nullptr;
        for (const auto& candidate : source.parameters) {
            if (candidate.number == number) p = &candidate;
        }
        if (p == nullptr) {
            ADD_FAILURE() << "P" << number << " is missing in krst_031";
            continue;
        }
        if (!p->lowerLimit) continue;  // read-only values without limits: see the cases below
        const std::size_t dot = p->defaultText.find('.');
        const int decimals =
            dot == std::string::npos ? 0 : static_cast<int>(p->defaultText.size() - dot - 1);
        const double lower = *p->lowerLimit;
        const double upper = *p->upperLimit;
        if (decimals == 0 && upper - lower <= 30) {
            for (double v = lower; v <= upper; ++v) cases.push_back({{number, WithDecimals(v, 0)}});
        } else {
            // The lower limit is often a code of its own (0: not set), so the next value is taken
            // too.
            const double step = std::pow(10.0, -decimals);
            for (double v : {lower, lower + step, upper}) {
                cases.push_back({{number, WithDecimals(v, decimals)}});
            }
        }
    }
    // The software version decides rules 49, 51 and 62.
    for (const char* version : {"2.10", "3.00", "3.50", "4.10"}) {
        for (const char* p74 : {"0", "1", "2", "4"}) {
            cases.push_back({{922, version}, {74, p74}, {73, "250"}});
        }
    }
    // The operator panel as command source with every key enabled: the texts of column A.
    cases.push_back({{7, "1"}, {121, "1"}, {122, "1"}, {123, "1"}, {124, "1"}});
    // Fixed frequencies chosen by the codes of the digital inputs.
    for (const char* code : {"6", "11", "13", "17", "18"}) {
        for (const char* p24 : {"0", "1", "2"}) cases.push_back({{6, "2"}, {51, code}, {24, p24}});
    }
    // The analog input scaled with a minimum frequency.
    cases.push_back({{21, "10.00"}, {22, "50.00"}, {23, "1"}});
    cases.push_back({{21, "10.00"}, {22, "60.00"}, {23, "2"}, {101, "1"}});
    // Motor data as a generation-3 drive keeps them before anyone entered them.
    cases.push_back({{81, "60.00"},
                     {82, "0"},
                     {83, "0.00"},
                     {84, "0"},
                     {85, "0.00"},
                     {89, "0.00"},
                     {101, "1"}});
    return cases;
}

std::string Describe(const Overrides& overrides) {
    std::string text;
    for (const auto& [number, value] : overrides) {
        text += (text.empty() ? "P" : ", P") + std::to_string(number) + " = " + value;
    }
    return text;
}

TEST(SampleConversionSweep, WhatTheRulesWriteForAnyGeneration3SettingFitsTheTargetSet) {
    const auto cases = SweepCases();
    ASSERT_FALSE(cases.empty());
    for (const Overrides& overrides : cases) {
        SCOPED_TRACE(Describe(overrides));
        ConvertedSample sample;
        ASSERT_NO_FATAL_FAILURE(Convert("conveyor.dnl", "012", sample, overrides));
        for (const CParameterKR4& record : sample.target.ColKR4) {
            const int status = record.loginfo().ParType();
            if (status == ParTypeConverted || status == ParTypeCopied)
                ExpectValueFits(record, sample.target);
        }
    }
}

struct Expected {
    int number;
    const char* value;  // the value text, as the target file shows it
    int status;
};

void ExpectResults(ConvertedSample& sample, std::initializer_list<Expected> results) {
    for (const Expected& e : results) {
        const CParameterKR4& record = sample.At(e.number);
        EXPECT_EQ(record.SValue(), e.value) << "P" << e.number;
        EXPECT_EQ(record.loginfo().ParType(), e.status) << "P" << e.number;
        if (record.isIndexed()) {
            // The other indices carry the value of index 0.
            const CParameterKR4& last = sample.At(e.number, record.indexCount() - 1);
            EXPECT_EQ(last.SValue(), record.SValue()) << "P" << e.number << " last index";
        }
    }
}

constexpr int C = ParTypeConverted;
constexpr int K = ParTypeCopied;

TEST(SampleConversionResults, ConveyorConvertsCompletelyWithoutMessages) {
    for (const std::string& version : kTargetVersions) {
        SCOPED_TRACE(version);
        ConvertedSample sample;
        ASSERT_NO_FATAL_FAILURE(Convert("conveyor.dnl", version, sample));
        for (int number : kRuleTargets) {
            const CParameterKR4& record = sample.At(number);
            EXPECT_TRUE(record.loginfo().ParType() == C || record.loginfo().ParType() == K)
                << number;
            EXPECT_FALSE(record.UserInputRequested()) << number;
            EXPECT_FALSE(record.SValue().empty()) << number;
            EXPECT_EQ(record.SValue().find("Illegal"), std::string::npos) << number;
            EXPECT_EQ(record.SValue().find("not possible"), std::string::npos) << number;
        }
        ExpectResults(sample, {{5, "21", C},       {1120, "5.00", K},
                               {1135, "2.50", C},  {1130, "0.25", C},
                               {701, "1", C},      {702, "15", C},
                               {703, "9", C},      {1000, "3", C},
                               {700, "2", C},      {1002, "-20.00", C},
                               {1005, "45.00", C}, {1071, "1:0", C},
                               {731, "52:3", C},   {1233, "5.00", K},
                               {1800, "4", C},     {10, "0", C},
                               {3900, "3", C},     {311, "1395", K},
                               {305, "1.90", K},   {350, "4.250", K},
                               {640, "150.0", K},  {610, "2", C},
                               {840, "722:0", C},  {1113, "722:1", C},
                               {1055, "0", C},     {927, "0000000000001111", C},
                               {2104, "0", C},     {2280, "3.000", C}});
        // A parameter no rule sets waits for the user.
        EXPECT_TRUE(sample.At(300).UserInputRequested());
        EXPECT_EQ(sample.At(300).loginfo().ParType(), ParTypeNotConverted);
    }
}

TEST(SampleConversionResults, PumpWithoutHeaderNeedsQuickCommissioning) {
    ConvertedSample sample;
    ASSERT_NO_FATAL_FAILURE(Convert("pump-no-header.dnl", "012", sample));
    ExpectResults(sample, {{5, "20", C},
                           {1000, "22", C},
                           {700, "5", C},
                           {2104, "2036:7", C},
                           {100, "Set Using DIP Switch 2", C},
                           {10, "1", C},
                           {3900, "0", C},
                           {1300, "2", C},
                           {1800, "8", C},
                           {731, "52:2", C},
                           {1215, "1", C},
                           {1236, "100", C},
                           {1232, "50", C},
                           {335, "0", C},
                           {610, "1", C},
                           {758, "12.0", C},
                           {760, "100.0", C},
                           {761, "3.0", C},
                           {757, "2.00", C},
                           {1210, "3", C},
                           {702, "12", C},
                           {703, "29", C},
                           {640, "120.0", K},
                           {1110, "1", C},
                           {304, "0", K}});
    // Command source USS: no rule writes the panel's and the terminals' inputs, so they are not
    // marked converted: they keep their empty values and wait for a decision.
    for (int number : {840, 1113, 1055, 1035, 1036}) {
        EXPECT_EQ(sample.At(number).loginfo().ParType(), ParTypeNotConverted) << number;
        EXPECT_TRUE(sample.At(number).UserInputRequested()) << number;
        EXPECT_EQ(sample.At(number).SValue(), "") << number;
    }
}

TEST(SampleConversionResults, RuleBranchesShowTheirMessagesAndGaps) {
    ConvertedSample sample;
    ASSERT_NO_FATAL_FAILURE(Convert("rule-branches.dnl", "012", sample));
    const std::string illegal = "Illegal Setting of KR3-Parameter P";
    ExpectResults(sample, {{3, (illegal + "9").c_str(), C},
                           {701, "Setting on KR4 not possible", C},
                           {702, (illegal + "52").c_str(), C},
                           {703, "29", C},
                           {700, (illegal + "910").c_str(), C},
                           {927, (illegal + "910").c_str(), C},
                           {2104, (illegal + "910").c_str(), C},
                           {840, (illegal + "121").c_str(), C},
                           {1210, "Illegal Setting for KR3-Parameter P15 or P18", C},
                           {1200, (illegal + "16").c_str(), C},
                           {1134, (illegal + "17").c_str(), C},
                           {1031, (illegal + "11").c_str(), C},
                           {761, (illegal + "23").c_str(), C},
                           {758, "10.0", C},
                           {760, "66.7", C},
                           {1071, "755:0", C},
                           {1001, (illegal + "45").c_str(), C},
                           {1007, (illegal + "45").c_str(), C},
                           {731, "Setting on KR4 not possible", C},
                           {1215, (illegal + "62").c_str(), C},
                           {1236, (illegal + "66").c_str(), C},
                           {1232, "Illegal Setting for KR3-Parameter P73 and P922", C},
                           {335, "0", C},
                           {1800, (illegal + "76").c_str(), C},
                           {1300, (illegal + "77").c_str(), C},
                           {1310, (illegal + "78").c_str(), K},
                           {1312, (illegal + "79").c_str(), K},
                           {10, "1", C},
                           {3900, "0", C},
                           {640, "150.0", C},
                           {350, "4.000", C},
                           {2011, (illegal + "91").c_str(), K},
                           {2010, (illegal + "92").c_str(), K},
                           {2014, (illegal + "93").c_str(), K},
                           {2000, (illegal + "94").c_str(), K},
                           {2009, "Not possible on KR4", C},
                           {100, (illegal + "101").c_str(), C},
                           {1110, (illegal + "125").c_str(), C},
                           {2200, "1", K},
                           {2280, "See application note on using PI loop", C},
                           {2271, "See application note on using PI loop", C}});
    // Gaps: the display selection 5 has no counterpart and waits for the user; P1000 stops at
    // the message in P0701; P0610 and the inputs behind the illegal P0700 get no value, so they
    // are not marked converted but wait for a decision.
    EXPECT_EQ(sample.At(5).loginfo().ParType(), ParTypeNotConverted);
    EXPECT_TRUE(sample.At(5).UserInputRequested());
    EXPECT_EQ(sample.At(1000).SValue(), "");
    EXPECT_TRUE(sample.At(1000).UserInputRequested());
    EXPECT_EQ(sample.At(1000).loginfo().ParType(), ParTypeNotConverted);
    for (int number : {610, 1113, 1055, 1035, 1036}) {
        EXPECT_EQ(sample.At(number).SValue(), "") << number;
        EXPECT_EQ(sample.At(number).loginfo().ParType(), ParTypeNotConverted) << number;
        EXPECT_TRUE(sample.At(number).UserInputRequested()) << number;
    }
}

}  // namespace
}  // namespace paramorph::samples
