// Finding the commissioning tools through the registry, the description text language and
// the device folders of a drive line.

#include <gtest/gtest.h>

#include "AppTestSupport.h"
#include "app/AppContext.h"
#include "app/Registry.h"
#include "model/Utf8Path.h"
#include "model/WindowsHeaders.h"
#include "support/ScriptedHost.h"

namespace paramorph {
namespace {

using apptest::TempFolder;

// A folder's path text and a name below it, with the system's separator as the program joins
// them.
std::string Below(const std::string& folder, std::string_view name) {
    // On Windows preferred_separator is a wide character, so the cast is needed to append it to a
    // std::string; it is plain ASCII, so nothing is lost. An empty folder gives a text that starts
    // with the separator: Below("", "tsqsys") is "/tsqsys" where the separator is a slash.
    return folder + static_cast<char>(std::filesystem::path::preferred_separator) +
           std::string(name);
}

// Both values are relative. The tests expect them to be taken from the folder that holds the
// registry file, so "tessaro" and "sys" lead to tessaro/sys/device in the temporary folder. The
// Language subkey is left out here on purpose: these keys alone do not make Tessaro count as
// installed.
constexpr std::string_view kTessaroKeys =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\Forgeline\\2.0\\Applications\\tsqappx]\r\n"
    "\"InstallDir\"=\"tessaro\"\r\n"
    "\"SysPath\"=\"sys\"\r\n";
// Kept apart from kTessaroKeys so that a test can leave it out. It opens with its own section
// line, so it can simply be appended to the other texts.
constexpr std::string_view kTessaroLanguage =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\Forgeline\\2.0\\Applications\\tsqappx\\Language]\r\n"
    "\"Current\"=\"german\"\r\n";
// SysPath alone gives the Omnivo root, with no InstallDir as Tessaro has; the Languages subkey is
// included, so this text is enough for an installed Omnivo.
constexpr std::string_view kOmnivoKeys =
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\OMNIVO]\r\n"
    "\"SysPath\"=\"omnivo\"\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\OMNIVO\\Languages]\r\n"
    "\"Current\"=\"english\"\r\n";

// An installation in a temporary folder: a registry file and the device folders.
struct Installation {
    // Declared first and therefore destroyed last, so the folder outlives the registry that was
    // loaded from a file in it.
    TempFolder folder;
    // Null until Registry() has run. The tests dereference it to build their AppContext, so
    // Registry() has to come first.
    std::unique_ptr<RegFileRegistry> registry;
    ScriptedHost host;

    // Puts the signature line that a .reg file must begin with in front of the body, writes the
    // file and loads it again, so the tests go through the real file reading. The result is left
    // in the member because ASSERT_NE can only be used in a function that returns void.
    void Registry(std::string_view body, bool utf16 = false) {
        std::string text = "Windows Registry Editor Version 5.00\r\n\r\n" + std::string(body);
        // The file lies at the top of the temporary folder, which makes that folder the base for
        // relative SysPath and InstallDir values. With utf16 set the same text is written as
        // UTF-16 with a byte order mark.
        auto file = folder.Write("registry.reg", utf16 ? apptest::ToUtf16LeWithBom(text) : text);
        RegistryResult<RegFileRegistry> read = RegFileRegistry::Load(file);
        registry = std::move(read.registry);
        ASSERT_NE(registry, nullptr) << read.error;
    }
    // The root expected from kTessaroKeys: registry folder, InstallDir, SysPath, then the fixed
    // part "device". For Omnivo it is registry folder, SysPath, then "Drives".
    std::string TessaroRoot() const { return PathText(folder / "tessaro/sys/device"); }
    std::string OmnivoRoot() const { return PathText(folder / "omnivo/Drives"); }
    // Creates the standard line's pair: Krst to convert from, Kr4s to convert to. Leaving one out
    // makes the pair incomplete, which is enough for the tool to be passed over.
    void TessaroFolders(bool source = true, bool target = true) {
        if (source) folder.MakeFolder("tessaro/sys/device/Krst");
        if (target) folder.MakeFolder("tessaro/sys/device/Kr4s");
    }
    // The same pair for Omnivo, whose folders carry the long names. There are no flags here; a
    // test that wants only the source folder creates it by itself.
    void OmnivoFolders() {
        folder.MakeFolder("omnivo/Drives/Korvel");
        folder.MakeFolder("omnivo/Drives/Korvel 4 Standard");
    }
};

// FindHostTools reads the roots from the registry and FindDeviceFolders then looks below them, so
// the calls must come in this order. A tool that is not there leaves its root empty and causes no
// message as long as the other one is found.
TEST(FindHostTools, OnlyOmnivoInstalled) {
    Installation inst;
    inst.Registry(kOmnivoKeys);
    inst.OmnivoFolders();
    AppContext context(inst.host, *inst.registry);
    ASSERT_TRUE(context.FindHostTools());
    EXPECT_EQ(context.TessaroRoot(), "");
    EXPECT_EQ(context.OmnivoRoot(), inst.OmnivoRoot());
    ASSERT_TRUE(context.FindDeviceFolders(DriveLineStandard));
    EXPECT_EQ(context.HostKind(), HostOmnivo);
    EXPECT_EQ(context.DescriptionRoot(), inst.OmnivoRoot());
    EXPECT_EQ(context.SourceFolder(), Below(inst.OmnivoRoot(), "Korvel"));
    EXPECT_EQ(context.TargetFolder(), Below(inst.OmnivoRoot(), "Korvel 4 Standard"));
    EXPECT_TRUE(inst.host.messages.empty());
}

// InstallDir, SysPath and the device folders are all present, so only the missing subkey can be
// the reason for the refusal. The root stays empty although its values could be read, and with no
// Omnivo keys either the search fails with a single message.
TEST(FindHostTools, TessaroWithoutLanguageSubkeyCountsAsNotInstalled) {
    Installation inst;
    inst.Registry(kTessaroKeys);
    inst.TessaroFolders();
    AppContext context(inst.host, *inst.registry);
    EXPECT_FALSE(context.FindHostTools());
    EXPECT_EQ(context.TessaroRoot(), "");
    // Shown before any language is chosen: German.
    ASSERT_EQ(inst.host.messages.size(), 1u);
    EXPECT_EQ(inst.host.messages[0].number, 51);
    // The registry read is named, and how to name another one.
    EXPECT_EQ(inst.host.messages[0].text,
              "Tessaro oder Omnivo nicht installiert. Konvertierung nicht möglich!\n(" +
                  inst.registry->Origin() +
                  ")\nGeben Sie eine Installation mit --registry DATEI oder mit der "
                  "Umgebungsvariablen PARAMORPH_REGISTRY an.");
}

// The incomplete Tessaro entry must not stop the search. Its device folders exist, so had its root
// been accepted, the host would have come out as Tessaro, as in the next test.
TEST(FindHostTools, TessaroWithoutLanguageSubkeyLeavesOmnivo) {
    Installation inst;
    inst.Registry(std::string(kTessaroKeys) + std::string(kOmnivoKeys));
    inst.TessaroFolders();
    inst.OmnivoFolders();
    AppContext context(inst.host, *inst.registry);
    ASSERT_TRUE(context.FindHostTools());
    EXPECT_EQ(context.TessaroRoot(), "");
    ASSERT_TRUE(context.FindDeviceFolders(DriveLineStandard));
    EXPECT_EQ(context.HostKind(), HostOmnivo);
}

// With two complete installations the order of preference decides, and Tessaro comes first. The
// host kind is checked only after FindDeviceFolders, because the choice also depends on which
// folders exist.
TEST(FindHostTools, BothToolsTessaroWinsWhenItHasTheFolders) {
    Installation inst;
    inst.Registry(std::string(kTessaroKeys) + std::string(kTessaroLanguage) +
                  std::string(kOmnivoKeys));
    inst.TessaroFolders();
    inst.OmnivoFolders();
    AppContext context(inst.host, *inst.registry);
    ASSERT_TRUE(context.FindHostTools());
    EXPECT_EQ(context.TessaroRoot(), inst.TessaroRoot());
    ASSERT_TRUE(context.FindDeviceFolders(DriveLineStandard));
    EXPECT_EQ(context.HostKind(), HostTessaro);
    EXPECT_EQ(context.DescriptionRoot(), inst.TessaroRoot());
    EXPECT_EQ(context.SourceFolder(), Below(inst.TessaroRoot(), "Krst"));
    EXPECT_EQ(context.TargetFolder(), Below(inst.TessaroRoot(), "Kr4s"));
}

// Having the source folder is not enough: source and target must come from the same tool. Krst
// exists and Kr4s does not, so the description root moves to Omnivo as a whole, and this happens
// without a message.
TEST(FindHostTools, BothToolsTessaroTargetFolderMissingGivesOmnivo) {
    Installation inst;
    inst.Registry(std::string(kTessaroKeys) + std::string(kTessaroLanguage) +
                  std::string(kOmnivoKeys));
    inst.TessaroFolders(true, false);
    inst.OmnivoFolders();
    AppContext context(inst.host, *inst.registry);
    ASSERT_TRUE(context.FindHostTools());
    ASSERT_TRUE(context.FindDeviceFolders(DriveLineStandard));
    EXPECT_EQ(context.HostKind(), HostOmnivo);
    EXPECT_EQ(context.DescriptionRoot(), inst.OmnivoRoot());
    EXPECT_TRUE(inst.host.messages.empty());
}

// The message number follows from the line and the tools found: 52 to 54 for the standard line and
// 55 to 57 for the vector line, in the order both tools, Tessaro only, Omnivo only. A vector file
// with only Omnivo installed therefore gives 57.
TEST(FindDeviceFolders, MissingFoldersGiveTheMessageOfLineAndKnownTools) {
    struct Case {
        bool tessaro;
        bool omnivo;
        int driveLine;
        int message;
    } cases[] = {
        {true, true, DriveLineStandard, 52},  {true, false, DriveLineStandard, 53},
        {false, true, DriveLineStandard, 54}, {true, true, DriveLineVector, 55},
        {true, false, DriveLineVector, 56},   {false, true, DriveLineVector, 57},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.tessaro << c.omnivo << " line " << c.driveLine);
        Installation inst;
        std::string body;
        // The Language text has to go with the keys; without it Tessaro would count as missing and
        // the case would get the Omnivo-only number.
        if (c.tessaro) body += std::string(kTessaroKeys) + std::string(kTessaroLanguage);
        if (c.omnivo) body += kOmnivoKeys;
        inst.Registry(body);
        // The standard folders exist, which does not help a vector file; for the standard
        // line only the source folders exist.
        if (c.driveLine == DriveLineVector) {
            inst.TessaroFolders();
            inst.OmnivoFolders();
        } else {
            inst.TessaroFolders(true, false);
            inst.folder.MakeFolder("omnivo/Drives/Korvel");
        }
        AppContext context(inst.host, *inst.registry);
        ASSERT_TRUE(context.FindHostTools());
        EXPECT_FALSE(context.FindDeviceFolders(c.driveLine));
        // Comparing the whole list also proves that there is just one message. With both tools
        // installed, failing at Tessaro must not be reported before Omnivo has been tried.
        EXPECT_EQ(inst.host.MessageNumbers(), std::vector<int>{c.message});
    }
}

// When the registry leads nowhere the message says what was read, from where, which folder was
// tried, and how to name another installation - in the interface language.
TEST(FindDeviceFolders, MessageNamesTheRegistryTheValuesAndTheFolderTried) {
    struct Case {
        // Only selects the case; SetLanguage below takes a position in the language choice
        // instead, 0 for German and 1 for English.
        int languageId;
        const char* gives;
        const char* howTo;
    } cases[] = {
        {LanguageEnglish, " gives InstallDir\\SysPath = \"tessaro\\sys\"; the folder ",
         "Point the program at an installation with --registry FILE"},
        {LanguageGerman, " liefert InstallDir\\SysPath = \"tessaro\\sys\"; den Ordner ",
         "Geben Sie eine Installation mit --registry DATEI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.languageId);
        Installation inst;
        inst.Registry(std::string(kTessaroKeys) + std::string(kTessaroLanguage));
        inst.TessaroFolders(true, false);  // Krst there, Kr4s missing
        AppContext context(inst.host, *inst.registry);
        ASSERT_TRUE(context.FindHostTools());
        // Set after the tools are found and before the folders are searched, since the message
        // under test is built in the search and must already be in the chosen language.
        context.SetLanguage(c.languageId == LanguageGerman ? 0 : 1);
        EXPECT_FALSE(context.FindDeviceFolders(DriveLineStandard));
        ASSERT_EQ(inst.host.MessageNumbers(), std::vector<int>{53});
        const std::string& text = inst.host.messages[0].text;
        // rfind with start position 0 can only match at the very beginning, so this is a "starts
        // with" check.
        EXPECT_EQ(text.rfind(context.GetText(53), 0), 0u) << text;  // the message comes first
        // The registry values are quoted as they were read, joined by a backslash on any system,
        // while the folder after them is the full path in the system's own form. Krst exists, so
        // the folder named is the missing Kr4s.
        EXPECT_NE(text.find(inst.registry->Origin() + c.gives + Below(inst.TessaroRoot(), "Kr4s")),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find(c.howTo), std::string::npos) << text;
        EXPECT_NE(text.find("PARAMORPH_REGISTRY"), std::string::npos) << text;
    }
}

// Only the vector pair is created. If the search looked for the standard names here, it would find
// neither and fail.
TEST(FindDeviceFolders, VectorLineUsesItsOwnFolders) {
    Installation inst;
    inst.Registry(std::string(kTessaroKeys) + std::string(kTessaroLanguage));
    inst.folder.MakeFolder("tessaro/sys/device/Krvs");
    inst.folder.MakeFolder("tessaro/sys/device/Kr4v");
    AppContext context(inst.host, *inst.registry);
    ASSERT_TRUE(context.FindHostTools());
    ASSERT_TRUE(context.FindDeviceFolders(DriveLineVector));
    EXPECT_EQ(context.SourceFolder(), Below(inst.TessaroRoot(), "Krvs"));
    EXPECT_EQ(context.TargetFolder(), Below(inst.TessaroRoot(), "Kr4v"));
}

// A hex: entry is binary data, not text. It still counts as a value that exists, so the tool is
// found, but it adds nothing to the path.
TEST(FindHostTools, ValueOfUnexpectedTypeCountsAsFoundButLeavesItsPartOut) {
    Installation inst;
    inst.Registry(
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\Forgeline\\2.0\\Applications\\tsqappx]\r\n"
        "\"InstallDir\"=hex:74,00,65,00\r\n"
        "\"SysPath\"=\"tsqsys\"\r\n" +
        std::string(kTessaroLanguage));
    // The usual folders exist but do not help, because the root that was read does not lead to
    // them.
    inst.TessaroFolders();
    AppContext context(inst.host, *inst.registry);
    ASSERT_TRUE(context.FindHostTools());
    // With InstallDir contributing nothing, the root is an empty text, "tsqsys" and "device"
    // joined by separators. It does not contain the temporary folder, so the folder search below
    // fails with the message for Tessaro only.
    EXPECT_EQ(context.TessaroRoot(), Below(Below("", "tsqsys"), "device"));
    EXPECT_FALSE(context.FindDeviceFolders(DriveLineStandard));
    EXPECT_EQ(inst.host.MessageNumbers(), std::vector<int>{53});
}

// A number in SysPath is turned into text and used like a folder name: dword:00000007 becomes "7",
// which leads to 7/Drives beside the registry file.
TEST(FindHostTools, DwordValueIsUsedAsItsDecimalText) {
    Installation inst;
    inst.Registry(
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\OMNIVO]\r\n\"SysPath\"=dword:00000007\r\n"
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\OMNIVO\\Languages]\r\n\"Current\"=\"french\"\r\n");
    inst.folder.MakeFolder("7/Drives/Korvel");
    inst.folder.MakeFolder("7/Drives/Korvel 4 Standard");
    AppContext context(inst.host, *inst.registry);
    ASSERT_TRUE(context.FindHostTools());
    EXPECT_EQ(context.OmnivoRoot(), (inst.folder / "7/Drives").string());
    EXPECT_TRUE(context.FindDeviceFolders(DriveLineStandard));
}

// Covers three things at once: a registry file in UTF-16, a path with a letter outside ASCII, and
// an absolute SysPath, which must be used as it is and not placed below the registry file's
// folder.
TEST(FindHostTools, Utf16RegistryFileWithAbsolutePaths) {
    Installation inst;
    const std::string root = PathText(inst.folder / "Prüfstand");
    std::string escaped;
    // Strings in a .reg file escape the backslash and the quote with a backslash, so C:\x has to
    // be written as C:\\x. A path with forward slashes passes through unchanged.
    for (char c : root) {
        if (c == '\\' || c == '"') escaped += '\\';
        escaped += c;
    }
    inst.Registry("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\OMNIVO]\r\n\"SysPath\"=\"" + escaped +
                      "\"\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\OMNIVO\\Languages]"
                      "\r\n\"Current\"=\"Italian\"\r\n",
                  true);
    inst.folder.MakeFolder("Prüfstand/Drives/Korvel");
    inst.folder.MakeFolder("Prüfstand/Drives/Korvel 4 Standard");
    AppContext context(inst.host, *inst.registry);
    ASSERT_TRUE(context.FindHostTools());
    EXPECT_EQ(context.OmnivoRoot(), Below(root, "Drives"));
    EXPECT_TRUE(context.FindDeviceFolders(DriveLineStandard));
    // The language name comes from the registry here, read by FindHostTools; "Italian" with a
    // capital letter is recognized too.
    context.ChooseTextLanguage();
    EXPECT_EQ(context.TextExtension(), ".ita");
    EXPECT_EQ(context.UiLanguageId(), LanguageItalian);
}

// Tessaro's name goes before Omnivo's: "german" with "french" gives .deu. An unknown name or none
// gives the .eng description texts, yet the interface language is 1031, the same as for "german".
// The two results can therefore differ, and one must not be derived from the other.
TEST(ChooseTextLanguage, ToolLanguageNamesInAnyCase) {
    struct Case {
        const char* tessaro;
        const char* omnivo;
        const char* extension;
        int languageId;
    } cases[] = {
        {"german", "", ".deu", 1031},     {"GeRmAn", "", ".deu", 1031},
        {"ENGLISH", "", ".eng", 1033},    {"French", "", ".fra", 1036},
        {"italian", "", ".ita", 1040},    {"Spanish", "", ".esp", 1034},
        {"portuguese", "", ".eng", 1031}, {"", "", ".eng", 1031},
        {"", "french", ".fra", 1036},     {"german", "french", ".deu", 1031},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tessaro) + "/" + c.omnivo);
        ScriptedHost host;
        // A registry with only its signature line. The language names are handed over directly
        // with SetToolLanguages, so no FindHostTools call is needed.
        auto registry = RegFileRegistry::Parse("REGEDIT4\n", "r.reg", {}).registry;
        AppContext context(host, *registry);
        context.SetToolLanguages(c.tessaro, c.omnivo);
        context.ChooseTextLanguage();
        EXPECT_EQ(context.TextExtension(), c.extension);
        EXPECT_EQ(context.UiLanguageId(), c.languageId);
    }
}

// SetLanguage has already settled the extension, so ChooseTextLanguage must leave it alone.
// Without that rule "german" would turn .fra into .deu and override the user's choice.
TEST(ChooseTextLanguage, KeepsAnExtensionAlreadyChosen) {
    ScriptedHost host;
    auto registry = RegFileRegistry::Parse("REGEDIT4\n", "r.reg", {}).registry;
    AppContext context(host, *registry);
    context.SetLanguage(3);  // Francais
    context.SetToolLanguages("german", "");
    context.ChooseTextLanguage();
    EXPECT_EQ(context.TextExtension(), ".fra");
    EXPECT_EQ(context.UiLanguageId(), LanguageFrench);
}

// FileExists accepts files only, whereas FolderExists merely asks whether something exists at the
// path, so it is also true for a file. Callers cannot use it to tell the two apart.
TEST(FileExists, FilesOnlyAndNothingForTheEmptyPath) {
    TempFolder folder;
    ScriptedHost host;
    auto registry = RegFileRegistry::Parse("REGEDIT4\n", "r.reg", {}).registry;
    AppContext context(host, *registry);
    auto file = folder.Write("a/.hidden.set", "x");
    EXPECT_TRUE(context.FileExists(file.string()));
    EXPECT_FALSE(context.FileExists((folder / "a").string()));
    EXPECT_FALSE(context.FileExists((folder / "a/none.set").string()));
    // A path that goes on below a file makes the system report a different error from a plain
    // missing name. It still has to be a quiet "no", as the empty message and error lists at the
    // end confirm.
    EXPECT_FALSE(context.FileExists((folder / "a/.hidden.set/below").string()));
    EXPECT_FALSE(context.FileExists(""));
    EXPECT_TRUE(AppContext::FolderExists((folder / "a").string()));
    EXPECT_TRUE(AppContext::FolderExists(file.string()));
    EXPECT_FALSE(AppContext::FolderExists((folder / "b").string()));
    EXPECT_FALSE(AppContext::FolderExists(""));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.errors.empty());
}

// File and folder names outside ASCII, as UTF-8 text: on Windows they go to the file system
// as wide names, not through the ANSI code page.
TEST(FileExists, NonAsciiNames) {
    TempFolder folder;
    ScriptedHost host;
    auto registry = RegFileRegistry::Parse("REGEDIT4\n", "r.reg", {}).registry;
    AppContext context(host, *registry);
    // The letters are written as UTF-8 bytes, so the test does not depend on the encoding the
    // compiler assumes for the source file.
    const std::string name =
        "F\xc3\xb6rderband 3 \xe2\x80\x93 Halle \xc3\x9c";  // Förderband 3 – Halle Ü
    const std::filesystem::path file =
        folder.path() / PathFromUtf8(name) / PathFromUtf8(name + ".set");
    std::filesystem::create_directories(file.parent_path());
    apptest::TempFolder::WriteFile(file, "x");
    const std::string text = PathText(file);
    // PathText must give back the same UTF-8 bytes that went in through PathFromUtf8; otherwise
    // the text passed to FileExists would name another file.
    EXPECT_NE(text.find(name + ".set"), std::string::npos);
    EXPECT_TRUE(context.FileExists(text));
    EXPECT_TRUE(AppContext::FolderExists(PathText(file.parent_path())));
    EXPECT_FALSE(context.FileExists(PathText(file.parent_path() / "none.set")));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.errors.empty());
}

#ifdef _WIN32
// Windows answers with its own error codes: a drive that does not exist is named in a
// message; a missing folder on a drive that exists is only a missing file, as elsewhere.
TEST(FileExists, WindowsDriveThatDoesNotExist) {
    // A bit mask in which bit 0 is drive A, bit 1 is drive B and so on; a set bit means that the
    // drive exists.
    const DWORD drives = GetLogicalDrives();
    char letter = 0;
    // Goes down from Y and stops at the first free letter. For Y the bit tested is 'Y' - 'A' = 24.
    // letter stays 0 if no drive from D to Y is free, and the test then fails with that reason.
    for (char c = 'Y'; c >= 'D' && letter == 0; --c) {
        if ((drives & (1u << (c - 'A'))) == 0) letter = c;
    }
    ASSERT_NE(letter, 0) << "every drive letter is taken";
    ScriptedHost host;
    auto registry = RegFileRegistry::Parse("REGEDIT4\n", "r.reg", {}).registry;
    AppContext context(host, *registry);
    const std::string path = std::string(1, letter) + ":\\Tessaro\\device\\Krst\\krst_012.set";
    EXPECT_FALSE(context.FileExists(path));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "This drive or path does not exist: " + path);
    EXPECT_TRUE(host.errors.empty());
    // A missing drive is only reported; the user is not asked to try again.
    EXPECT_TRUE(host.retryQuestions.empty());

    // Emptied so that the checks below see only what the second call adds. The temporary folder's
    // drive exists, so this time nothing may be shown.
    host.messages.clear();
    TempFolder folder;
    EXPECT_FALSE(context.FileExists(PathText(folder.path() / "no folder" / "krst_012.set")));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.errors.empty());
}
#endif

}  // namespace
}  // namespace paramorph
