/*
 * Loads source descriptions from real files and checks the records that come out. Each test turns
 * a short script into a set of files in a temporary folder, then passes that set to LoadSourceSet,
 * which fills a ColKR3Set and reports problems to the sink. Records are looked up by a key of
 * number and index, such as "2000.1". The set can be loaded again, and a load replaces what it
 * held.
 */
#include <gtest/gtest.h>

#include "description/SourceDescription.h"
#include "support/DescriptionFixture.h"
#include "support/TempDir.h"

namespace paramorph {
namespace {

using testsupport::RecordingSink;
using testsupport::TempDir;
using testsupport::WriteDescription;

// Names are given per language, separated by "|"; the file extension passed to WriteDescription
// picks one, so ".deu" yields Geraetetyp. Parameter 2000 becomes two records, one for each index
// line.
constexpr const char* kSourceSource = R"(
prefix krst_
version 003

param 112
name Geraetetyp | Unit type | Tipo | Type | Tipo
flags readonly
default 1

param 700
name Drehzahl | Speed | Velocidad | Vitesse | Velocita
type float
decimals 2
unit 11 67
limits 0 6000
default 50.00

param 443
name Source of setpoint
type text
default 722:0

param 2000
name Fixed setpoints
unit 24 0
index 0 0.0 Setpoint 1
index 1 10.0
)";

TEST(SourceLoader, BuildsTheRecordsWithDefaultsNamesAndAttributes) {
    TempDir dir;
    const auto files = WriteDescription(dir.Path(), kSourceSource, ".deu");
    RecordingSink sink;
    ColKR3Set set;
    ASSERT_TRUE(LoadSourceSet(files, sink, set));
    EXPECT_EQ(sink.Count(), 0u);

    std::vector<std::string> keys;
    for (const CParameterKR3& record : set) keys.push_back(record.key());
    // Records keep the order of the script: 443 stays behind 700 and is not sorted before it.
    EXPECT_EQ(keys, (std::vector<std::string>{"112.0", "700.0", "443.0", "2000.0", "2000.1"}));

    const CParameterKR3& type = *set.Find("112.0");
    EXPECT_EQ(type.text(), "Geraetetyp");
    EXPECT_TRUE(type.ReadOnly());
    EXPECT_EQ(type.DataType(), 1);

    const CParameterKR3& speed = *set.Find("700.0");
    EXPECT_EQ(speed.SDefault(), "50.00");
    EXPECT_EQ(speed.DataType(), 3);  // from the default text, not the description
    // The unit codes 11 and 67 give "min" followed by a raised minus one, written as a macron and
    // a superscript 1.
    EXPECT_EQ(speed.dimension(), "min\u00AF\u00B9");
    EXPECT_FALSE(speed.ReadOnly());
    EXPECT_FALSE(speed.isIndexed());

    EXPECT_EQ(set.Find("443.0")->DataType(), 7);
    EXPECT_TRUE(set.Find("2000.1")->isIndexed());
    EXPECT_EQ(set.Find("2000.1")->dimension(), "%");
    EXPECT_EQ(set.Find("2000.1")->number(), 2000);
    EXPECT_EQ(set.Find("2000.1")->index(), 1);
}

TEST(SourceLoader, AMissingFileIsNamedInMessage62) {
    TempDir dir;
    const auto files = WriteDescription(dir.Path(), kSourceSource, ".eng");
    // Removed after writing, so the set still names the path and the other files are there.
    std::filesystem::remove(files.DescriptionPath());
    RecordingSink sink;
    ColKR3Set set;
    EXPECT_FALSE(LoadSourceSet(files, sink, set));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0], std::make_pair(62, PathText(files.DescriptionPath())));
    EXPECT_EQ(set.Count(), 0u);
}

TEST(SourceLoader, LoadingAgainReplacesEveryRecord) {
    TempDir dir;
    const auto files = WriteDescription(dir.Path(), kSourceSource, ".eng");
    RecordingSink sink;
    ColKR3Set set;
    ASSERT_TRUE(LoadSourceSet(files, sink, set));
    set.Find("112.0")->SetSValue("6");
    // The second load goes through the same file set, so this call must write to the same paths
    // although it passes no extension.
    WriteDescription(dir.Path(), "prefix krst_\nversion 003\nparam 112\nname Type\ndefault 2\n");
    ASSERT_TRUE(LoadSourceSet(files, sink, set));
    ASSERT_EQ(set.Count(), 1u);
    // The value set before the reload is gone, since the record was built anew and not updated.
    EXPECT_EQ(set.Find("112.0")->SValue(), "");
    EXPECT_EQ(set.Find("112.0")->SDefault(), "2");
}

}  // namespace
}  // namespace paramorph
