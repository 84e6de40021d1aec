// Default files the loaders refuse: one message naming the file and the line, no set handed on.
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

std::string Source(const char* prefix) {
    return std::string("prefix ") + prefix + R"(
version 005
param 1
name One
flags connector-out
default 0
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

struct Case {
    const char* name;
    std::vector<std::string> lines;
    LoadFaultKind kind;
    int line;
    const char* words;  // a part of the message besides the path and line
    bool targetOnly = false;
};

std::vector<Case> Cases() {
    const std::string ok700 = DefaultLine(700, 0, "5");
    return {
        {"number not a number",
         {ok700, "07x0 000    5"},
         LoadFaultKind::NumberNotNumeric,
         2,
         "columns 1 to 4"},
        {"empty number",
         {ok700, "", "     000    5"},
         LoadFaultKind::NumberNotNumeric,
         3,
         "columns 1 to 4"},
        {"index not a number",
         {"0700 0o0    5"},
         LoadFaultKind::IndexNotNumeric,
         1,
         "columns 6 to 8"},
        {"line without index",
         {ok700, "2000"},
         LoadFaultKind::IndexNotNumeric,
         2,
         "columns 6 to 8"},
        {"not in the index file",
         {ok700, DefaultLine(999, 0, "1")},
         LoadFaultKind::NotInIndex,
         2,
         "parameter 999 is not in the index file"},
        {"duplicate key",
         {ok700, DefaultLine(2000, 0, "1"), DefaultLine(700, 0, "6")},
         LoadFaultKind::DuplicateKey,
         3,
         "700.0 occurs a second time (first in line 1)"},
        {"index 0 comes late",
         {ok700, DefaultLine(2000, 1, "1"), DefaultLine(2000, 0, "1")},
         LoadFaultKind::IndexZeroLate,
         2,
         "index 1 of parameter 2000 comes before its index 0 (line 3)"},
        {"index 0 missing",
         {DefaultLine(2000, 1, "1"), DefaultLine(2000, 2, "1")},
         LoadFaultKind::IndexZeroMissing,
         1,
         "parameter 2000 has index 1 but no index 0"},
        {"fixed source key",
         {ok700, DefaultLine(1, 0, "0")},
         LoadFaultKind::CollidesWithFixedSource,
         2,
         "1.0 is a connector source",
         true},
    };
}

TEST(MalformedDefaultFile, EachFaultGivesOneMessageAndNoSet) {
    for (const Case& c : Cases()) {
        TempDir dir;
        RecordingSink sink;
        {  // target
            const auto files = testsupport::WriteDescription(dir.Path(), Source("kr4s_"));
            testsupport::WriteDefaultLines(files, c.lines);
            TargetDescription loader;
            TargetParameterSet set;
            set.ColKR4.Add(std::make_unique<CParameterKR4>());  // an earlier set
            EXPECT_FALSE(loader.LoadTargetSet(files, sink, set)) << c.name;
            EXPECT_EQ(set.ColKR4.Count(), 1u) << c.name;
            EXPECT_EQ(set.BinectorSources.Count(), 0u) << c.name;
            ASSERT_TRUE(sink.messages.empty()) << c.name;
            ASSERT_EQ(sink.texts.size(), 1u) << c.name;
            const std::string& text = sink.texts[0];
            EXPECT_EQ(
                text.rfind(
                    PathText(files.DefaultPath()) + ", line " + std::to_string(c.line) + ": ", 0),
                0u)
                << c.name << ": " << text;
            EXPECT_NE(text.find(c.words), std::string::npos) << c.name << ": " << text;
            ASSERT_TRUE(loader.LastFault());
            EXPECT_EQ(loader.LastFault()->kind, c.kind) << c.name;
            EXPECT_EQ(loader.LastFault()->line, c.line) << c.name;
        }
        if (c.targetOnly) continue;
        sink.Clear();
        {  // source
            const auto files = testsupport::WriteDescription(dir.Path(), Source("krst_"));
            testsupport::WriteDefaultLines(files, c.lines);
            ColKR3Set set;
            EXPECT_FALSE(LoadSourceSet(files, sink, set)) << c.name;
            EXPECT_EQ(set.Count(), 0u) << c.name;
            ASSERT_EQ(sink.texts.size(), 1u) << c.name;
            EXPECT_TRUE(sink.messages.empty()) << c.name;
            EXPECT_NE(sink.texts[0].find(PathText(files.DefaultPath()) + ", line " +
                                         std::to_string(c.line)),
                      std::string::npos)
                << c.name << ": " << sink.texts[0];
        }
    }
}

TEST(MalformedDefaultFile, BlankLinesAreSkippedButStillCounted) {
    TempDir dir;
    const auto files = testsupport::WriteDescription(dir.Path(), Source("kr4s_"));
    testsupport::WriteDefaultLines(
        files, {DefaultLine(700, 0, "5"), "", "   ", DefaultLine(2000, 0, "1"), "0800 000    1"});
    TargetDescription loader;
    RecordingSink sink;
    TargetParameterSet set;
    EXPECT_FALSE(loader.LoadTargetSet(files, sink, set));
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_NE(sink.texts[0].find(", line 5: parameter 800"), std::string::npos) << sink.texts[0];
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
