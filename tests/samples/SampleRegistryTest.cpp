// The sample registry exports name the sample installation: Tessaro with its device folders
// relative to the export's own folder, English texts, one source and two target versions.
#include <gtest/gtest.h>

#include "SampleInstallation.h"
#include "app/AppContext.h"
#include "app/Registry.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"

namespace paramorph::samples {
namespace {

namespace fs = std::filesystem;

// The parameter is the file name of a registry export in the samples folder, so the same
// expectations run against each encoding.
class SampleRegistry : public ::testing::TestWithParam<const char*> {};

TEST_P(SampleRegistry, FindsTessaroAndTheStandardLineFolders) {
    const auto [registry, error] = RegFileRegistry::Load(SamplesDir() / GetParam());
    // Load hands back an error text beside the registry; the pointer has to be checked before the
    // context below is built on it.
    ASSERT_NE(registry, nullptr) << error;

    RegistryValue installDir;
    ASSERT_TRUE(registry->QueryRegistryValue(TessaroKey, "InstallDir", installDir));
    EXPECT_EQ(installDir.type, RegistryValue::Type::String);
    EXPECT_EQ(installDir.text, "install\\Tessaro");  // the export's "\\" is one separator

    ScriptedHost host;
    AppContext context(host, *registry);
    ASSERT_TRUE(context.FindHostTools());
    EXPECT_TRUE(context.OmnivoRoot().empty());
    const fs::path device = SamplesDir() / "install" / "Tessaro" / "System" / "device";
    // equivalent asks the file system whether both paths reach the same folder, so a different
    // spelling of the path does not fail the test.
    EXPECT_TRUE(fs::equivalent(context.TessaroRoot(), device)) << context.TessaroRoot();

    context.ChooseTextLanguage();
    EXPECT_EQ(context.TextExtension(), ".eng");
    EXPECT_EQ(context.UiLanguageId(), LanguageEnglish);

    ASSERT_TRUE(context.FindDeviceFolders(DriveLineStandard));
    EXPECT_EQ(context.HostKind(), HostTessaro);
    EXPECT_TRUE(fs::equivalent(context.SourceFolder(), DeviceFolder("krst_")));
    EXPECT_TRUE(fs::equivalent(context.TargetFolder(), DeviceFolder("kr4s_")));
    EXPECT_EQ(context.VersionCandidates(context.SourceFolder(), "krst_", LastSourceVersion),
              (std::vector<std::string>{"031"}));
    EXPECT_EQ(context.VersionCandidates(context.TargetFolder(), "kr4s_", LastTargetVersion),
              (std::vector<std::string>{"010", "012"}));

    // The vector line has no folders in the sample: message 53 (only Tessaro known) + 3.
    EXPECT_FALSE(context.FindDeviceFolders(DriveLineVector));
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back().number, 56);
}

// Test names may not contain the dot and hyphen of the file names, so each file is given a plain
// name. The parameter is made a std::string first, because comparing two const char* would compare
// addresses.
INSTANTIATE_TEST_SUITE_P(Encodings, SampleRegistry,
                         ::testing::Values("tessaro.reg", "tessaro-utf16.reg"),
                         [](const auto& info) {
                             return std::string(info.param) == "tessaro.reg" ? "Utf8" : "Utf16";
                         });

TEST(SampleRegistryFiles, BothExportsHoldTheSameText) {
    const std::string utf8 = testsupport::ReadBytes(SamplesDir() / "tessaro.reg");
    const std::string utf16 = testsupport::ReadBytes(SamplesDir() / "tessaro-utf16.reg");
    ASSERT_GE(utf16.size(), 2u);
    // FF FE is the byte order mark of little-endian UTF-16.
    EXPECT_EQ(utf16.substr(0, 2), "\xFF\xFE");
    EXPECT_NE(utf8.substr(0, 3), "\xEF\xBB\xBF") << "UTF-8 without byte order mark";
    // Values and keys agree line by line; only the comment naming the file differs.
    const std::string decoded = DecodeTextFileBytes(utf16);
    // Splits at CR LF and drops empty lines and comment lines: "a", ";b", "" and "c" leave "a" and
    // "c". A last line without a line end is taken up to the end of the text; start then lies past
    // the size and the loop ends.
    auto valueLines = [](const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find("\r\n", start);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(start, end - start);
            if (!line.empty() && line[0] != ';') lines.push_back(line);
            start = end + 2;
        }
        return lines;
    };
    // Comparing the lists checks the order of the lines as well as their text.
    EXPECT_EQ(valueLines(decoded), valueLines(utf8));
}

}  // namespace
}  // namespace paramorph::samples
