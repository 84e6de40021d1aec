// Firmware versions found in the device folders and the choice among several.

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/AppContext.h"
#include "app/Registry.h"
#include "support/ScriptedHost.h"

namespace paramorph {
namespace {

using apptest::TempFolder;

// Gives each test two empty device folders, a scripted host and an application context that works
// on them. Members are destroyed in reverse order, so the context, which is built from the host
// and the registry, has to stay declared last.
struct VersionFixture : ::testing::Test {
    TempFolder folder;
    ScriptedHost host;
    std::unique_ptr<RegFileRegistry> registry;
    std::unique_ptr<AppContext> context;

    // The registry text is a header without entries, so no stored setting takes part. The folders
    // are made here and stay empty until a test calls Source or Target.
    void SetUp() override {
        registry = RegFileRegistry::Parse("REGEDIT4\n", "r.reg", {}).registry;
        context = std::make_unique<AppContext>(host, *registry);
        DriveSetting drive;
        drive.sourceFolder = folder.MakeFolder("Krst").string();
        drive.targetFolder = folder.MakeFolder("Kr4s").string();
        context->UseDrive(drive);
    }
    // Puts versions in use directly, without a search. It starts from a copy of the current drive
    // because UseDrive takes a whole setting: a fresh DriveSetting would lose the two folders.
    void Versions(std::string source, std::string target) {
        DriveSetting drive = context->Drive();
        drive.sourceVersion = std::move(source);
        drive.targetVersion = std::move(target);
        context->UseDrive(drive);
    }
    // The content is a dummy byte, as these tests depend on file names alone.
    void Source(std::string_view name) { folder.Write("Krst/" + std::string(name), "x"); }
    void Target(std::string_view name) { folder.Write("Kr4s/" + std::string(name), "x"); }
};

// Of the seven names three remain: 101 and 105 lie above the target limit of 100, kr4s_011 has
// another extension and kr4v_020 another prefix.
TEST_F(VersionFixture, TargetCandidatesUpTo100WithTheHighestPreselected) {
    for (auto name : {"kr4s_010.set", "kr4s_012.set", "kr4s_100.set", "kr4s_101.set",
                      "kr4s_105.set", "kr4s_011.eng", "kr4v_020.set"}) {
        Target(name);
    }
    // No answer is scripted here, so the preselected version comes back, and it also becomes the
    // version in use.
    EXPECT_EQ(context->FindTargetVersion("kr4s_", false), std::optional<std::string>("100"));
    ASSERT_EQ(host.versionQuestions.size(), 1u);
    EXPECT_EQ(host.versionQuestions[0].kind, VersionKind::Target);
    EXPECT_EQ(host.versionQuestions[0].candidates, (std::vector<std::string>{"010", "012", "100"}));
    EXPECT_EQ(host.versionQuestions[0].preselected, "100");
    EXPECT_EQ(context->TargetVersion(), "100");

    // With false as the second argument the search asks again, although 100 is already in use. The
    // answer differs from the preselected version, which shows that the answer decides.
    host.versionAnswers = {"012"};
    EXPECT_EQ(context->FindTargetVersion("kr4s_", false), std::optional<std::string>("012"));
    EXPECT_EQ(context->TargetVersion(), "012");
}

// A version whose default file is missing, a folder or a device is still installed: the newest
// is chosen and its load names the file, instead of an older version taken without a word.
TEST_F(VersionFixture, AVersionWithoutAUsableDefaultFileIsStillAVersion) {
    // 012 has two files but no .set file. It counts as a version all the same, and is listed once.
    Target("kr4s_010.set");
    Target("kr4s_012.zzz");
    Target("kr4s_012.ppp");
    EXPECT_EQ(context->VersionCandidates(context->TargetFolder(), "kr4s_", LastTargetVersion),
              (std::vector<std::string>{"010", "012"}));
    folder.MakeFolder("Kr4s/kr4s_014.set");
    EXPECT_EQ(context->VersionCandidates(context->TargetFolder(), "kr4s_", LastTargetVersion),
              (std::vector<std::string>{"010", "012", "014"}));
#ifndef _WIN32
    // Reading /dev/zero would never reach an end, so the candidate has to come from the name
    // alone.
    std::filesystem::create_symlink("/dev/zero", folder.path() / "Kr4s" / "kr4s_016.set");
    EXPECT_EQ(context->VersionCandidates(context->TargetFolder(), "kr4s_", LastTargetVersion),
              (std::vector<std::string>{"010", "012", "014", "016"}));
#endif
}

// The versions are found from one listing of the folder: names that differ only by a letter or
// an extension are no version, and on Windows, whose names ignore case, upper case is one.
TEST_F(VersionFixture, VersionsAreTheNamesInTheFolder) {
    // Only 020 fits everywhere. The others have a wrong extension (021, 022), two digits instead
    // of three (23), a letter before the prefix (024) or an upper case extension (025).
    for (auto name : {"kr4s_020.set", "kr4s_021.eng", "kr4s_022.setx", "kr4s_23.set",
                      "xkr4s_024.set", "kr4s_025.ZZZ"}) {
        Target(name);
    }
#ifdef _WIN32
    const std::vector<std::string> expected = {"020", "025"};
#else
    const std::vector<std::string> expected = {"020"};
#endif
    EXPECT_EQ(context->VersionCandidates(context->TargetFolder(), "kr4s_", LastTargetVersion),
              expected);
    folder.Write("Kr4s/kr4s_099.ppp", "x");  // a name that came later is seen
    // Candidates are in ascending order, so the new highest one is at the back. This holds only if
    // each call lists the folder anew.
    EXPECT_EQ(
        context->VersionCandidates(context->TargetFolder(), "kr4s_", LastTargetVersion).back(),
        "099");
}

TEST_F(VersionFixture, OnlyListedVersionsCanBeChosen) {
    Target("kr4s_010.set");
    Target("kr4s_012.set");
    // An answer has to equal a candidate exactly: "12" is not completed to "012". An answer
    // outside the list falls back to the preselected 012.
    for (const char* answer : {"011", "../../etc/x", "12"}) {
        SCOPED_TRACE(answer);
        host.versionAnswers = {answer};
        EXPECT_EQ(context->FindTargetVersion("kr4s_", false), std::optional<std::string>("012"));
    }
    // No answer is Cancel: no version, the one in use stays.
    host.versionAnswers = {""};
    EXPECT_EQ(context->FindTargetVersion("kr4s_", false), std::nullopt);
    EXPECT_EQ(context->TargetVersion(), "012");
    Source("krst_003.set");
    Source("krst_004.set");
    // The source search has the same rule: 005 is not listed, so the highest candidate, 004, is
    // taken.
    host.versionAnswers = {"005"};
    context->FindSourceVersion(DriveLineStandard, false);
    EXPECT_EQ(context->SourceVersion(), "004");
}

// Sources end at 050 and targets at 100. With 051 and 100 dropped one candidate is left, so no
// question is put.
TEST_F(VersionFixture, SourceRangeEndsAt050) {
    Source("krst_050.set");
    Source("krst_051.set");
    Source("krst_100.set");
    context->FindSourceVersion(DriveLineStandard, false);
    EXPECT_EQ(context->SourceVersion(), "050");
    EXPECT_TRUE(host.versionQuestions.empty());
}

TEST_F(VersionFixture, SingleCandidateIsTakenWithoutAsking) {
    Source("krst_003.set");
    context->FindSourceVersion(DriveLineStandard, false);
    EXPECT_EQ(context->SourceVersion(), "003");
    // 000 is the lowest version and a valid one; it must not be taken for "no version".
    Target("kr4s_000.set");
    EXPECT_EQ(context->FindTargetVersion("kr4s_", false), std::optional<std::string>("000"));
    EXPECT_EQ(context->TargetVersion(), "000");
    EXPECT_TRUE(host.versionQuestions.empty());
}

TEST_F(VersionFixture, SeveralSourceCandidatesAskWithTheSourceDialog) {
    Source("krst_003.set");
    Source("krst_012.set");
    // The file of another prefix would be the highest version if it counted, and would then be
    // preselected instead of 012.
    Source("krvs_020.set");
    host.versionAnswers = {"003"};
    context->FindSourceVersion(DriveLineStandard, false);
    EXPECT_EQ(context->SourceVersion(), "003");
    ASSERT_EQ(host.versionQuestions.size(), 1u);
    EXPECT_EQ(host.versionQuestions[0].kind, VersionKind::Source);
    EXPECT_EQ(host.versionQuestions[0].candidates, (std::vector<std::string>{"003", "012"}));
    EXPECT_EQ(host.versionQuestions[0].preselected, "012");
}

// The two searches differ when nothing is installed: the source version is cleared, while the
// target version stays.
TEST_F(VersionFixture, NoCandidate) {
    Versions("012", "");
    context->FindSourceVersion(DriveLineStandard, false);
    EXPECT_EQ(context->SourceVersion(), "");
    Versions("", "012");
    // The result is an empty string and not nullopt, which stands for a cancelled or refused
    // choice. Callers have to tell the two apart.
    EXPECT_EQ(context->FindTargetVersion("kr4s_", false), std::optional<std::string>(""));
    EXPECT_EQ(context->TargetVersion(), "012");  // left as it was
    EXPECT_TRUE(host.versionQuestions.empty());
}

TEST_F(VersionFixture, KnownVersionIsKeptDuringALanguageChange) {
    Source("krst_003.set");
    Source("krst_012.set");
    Target("kr4s_010.set");
    Target("kr4s_012.set");
    Versions("003", "010");
    // The argument true keeps a version that is already known, even though 012 is higher in both
    // folders.
    context->FindSourceVersion(DriveLineStandard, true);
    EXPECT_EQ(context->FindTargetVersion("kr4s_", true), std::optional<std::string>("010"));
    EXPECT_EQ(context->SourceVersion(), "003");
    EXPECT_TRUE(host.versionQuestions.empty());
    // Without a known version the language change asks all the same.
    Versions("003", "");
    EXPECT_EQ(context->FindTargetVersion("kr4s_", true), std::optional<std::string>("012"));
    EXPECT_EQ(host.versionQuestions.size(), 1u);
}

TEST_F(VersionFixture, PreferredVersionIsTakenWithoutAskingOrRefusedWithTheInstalledOnes) {
    Target("kr4s_010.set");
    Target("kr4s_012.set");
    context->PreferVersions("", "010");
    EXPECT_EQ(context->FindTargetVersion("kr4s_", false), std::optional<std::string>("010"));
    EXPECT_TRUE(host.versionQuestions.empty());

    // A refusal returns nullopt, reports one message and leaves 010 from the step before in use.
    // The message shows versions in display form, so 011 reads 1.1.
    context->PreferVersions("", "011");
    EXPECT_EQ(context->FindTargetVersion("kr4s_", false), std::nullopt);
    EXPECT_EQ(context->TargetVersion(), "010");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "KORVEL 4 Standard version 1.1 is not installed in " +
                                         context->TargetFolder() + " (installed: 1.0, 1.2).");

    // One candidate that differs is refused, too: the version asked for is never swapped.
    Source("krst_003.set");
    context->PreferVersions("004", "011");
    EXPECT_FALSE(context->FindSourceVersion(DriveLineStandard, false));
    EXPECT_EQ(context->SourceVersion(), "");
    // The host collects messages over the whole test, so the second refusal is at index 1.
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text, "KORVEL 3 version 0.4 is not installed in " +
                                         context->SourceFolder() + " (installed: 0.3).");
    context->PreferVersions("003", "011");
    EXPECT_TRUE(context->FindSourceVersion(DriveLineStandard, false));
    EXPECT_EQ(context->SourceVersion(), "003");
}

// The last digit goes behind the point and the leading zero of the rest is dropped, but one digit
// stays: 105 gives 10.5 and 000 gives 0.0.
TEST(VersionText, DisplayFormAndBack) {
    struct Case {
        const char* version;
        const char* display;
    } cases[] = {{"012", "1.2"}, {"105", "10.5"}, {"000", "0.0"}, {"100", "10.0"}, {"050", "5.0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(VersionDisplayText(c.version), c.display);
        EXPECT_EQ(VersionFromDisplayText(c.display), c.version);
    }
    // The way back removes the points and fills numbers up to three digits with zeros, so "1.2"
    // becomes "12" and then "012". Longer text is not cut, and text with a letter is not filled
    // up.
    EXPECT_EQ(VersionFromDisplayText("1.2.3"), "123");
    EXPECT_EQ(VersionFromDisplayText("7"), "007");
    EXPECT_EQ(VersionFromDisplayText("1234"), "1234");
    EXPECT_EQ(VersionFromDisplayText("x.1"), "x1");
}

}  // namespace
}  // namespace paramorph
