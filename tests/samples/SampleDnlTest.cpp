// The sample DNL files are read as the sample README says: three convertible files and one
// file for each way the program refuses a source file.
#include <gtest/gtest.h>

#include "SampleInstallation.h"
#include "description/SourceDescription.h"
#include "files/SourceDnlFile.h"
#include "support/DescriptionFixture.h"
#include "support/TempDir.h"

namespace paramorph::samples {
namespace {

using testsupport::RecordingSink;

// Every file gets its own sink, so a count of 0 speaks for that file alone. The outcome is checked
// besides ok, and the version is the header's text without its dot: conveyor.dnl states 03.1 in
// its fifth header line, and "031" is expected here.
TEST(SampleDnlFiles, ConvertibleFilesAreTakenAsTheStandardLine) {
    struct Case {
        const char* file;
        bool noHeader;
        const char* version;  // from header line 5; empty without header
    };
    const Case cases[] = {{"conveyor.dnl", false, "031"},
                          {"conveyor-line4.dnl", false, "031"},
                          {"pump-no-header.dnl", true, ""},
                          {"rule-branches.dnl", false, "031"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RecordingSink sink;
        const SourceFileResult result = OpenSourceFile(DnlFile(c.file), sink);
        EXPECT_TRUE(result.ok);
        EXPECT_EQ(result.outcome, SourceFileOutcome::Accepted);
        EXPECT_EQ(sink.Count(), 0u);
        EXPECT_EQ(result.info.noHeader, c.noHeader);
        EXPECT_EQ(result.info.sourceVersion, c.version);
        EXPECT_EQ(result.info.driveLine, 1);
    }
}

// sourceHeader counts from 0, so entry 4 is the fifth header line, the one the version is taken
// from. The expected text is UTF-8: the o umlaut is the single byte F6 in Windows-1252 and has to
// arrive as the two bytes C3 B6.
TEST(SampleDnlFiles, HeaderIsReadAsWindows1252) {
    RecordingSink sink;
    const SourceFileResult result = OpenSourceFile(DnlFile("conveyor.dnl"), sink);
    ASSERT_TRUE(result.ok);
    EXPECT_EQ(result.info.sourceHeader[2], ";Plant: F\xC3\xB6rderband 3, Halle B");
    EXPECT_EQ(result.info.sourceHeader[3], ";Device type: \tKORVEL 3 Standard");
    EXPECT_EQ(result.info.sourceHeader[4], ";Device version:\t03.1");
}

TEST(SampleDnlFiles, EveryValueOfTheConvertibleFilesFitsTheSampleSourceSet) {
    // No line names a parameter the source set lacks (message 50), and every value text reads
    // in the format its parameter's default gives.
    for (const char* file :
         {"conveyor.dnl", "conveyor-line4.dnl", "pump-no-header.dnl", "rule-branches.dnl"}) {
        SCOPED_TRACE(file);
        RecordingSink sink;
        // A fresh set for each file keeps values read from the previous file from hiding a missing
        // line in this one. The set is loaded first because ReadSourceValues fills the records it
        // already holds.
        ColKR3Set set;
        ASSERT_TRUE(LoadSourceSet(FilesOf("krst_031"), sink, set));
        ASSERT_TRUE(ReadSourceValues(DnlFile(file), set, sink));
        EXPECT_EQ(sink.Count(), 0u);
        // Both checks go over the whole set, not just the lines found, so a convertible sample has
        // to give every source parameter a value. A parameter added to krst_031 therefore needs a
        // line in all four files.
        for (const CParameterKR3& record : set) {
            EXPECT_FALSE(record.BadValue()) << record.key() << " = " << record.SValue();
            EXPECT_FALSE(record.SValue().empty()) << record.key() << " has no line in the file";
        }
    }
}

TEST(SampleDnlFiles, EachRefusalFileGivesItsOneMessage) {
    struct Case {
        const char* file;
        SourceFileOutcome outcome;
        int message;
        bool namesFile;  // the message's value is the file's path (64 has no placeholder)
    };
    const Case cases[] = {
        {"refused-empty.dnl", SourceFileOutcome::Empty, 58, true},
        {"refused-not-korvel3.dnl", SourceFileOutcome::NotKorvel3, 59, true},
        {"refused-no-r112.dnl", SourceFileOutcome::R112NotFound, 60, true},
        {"refused-unknown-type.dnl", SourceFileOutcome::UnknownType, 61, true},
        {"refused-vector-line.dnl", SourceFileOutcome::VectorLine, 64, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RecordingSink sink;
        const SourceFileResult result = OpenSourceFile(DnlFile(c.file), sink);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.outcome, c.outcome);
        // One numbered message and no free text is the whole output allowed. The size is asserted,
        // not just expected, because the next lines read entry 0.
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_TRUE(sink.texts.empty());
        EXPECT_EQ(sink.messages[0].first, c.message);
        if (c.namesFile) {
            EXPECT_EQ(sink.messages[0].second, PathText(DnlFile(c.file)));
        }
    }
}

TEST(SampleDnlFiles, FilesAreSingleByteTextWithCrLfLineEnds) {
    for (const auto& entry : std::filesystem::directory_iterator(SamplesDir() / "dnl")) {
        SCOPED_TRACE(entry.path().filename().string());
        const std::string bytes = testsupport::ReadBytes(entry.path());
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // The two checks cover both halves of a line end: an LF needs a CR before it, a CR
            // needs an LF after it. The index tests come first in each condition, so an LF at byte
            // 0 or a CR as last byte fails without reading outside the text.
            if (bytes[i] == '\n') {
                ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a line end without CR at byte " << i;
            }
            if (bytes[i] == '\r') {
                ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n')
                    << "a lone CR at byte " << i;
            }
        }
        // Not UTF-8: a UTF-8 encoded umlaut would show as two characters in the program.
        EXPECT_EQ(bytes.find("\xC3"), std::string::npos);
        // An empty file is allowed and has to be tested first, since size() - 2 would wrap around
        // for it and make substr throw.
        EXPECT_TRUE(bytes.empty() || bytes.substr(bytes.size() - 2) == "\r\n");
    }
}

}  // namespace
}  // namespace paramorph::samples
