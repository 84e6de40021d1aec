// The committed description files of the sample installation are exactly what descgen makes of
// the readable sources: a source edited without running samples/rebuild fails here.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "DescriptionSource.h"
#include "SampleInstallation.h"
#include "support/TempDir.h"

namespace paramorph::samples {
namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;

// Index of the first differing byte, for a readable failure.
std::size_t FirstDifference(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i;
}

TEST(SampleDescriptionFiles, EveryCommittedFileIsWhatDescgenMakesOfItsSource) {
    const auto sources = SourceFiles();
    ASSERT_FALSE(sources.empty());
    for (const auto& sourcePath : sources) {
        SCOPED_TRACE(sourcePath.filename().string());
        descgen::DescriptionSource source;
        descgen::SourceError sourceError;
        ASSERT_TRUE(descgen::ParseDescriptionSource(ReadBytes(sourcePath), source, sourceError))
            << descgen::FormatSourceError(sourcePath.string(), sourceError);
        // The file name names the set it builds, so the rebuild script's folder choice holds.
        ASSERT_EQ(sourcePath.stem().string(), source.Stem());

        TempDir generated;
        std::string error;
        ASSERT_TRUE(descgen::GenerateDescriptionFiles(ReadBytes(sourcePath), sourcePath.string(),
                                                      generated.Path(), error))
            << error;
        const auto committedPaths =
            descgen::DescriptionFilePaths(source, DeviceFolder(source.prefix));
        const auto generatedPaths = descgen::DescriptionFilePaths(source, generated.Path());
        ASSERT_EQ(committedPaths.size(), generatedPaths.size());
        for (std::size_t i = 0; i < committedPaths.size(); ++i) {
            SCOPED_TRACE(committedPaths[i].filename().string());
            ASSERT_TRUE(std::filesystem::is_regular_file(committedPaths[i]))
                << committedPaths[i] << " is missing: run samples/rebuild";
            const std::string committed = ReadBytes(committedPaths[i]);
            const std::string fresh = ReadBytes(generatedPaths[i]);
            EXPECT_EQ(committed.size(), fresh.size()) << "run samples/rebuild";
            EXPECT_TRUE(committed == fresh)
                << "first difference at byte " << FirstDifference(committed, fresh)
                << ": run samples/rebuild";
        }
    }
}

TEST(SampleDescriptionFiles, DeviceFoldersHoldNothingButTheFilesOfTheSources) {
    // A renamed or removed source must not leave description files behind that the version
    // search would still find.
    std::map<std::filesystem::path, std::set<std::string>> expected;
    for (const auto& sourcePath : SourceFiles()) {
        const std::string stem = sourcePath.stem().string();
        const auto source = LoadSource(stem);
        for (const auto& path :
             descgen::DescriptionFilePaths(source, DeviceFolder(source.prefix))) {
            expected[path.parent_path()].insert(path.filename().string());
        }
    }
    ASSERT_FALSE(expected.empty());
    const auto device = SamplesDir() / "install" / "Tessaro" / "System" / "device";
    std::set<std::filesystem::path> folders;
    for (const auto& entry : std::filesystem::directory_iterator(device)) {
        folders.insert(entry.path());
    }
    std::set<std::filesystem::path> expectedFolders;
    for (const auto& [folder, names] : expected) expectedFolders.insert(folder);
    EXPECT_EQ(folders, expectedFolders);
    for (const auto& [folder, names] : expected) {
        std::set<std::string> present;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            present.insert(entry.path().filename().string());
        }
        EXPECT_EQ(present, names) << folder;
    }
}

TEST(SampleDescriptionFiles, InstallationOffersOneSourceVersionAndTwoTargetVersions) {
    // The source version is found without a header (one candidate, no question); the target has
    // two, so the version choice is exercised.
    EXPECT_EQ(InstalledVersions("krst_", 50), (std::vector<std::string>{"031"}));
    EXPECT_EQ(InstalledVersions("kr4s_", 100), (std::vector<std::string>{"010", "012"}));
}

TEST(SampleDescriptionFiles, EveryTextIsGivenInFiveLanguagesOfItsOwn) {
    for (const auto& sourcePath : SourceFiles()) {
        const auto source = LoadSource(sourcePath.stem().string());
        SCOPED_TRACE(source.Stem());
        const auto check = [&](const descgen::Texts& texts, int number, const char* what) {
            bool allEqual = true;
            for (const auto& text : texts) {
                EXPECT_FALSE(text.empty()) << what << " of parameter " << number;
                allEqual = allEqual && text == texts[0];
            }
            return allEqual;
        };
        for (const auto& p : source.parameters) {
            // A name may agree in two languages ("Standard"), never in all five: that would be one
            // text copied instead of translated.
            EXPECT_FALSE(check(p.name, p.number, "name")) << "untranslated name of " << p.number;
            for (const auto& entry : p.indices) {
                if (entry.text) check(*entry.text, p.number, "index text");
            }
            for (const auto& [value, texts] : p.valueTexts) check(texts, p.number, "value text");
            for (const auto& [bit, states] : p.bitTexts) {
                ASSERT_TRUE(states.state0 && states.state1) << "bit " << bit << " of " << p.number;
                check(*states.state0, p.number, "bit text");
                check(*states.state1, p.number, "bit text");
            }
        }
    }
}

}  // namespace
}  // namespace paramorph::samples
