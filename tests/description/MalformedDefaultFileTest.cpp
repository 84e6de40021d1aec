// Damaged default files: loaded as far as they can be, with the file and line named and the
// records from the damaged lines marked; refused only where nothing sensible can be built.
#include <gtest/gtest.h>

#include "description/SourceDescription.h"
#include "description/TargetDescription.h"
#include "support/DescriptionFixture.h"
#include "support/TempDir.h"

namespace paramorph {
namespace {

using testsupport::DefaultLine;
using testsupport::RecordingSink;
using testsupport::TempDir;
using testsupport::WriteBytes;

// With `withSource1`, parameter 1 is a connector output (and collides with a fixed source).
std::string Source(const char* prefix, bool withSource1 = false) {
    return std::string("prefix ") + prefix + R"(
version 005
param 1
name One
)" + (withSource1 ? "flags connector-out\n" : "") +
           R"(default 0
param 700
name Speed
default 0
param 2000
name Fixed setpoints
index 0 0 A
index 1 0 B
index 2 0 C
)";
}

// The lines of a whole default file for Source(): the damaged cases change them.
std::vector<std::string> WholeLines() {
    return {DefaultLine(1, 0, "0"), DefaultLine(700, 0, "5"), DefaultLine(2000, 0, "1"),
            DefaultLine(2000, 1, "1"), DefaultLine(2000, 2, "1")};
}

// A damaged default file is loaded as far as it can be: one report names the file and the
// line, and the records that came from the damaged lines are marked.
struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::pair<DamageKind, int>> named;  // kind and line of each report line
    std::vector<std::string> marked;                // the keys of the marked records, in set order
    std::vector<std::string> keys;                  // all keys of the set, in set order
};

std::vector<Case> Cases() {
    const std::vector<std::string> whole = WholeLines();
    const std::vector<std::string> allKeys = {"1.0", "700.0", "2000.0", "2000.1", "2000.2"};
    const auto with = [&](std::size_t at, std::string line) {
        std::vector<std::string> lines = whole;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
        return lines;
    };
    return {
        {"number not a number",
         with(2, "07x0 000    5"),
         {{DamageKind::UnreadableLine, 3}},
         {},
         allKeys},
        {"empty number", with(2, "     000    5"), {{DamageKind::UnreadableLine, 3}}, {}, allKeys},
        {"index not a number",
         with(1, "0700 0o0    5"),
         {{DamageKind::UnreadableLine, 2}},
         {},
         allKeys},
        {"line without index", with(5, "2000"), {{DamageKind::UnreadableLine, 6}}, {}, allKeys},
        {"not in the index file",
         with(2, DefaultLine(999, 0, "1")),
         {{DamageKind::NotInIndex, 3}},
         {"999.0"},
         {"1.0", "700.0", "999.0", "2000.0", "2000.1", "2000.2"}},
        {"duplicate key",
         with(5, DefaultLine(700, 0, "6")),
         {{DamageKind::GivenTwice, 6}},
         {"700.0"},
         allKeys},
        {"index 0 comes late",
         {whole[0], whole[1], whole[3], whole[2], whole[4]},
         {{DamageKind::IndexZero, 3}},
         {"2000.1", "2000.0"},
         {"1.0", "700.0", "2000.1", "2000.0", "2000.2"}},
        // The record of index 0 is added before the other indices, without a default.
        {"index 0 missing",
         {whole[0], whole[1], whole[3], whole[4]},
         {{DamageKind::IndexZero, 3}},
         {"2000.0"},
         allKeys},
        // Cut after line 2: the parameter without a line is added at the end, and the one of
        // the last line may have lost indices.
        {"cut at a line end",
         {whole[0], whole[1]},
         {{DamageKind::LastParameter, 2}, {DamageKind::MissingLines, 0}},
         {"700.0", "2000.0"},
         {"1.0", "700.0", "2000.0"}},
    };
}

TEST(MalformedDefaultFile, IsLoadedAsFarAsItCanBeWithOneReportAndTheDamagedRecordsMarked) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        for (const bool target : {true, false}) {
            SCOPED_TRACE(target ? "target" : "source");
            TempDir dir;
            RecordingSink sink;
            const auto files =
                testsupport::WriteDescription(dir.Path(), Source(target ? "kr4s_" : "krst_"));
            testsupport::WriteDefaultLines(files, c.lines);
            std::vector<std::string> keys;
            std::vector<std::string> marked;
            DescriptionDamage damage;
            if (target) {
                TargetDescription loader;
                TargetParameterSet set;
                ASSERT_TRUE(loader.LoadTargetSet(files, sink, set));
                for (const CParameterKR4& record : set.ColKR4) {
                    keys.push_back(record.key());
                    if (record.DescriptionDamaged()) marked.push_back(record.key());
                }
                damage = loader.LastDamage();
                // The index count of 2000.0 counts every index loaded.
                EXPECT_EQ(set.ColKR4.Find("2000.0")->indexCount(),
                          set.ColKR4.Contains("2000.2") ? 3 : 1);
            } else {
                SourceDescription loader;
                ColKR3Set set;
                ASSERT_TRUE(loader.OpenSourceDescriptionFiles(files, sink));
                ASSERT_TRUE(loader.LoadSourceIndex(sink));
                ASSERT_TRUE(loader.LoadSourceParameters(set, sink));
                for (const CParameterKR3& record : set) {
                    keys.push_back(record.key());
                    if (record.DescriptionDamaged()) {
                        marked.push_back(record.key());
                        // A damaged source record feeds no conversion.
                        EXPECT_TRUE(record.BadValue()) << record.key();
                    }
                }
                damage = loader.LastDamage();
            }
            EXPECT_EQ(keys, c.keys);
            EXPECT_EQ(marked, c.marked);
            // One report, one line for each damage, naming the default file and the line.
            EXPECT_TRUE(sink.messages.empty());
            ASSERT_EQ(sink.texts.size(), 1u);
            ASSERT_EQ(damage.Entries().size(), c.named.size()) << sink.texts[0];
            std::string report;
            for (std::size_t i = 0; i < c.named.size(); ++i) {
                const DamageEntry& entry = damage.Entries()[i];
                EXPECT_EQ(entry.kind, c.named[i].first);
                EXPECT_EQ(entry.path, PathText(files.DefaultPath()));
                EXPECT_EQ(entry.place, c.named[i].second);
                if (!report.empty()) report += '\n';
                report += "#" + std::to_string(kMessageFirstDamage + static_cast<int>(entry.kind)) +
                          " | " + PathText(files.DefaultPath()) + " | " +
                          std::to_string(entry.place) + " | 0 | " + entry.parameter + " | " +
                          std::to_string(entry.count);
                // A line the index file does not list names the index file too: it may be the
                // one that lost the record.
                if (entry.kind == DamageKind::NotInIndex) {
                    std::filesystem::path index = files.DefaultPath();
                    index.replace_extension(".zzz");
                    report += " | " + PathText(index);
                }
            }
            EXPECT_EQ(sink.texts[0], report);
        }
    }
}

TEST(MalformedDefaultFile, ALastLineCutShortIsMarked) {
    TempDir dir;
    const auto files = testsupport::WriteDescription(dir.Path(), Source("kr4s_"));
    std::vector<std::string> lines = WholeLines();
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    // The file ends in the default of 2000.2; a whole last line without its line end is no damage.
    for (const bool cut : {true, false}) {
        SCOPED_TRACE(cut);
        testsupport::WriteBytes(files.DefaultPath(),
                                bytes.substr(0, bytes.size() - (cut ? 17 : 2)));
        TargetDescription loader;
        RecordingSink sink;
        TargetParameterSet set;
        ASSERT_TRUE(loader.LoadTargetSet(files, sink, set));
        EXPECT_EQ(set.ColKR4.Count(), 5u);
        EXPECT_EQ(set.ColKR4.Find("2000.2")->DescriptionDamaged(), cut);
        EXPECT_FALSE(set.ColKR4.Find("2000.1")->DescriptionDamaged());
        EXPECT_EQ(sink.texts.size(), cut ? 1u : 0u);
        if (cut) {
            const DamageEntry* entry = loader.LastDamage().Find(DamageKind::LineCut);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->place, 5);
            EXPECT_EQ(entry->parameter, "2000.2");
        }
    }
}

TEST(MalformedDefaultFile, AParameterZeroOrOneThatIsASourceIsRefused) {
    TempDir dir;
    RecordingSink sink;
    const auto files = testsupport::WriteDescription(dir.Path(), Source("kr4s_", true));
    testsupport::WriteDefaultLines(
        files, {DefaultLine(700, 0, "5"), DefaultLine(1, 0, "0"), DefaultLine(2000, 0, "1")});
    TargetDescription loader;
    TargetParameterSet set;
    set.ColKR4.Add(std::make_unique<CParameterKR4>());  // an earlier set
    EXPECT_FALSE(loader.LoadTargetSet(files, sink, set));
    EXPECT_EQ(set.ColKR4.Count(), 1u);
    EXPECT_EQ(set.BinectorSources.Count(), 0u);
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(sink.texts[0].rfind(PathText(files.DefaultPath()) + ", line 2: ", 0), 0u)
        << sink.texts[0];
    EXPECT_NE(sink.texts[0].find("1.0 is a connector source"), std::string::npos);
    ASSERT_TRUE(loader.LastFault());
    EXPECT_EQ(loader.LastFault()->kind, LoadFaultKind::CollidesWithFixedSource);
}

TEST(MalformedDefaultFile, ADefaultFileWithoutAParameterLineIsRefused) {
    TempDir dir;
    const auto files = testsupport::WriteDescription(dir.Path(), Source("kr4s_"));
    testsupport::WriteDefaultLines(files, {"", "   ", "0x00 000    1"});
    TargetDescription loader;
    RecordingSink sink;
    TargetParameterSet set;
    EXPECT_FALSE(loader.LoadTargetSet(files, sink, set));
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(sink.texts[0], PathText(files.DefaultPath()) +
                                 ": the file holds no parameter line. The parameter descriptions "
                                 "cannot be loaded.");
}

TEST(MalformedDefaultFile, AParameterListedTwiceInTheIndexFileIsRefused) {
    TempDir dir;
    const auto files = testsupport::WriteDescription(dir.Path(), Source("kr4s_"));
    std::string index = testsupport::ReadBytes(files.IndexPath());
    index += index.substr(18, 18);  // parameter 700 once more
    testsupport::WriteBytes(files.IndexPath(), index);
    TargetDescription loader;
    RecordingSink sink;
    TargetParameterSet set;
    EXPECT_FALSE(loader.LoadTargetSet(files, sink, set));
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(
        sink.texts[0].rfind(PathText(files.IndexPath()) +
                                ": parameter 700 is listed twice (records at byte 18 and byte 54).",
                            0),
        0u)
        << sink.texts[0];
}

}  // namespace
}  // namespace paramorph
