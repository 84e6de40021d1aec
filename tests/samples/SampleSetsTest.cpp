// The sample description sets load with the description layer's loaders and describe what
// their sources state, in every language.
#include <gtest/gtest.h>

#include <cmath>

#include "SampleInstallation.h"
#include "description/SourceDescription.h"
#include "description/TargetDescription.h"
#include "model/UnitTable.h"
#include "model/ValueFormat.h"
#include "support/DescriptionFixture.h"

namespace paramorph::samples {
namespace {

using testsupport::RecordingSink;

// A set holds one record per index, and one for a parameter without indices. Two plain parameters
// and one with four indices make 1 + 1 + 4 = 6 records.
std::size_t DefaultLineCount(const descgen::DescriptionSource& source) {
    std::size_t lines = 0;
    for (const auto& p : source.parameters) lines += p.indexed() ? p.indices.size() : 1;
    return lines;
}

// Builds the key under which a record is found: Key(700, 1) gives "700.1". A parameter without
// indices uses index 0, as in "112.0".
std::string Key(int number, int index) {
    return std::to_string(number) + "." + std::to_string(index);
}

// For a parameter without indices the index is ignored, so the loops below can call this for every
// record alike.
std::string DefaultOf(const descgen::ParameterSource& p, std::size_t index) {
    return p.indexed() ? p.indices[index].defaultText : p.defaultText;
}

TEST(SampleSourceSet, LoadsWithTheNamesFlagsUnitsAndDefaultsOfItsSource) {
    BuildUnitTable();
    const auto source = LoadSource("krst_031");
    // LoadSource returns an empty source after a failure; stopping here keeps the loops from
    // comparing against nothing.
    ASSERT_FALSE(source.parameters.empty());
    // The number of the language picks the text file's extension and also the entry in the
    // source's name list, so kLanguages has to keep the order of those texts.
    for (std::size_t language = 0; language < std::size(kLanguages); ++language) {
        SCOPED_TRACE(std::string(kLanguages[language]));
        RecordingSink sink;
        ColKR3Set set;
        ASSERT_TRUE(LoadSourceSet(FilesOf("krst_031", kLanguages[language]), sink, set));
        EXPECT_EQ(sink.Count(), 0u);
        ASSERT_EQ(set.Count(), DefaultLineCount(source));

        // position runs through the whole set while index starts again at 0 for each parameter.
        // This works only because the set keeps the order of the source: a parameter with three
        // indices takes positions 0 to 2, and the next one starts at 3.
        std::size_t position = 0;
        for (const auto& p : source.parameters) {
            const std::size_t count = p.indexed() ? p.indices.size() : 1;
            for (std::size_t index = 0; index < count; ++index, ++position) {
                const CParameterKR3& record = set.At(position);
                // The key is asserted because after one missing or extra record each later
                // comparison would be made against the wrong parameter.
                ASSERT_EQ(record.key(), Key(p.number, static_cast<int>(index)));
                EXPECT_EQ(record.text(), p.name[language]) << record.key();
                EXPECT_EQ(record.ReadOnly(), p.readOnly) << record.key();
                EXPECT_EQ(record.isIndexed(), p.indexed()) << record.key();
                EXPECT_EQ(record.dimension(), UnitText(static_cast<std::uint8_t>(p.quantity),
                                                       static_cast<std::uint8_t>(p.conversion)))
                    << record.key();
                EXPECT_EQ(record.SDefault(), DefaultOf(p, index)) << record.key();
                EXPECT_FALSE(record.BadValue()) << record.key();
            }
        }
    }
}

// Looks up index 0 of each number in the list. A number that the conversion starts to read should
// be added here, so that a sample set without it fails in this test and not in a conversion.
TEST(SampleSourceSet, HoldsEverySourceParameterTheConversionReads) {
    RecordingSink sink;
    ColKR3Set set;
    ASSERT_TRUE(LoadSourceSet(FilesOf("krst_031"), sink, set));
    const int read[] = {1,  2,  3,  4,   5,   6,   7,   9,   11,  12,  13,  14, 15, 16, 17,
                        18, 21, 22, 23,  24,  27,  28,  29,  31,  32,  33,  34, 41, 42, 43,
                        44, 45, 46, 47,  48,  50,  51,  52,  53,  61,  62,  63, 64, 65, 66,
                        73, 74, 76, 77,  78,  79,  81,  82,  83,  84,  85,  86, 89, 91, 92,
                        93, 94, 95, 101, 121, 122, 123, 124, 125, 201, 910, 922};
    for (int number : read) EXPECT_NE(set.Find(Key(number, 0)), nullptr) << "P" << number;
    // r112 tells the drive line: the standard line's value, read-only.
    const CParameterKR3* r112 = set.Find("112.0");
    ASSERT_NE(r112, nullptr);
    EXPECT_EQ(r112->SDefault(), "5");
    EXPECT_TRUE(r112->ReadOnly());
    // The software version the rules compare with 3.0 and 4.0 is a two-decimal number.
    const CParameterKR3* p922 = set.Find("922.0");
    ASSERT_NE(p922, nullptr);
    EXPECT_EQ(p922->DataType(), FormatDecimal1 + 1);
    EXPECT_TRUE(p922->ReadOnly());
}

// Gives the format a target record must report for its source. Only the float type looks at the
// number of decimals; a type code without a case of its own counts as an integer.
int ExpectedDataType(const descgen::ParameterSource& p) {
    switch (p.typeCode) {
        case descgen::kTypeFloat:
            return DecimalFormatFor(p.decimals);
        case descgen::kTypeText:
            return FormatText;
        case descgen::kTypeBits:
            return FormatBits;
        default:
            return FormatInteger;
    }
}

// The parameter is a stem such as "kr4s_010", which names both the source text and the installed
// files.
class SampleTargetSet : public ::testing::TestWithParam<std::string> {};

// Loads the installed files once per language and walks source and set side by side, record by
// record. The source is the expectation throughout, so a change to it without regenerated
// description files shows up here.
TEST_P(SampleTargetSet, LoadsWhatItsSourceStatesInEveryLanguage) {
    BuildUnitTable();
    const std::string stem = GetParam();
    const auto source = LoadSource(stem);
    ASSERT_FALSE(source.parameters.empty());
    for (std::size_t language = 0; language < std::size(kLanguages); ++language) {
        SCOPED_TRACE(std::string(kLanguages[language]));
        RecordingSink sink;
        TargetDescription description;
        TargetParameterSet set;
        ASSERT_TRUE(description.LoadTargetSet(FilesOf(stem, kLanguages[language]), sink, set));
        // The files are closed before any record is examined, so the value and bit texts asked for
        // further down must be available without them being held open.
        description.CloseTargetDescriptionFiles();
        EXPECT_EQ(sink.Count(), 0u);
        ASSERT_EQ(set.ColKR4.Count(), DefaultLineCount(source));

        std::size_t position = 0;
        for (const auto& p : source.parameters) {
            const std::size_t count = p.indexed() ? p.indices.size() : 1;
            for (std::size_t index = 0; index < count; ++index, ++position) {
                CParameterKR4& record = set.ColKR4.At(position);
                const std::string& key = record.key();
                ASSERT_EQ(key, Key(p.number, static_cast<int>(index)));
                EXPECT_EQ(record.text(), p.name[language]) << key;
                EXPECT_EQ(record.ReadOnly(), p.readOnly) << key;
                EXPECT_EQ(record.isIndexed(), p.indexed()) << key;
                EXPECT_EQ(record.IsBinectorIn(), p.binectorIn) << key;
                EXPECT_EQ(record.IsConnectorIn(), p.connectorIn) << key;
                EXPECT_EQ(record.IsBinectorOut(), p.binectorOut) << key;
                EXPECT_EQ(record.IsConnectorOut(), p.connectorOut) << key;
                EXPECT_EQ(record.DataType(), ExpectedDataType(p)) << key;
                EXPECT_EQ(record.dimension(), UnitText(static_cast<std::uint8_t>(p.quantity),
                                                       static_cast<std::uint8_t>(p.conversion)))
                    << key;
                // Only the lower limit is tested, yet both are read, so a source has to state the
                // two together. The expected numbers are narrowed to float because the record's
                // limits have that precision: 0.1 becomes about 0.1000000015, which
                // EXPECT_DOUBLE_EQ would not accept as equal to the double 0.1.
                if (p.lowerLimit) {
                    EXPECT_DOUBLE_EQ(record.LowerLimit().AsDouble(),
                                     static_cast<float>(*p.lowerLimit))
                        << key;
                    EXPECT_DOUBLE_EQ(record.UpperLimit().AsDouble(),
                                     static_cast<float>(*p.upperLimit))
                        << key;
                }
                // Every default is written in the form the parameter's format gives it, so a value
                // equal to the default is recognised as such.
                EXPECT_FALSE(record.BadValue()) << key;
                EXPECT_EQ(record.SDefault(), DefaultOf(p, index)) << key;
                if (p.indexed()) {
                    // Only the first record of an indexed parameter carries the number of indices.
                    // With three indices the records report 3, 0 and 0.
                    EXPECT_EQ(record.indexCount(), index == 0 ? static_cast<int>(count) : 0) << key;
                    const auto& indexText = p.indices[index].text;
                    ASSERT_TRUE(indexText.has_value()) << key;
                    // For these two keys the record is expected to show five question marks in
                    // every language, although the source has to state an index text for them too.
                    const bool hidden = key == "947.7" || key == "949.7";
                    EXPECT_EQ(record.IndexText(), hidden ? "?????" : (*indexText)[language]) << key;
                }

                // What the lines mean depends on ParType2: 1 for texts of values, 2 for texts of
                // bits, 0 for neither, in which case there must be no lines. Value texts are
                // looked at first, so a source parameter having both kinds would be checked as an
                // enumeration.
                const auto lines = record.GetEnumBitTexts();
                if (!p.valueTexts.empty()) {
                    EXPECT_EQ(record.ParType2(), 1) << key;
                    // Without limits descgen makes the highest value with a text the upper limit.
                    const double upper = p.upperLimit.value_or(p.valueTexts.rbegin()->first);
                    // Values count from 0, so an upper limit of 3 means four lines.
                    ASSERT_EQ(lines.size(), static_cast<std::size_t>(upper + 1)) << key;
                    for (const auto& line : lines) {
                        // A value inside the range may lack a text: with texts for 0, 1 and 3 the
                        // line for 2 is still there, and empty. Trimming removes the padding
                        // before the comparison.
                        const auto it = p.valueTexts.find(line.LineNr);
                        EXPECT_EQ(Trimmed(line.Text1),
                                  it == p.valueTexts.end() ? "" : it->second[language])
                            << key << " value " << line.LineNr;
                    }
                } else if (!p.bitTexts.empty()) {
                    EXPECT_EQ(record.ParType2(), 2) << key;
                    ASSERT_TRUE(p.upperLimit.has_value()) << key;
                    // The upper limit is a bit mask here, and its highest set bit fixes the number
                    // of lines: 15 has bit 3 as its highest, which gives four lines for bits 0 to
                    // 3.
                    ASSERT_EQ(lines.size(),
                              static_cast<std::size_t>(
                                  HighestBit(static_cast<std::int32_t>(*p.upperLimit)) + 1))
                        << key;
                    for (const auto& line : lines) {
                        const auto it = p.bitTexts.find(line.LineNr);
                        // Unlike a value, a bit without a text is an error. The assertion also
                        // protects the next two lines, which read through the iterator for the
                        // texts of state 0 and state 1.
                        ASSERT_NE(it, p.bitTexts.end()) << key << " bit " << line.LineNr;
                        EXPECT_EQ(Trimmed(line.Text1), (*it->second.state0)[language]) << key;
                        EXPECT_EQ(Trimmed(line.Text2), (*it->second.state1)[language]) << key;
                    }
                } else {
                    EXPECT_EQ(record.ParType2(), 0) << key;
                    EXPECT_TRUE(lines.empty()) << key;
                }
            }
        }
    }
}

// Builds the expected selector lists from the source and compares them whole, so a missing,
// additional or misplaced output fails. Each index of an output parameter is an entry of its own,
// and a parameter that is both kinds of output appears in both lists.
TEST_P(SampleTargetSet, OffersItsOutputsToTheSelectorsInSetOrder) {
    const auto source = LoadSource(GetParam());
    RecordingSink sink;
    TargetDescription description;
    TargetParameterSet set;
    ASSERT_TRUE(description.LoadTargetSet(FilesOf(GetParam()), sink, set));

    // Both lists begin with the entries 0.0 and 1.0 whatever the source's outputs are; the outputs
    // follow in source order.
    std::vector<std::string> binectors = {"0.0", "1.0"};
    std::vector<std::string> connectors = {"0.0", "1.0"};
    for (const auto& p : source.parameters) {
        const std::size_t count = p.indexed() ? p.indices.size() : 1;
        for (std::size_t index = 0; index < count; ++index) {
            if (p.binectorOut) binectors.push_back(Key(p.number, static_cast<int>(index)));
            if (p.connectorOut) connectors.push_back(Key(p.number, static_cast<int>(index)));
        }
    }
    std::vector<std::string> loadedBinectors;
    for (std::size_t i = 0; i < set.BinectorSources.Count(); ++i) {
        loadedBinectors.push_back(set.BinectorSources.At(i).key());
    }
    std::vector<std::string> loadedConnectors;
    for (std::size_t i = 0; i < set.ConnectorSources.Count(); ++i) {
        loadedConnectors.push_back(set.ConnectorSources.At(i).key());
    }
    EXPECT_EQ(loadedBinectors, binectors);
    EXPECT_EQ(loadedConnectors, connectors);
    // The outputs the conversion's binector and connector texts name are all there.
    for (const char* key : {"19.0", "52.0", "53.0", "722.0", "2036.0"}) {
        EXPECT_NE(set.BinectorSources.Find(key), nullptr) << key;
    }
    for (const char* key : {"755.0", "21.0", "27.0"}) {
        EXPECT_NE(set.ConnectorSources.Find(key), nullptr) << key;
    }
}

// Sets a number and expects the matching word back. The Spanish and French words are the same, so
// this test cannot tell if those two languages are swapped; the comparison of all texts with the
// source does that for texts that differ.
TEST_P(SampleTargetSet, ShowsTheTextOfAnEnumerationValueInTheChosenLanguage) {
    struct Case {
        std::string_view extension;
        const char* text;
    };
    const Case cases[] = {{".deu", "Klemmen"},
                          {".eng", "Terminals"},
                          {".esp", "Bornes"},
                          {".fra", "Bornes"},
                          {".ita", "Morsetti"}};
    for (const Case& c : cases) {
        RecordingSink sink;
        TargetDescription description;
        TargetParameterSet set;
        ASSERT_TRUE(description.LoadTargetSet(FilesOf(GetParam(), c.extension), sink, set));
        description.CloseTargetDescriptionFiles();  // the record reopens the text file by its path
        // The parameter is indexed and index 1 is used, so the value texts have to be reachable
        // from a record other than the parameter's first.
        CParameterKR4* p0700 = set.ColKR4.Find("700.1");
        ASSERT_NE(p0700, nullptr);
        p0700->SetValue(ParValue::Int32(2));
        EXPECT_EQ(p0700->valueText(), c.text) << c.extension;
    }
}

// Each test of the suite runs once per stem. Without a name function the runs are numbered, so /0
// is kr4s_010 and /1 is kr4s_012.
INSTANTIATE_TEST_SUITE_P(Versions, SampleTargetSet, ::testing::Values("kr4s_010", "kr4s_012"));

TEST(SampleTargetSets, NewerFirmwareAddsParametersAndKeepsAllOfTheOlder) {
    RecordingSink sink;
    TargetDescription older, newer;
    TargetParameterSet set010, set012;
    ASSERT_TRUE(older.LoadTargetSet(FilesOf("kr4s_010"), sink, set010));
    ASSERT_TRUE(newer.LoadTargetSet(FilesOf("kr4s_012"), sink, set012));
    // The check goes one way only: each key of 010 must exist in 012, while 012 may hold more.
    for (const CParameterKR4& record : set010.ColKR4) {
        EXPECT_NE(set012.ColKR4.Find(record.key()), nullptr) << record.key();
    }
    // Looking in both sets proves that these keys are real additions and that the two samples are
    // not copies of one another.
    for (const char* key : {"309.0", "704.0", "2150.0"}) {
        EXPECT_EQ(set010.ColKR4.Find(key), nullptr) << key;
        EXPECT_NE(set012.ColKR4.Find(key), nullptr) << key;
    }
    // A parameter kept by the newer version may still change its default, here from 1.00 to 1.20.
    // Whether a value equals the default can therefore be decided only with the set of the version
    // in use.
    EXPECT_EQ(set010.ColKR4.Find("18.0")->SDefault(), "1.00");
    EXPECT_EQ(set012.ColKR4.Find("18.0")->SDefault(), "1.20");
}

}  // namespace
}  // namespace paramorph::samples
