// Reading registry export files (.reg) as the stand-in for the Windows registry.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AppTestSupport.h"
#include "app/Registry.h"
#include "support/TempDir.h"

namespace paramorph {
namespace {

using apptest::TempFolder;
using apptest::ToUtf16LeWithBom;

// Turns registry export text into a queryable registry and checks what comes back, then checks how
// the program picks the export file to read. A text goes in through Parse directly or through Load
// from a file on disk; both give a registry together with an error text, and the registry is null
// when the text or file is refused. The sample export below feeds the encoding cases, which share
// one set of expectations. The tests on choosing a file work on environment variables of the whole
// process, so their fixture saves these first and puts them back afterwards.
constexpr std::string_view kExport =
    "Windows Registry Editor Version 5.00\r\n"
    "\r\n"
    "; a comment line\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\OMNIVO]\r\n"
    "\"SysPath\"=\"C:\\\\Program Files\\\\Omnivo \\\"new\\\"\"\r\n"
    "\"Count\"=dword:0000002a\r\n"
    "@=\"default value\"\r\n"
    "\"Blob\"=hex:01,02,\\\r\n"
    "  03,04\r\n"
    "\"Expand\"=hex(2):25,00,00,00\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Norvane\\OMNIVO\\Languages]\r\n"
    "\"Current\"=\"Gerät\"\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\SOFTWARE\\Norvane\\OMNIVO]\r\n"
    "\"User\"=\"not asked for\"\r\n";

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. On a failed query
// the caller therefore goes on with a value that may hold nothing useful, and its own checks fail
// as well.
RegistryValue Query(const Registry& registry, std::string_view key, std::string_view name) {
    RegistryValue value;
    EXPECT_TRUE(registry.QueryRegistryValue(key, name, value)) << key << " / " << name;
    return value;
}

// Holds for any encoding or line end of the sample export. Keys are asked for without their root,
// and "Software" here meets "SOFTWARE" in the export, so even these first queries depend on
// comparing without regard to case.
void ExpectExportContent(const Registry& registry) {
    RegistryValue sysPath = Query(registry, "Software\\Norvane\\OMNIVO", "SysPath");
    EXPECT_EQ(sysPath.type, RegistryValue::Type::String);
    // The export writes each backslash twice and puts a backslash before a quote inside the text;
    // the value handed out has both undone.
    EXPECT_EQ(sysPath.text, "C:\\Program Files\\Omnivo \"new\"");

    RegistryValue count = Query(registry, "Software\\Norvane\\OMNIVO", "Count");
    EXPECT_EQ(count.type, RegistryValue::Type::DWord);
    // The digits after dword: are hexadecimal: 2a is 2 * 16 + 10 = 42. AsText gives the number in
    // decimal, not as it was written.
    EXPECT_EQ(count.number, 42u);
    EXPECT_EQ(count.AsText(), "42");

    // An empty name asks for the default value of the key, which the export writes as @.
    EXPECT_EQ(Query(registry, "Software\\Norvane\\OMNIVO", "").text, "default value");

    // Value kinds the program has no use for must not make the file unreadable: they are found,
    // but give no text. Blob also goes on over a second line after its trailing backslash, so the
    // lines after it are read correctly only if that continuation is taken along.
    for (std::string_view name : {"Blob", "Expand"}) {
        RegistryValue other = Query(registry, "Software\\Norvane\\OMNIVO", name);
        EXPECT_EQ(other.type, RegistryValue::Type::Other) << name;
        EXPECT_EQ(other.AsText(), "") << name;
    }
    // Key paths and value names compare without regard to case, as in the registry.
    EXPECT_EQ(Query(registry, "software\\norvane\\omnivo\\LANGUAGES", "current").text, "Gerät");

    // A value that is not in an existing key and a key that does not exist both give a plain
    // false.
    RegistryValue none;
    EXPECT_FALSE(registry.QueryRegistryValue("Software\\Norvane\\OMNIVO", "Missing", none));
    EXPECT_FALSE(registry.QueryRegistryValue("Software\\Norvane\\Nothing", "SysPath", none));
    // Other roots are never answered: the program reads HKEY_LOCAL_MACHINE only.
    EXPECT_FALSE(registry.QueryRegistryValue("Software\\Norvane\\OMNIVO", "User", none));
}

TEST(RegFileRegistry, ReadsEveryValueKindInEachEncodingAndLineEnd) {
    std::string lf(kExport);
    // Each pass removes the CR of the first CR LF that is left, so the pair cannot be found again
    // and the loop ends once only LF remains.
    for (std::size_t p; (p = lf.find("\r\n")) != std::string::npos;) lf.erase(p, 1);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"utf8 crlf", std::string(kExport)},
        {"utf8 lf", lf},
        {"utf8 bom", "\xEF\xBB\xBF" + std::string(kExport)},
        {"utf16le bom (as regedit writes)", ToUtf16LeWithBom(kExport)},
    };
    // Each encoding goes through a real file and Load, so that telling the encoding from the bytes
    // is tested together with the parsing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        auto file = folder.Write("export.reg", c.bytes);
        const auto [registry, error] = RegFileRegistry::Load(file);
        ASSERT_NE(registry, nullptr) << error;
        EXPECT_EQ(error, "");
        ExpectExportContent(*registry);
    }
}

TEST(RegFileRegistry, AcceptsRegedit4AndTheShortRootName) {
    // REGEDIT4 is the header line of the older export format, and HKLM the usual short form of
    // HKEY_LOCAL_MACHINE. The query names no root, so both spellings must lead to the same keys.
    const auto [registry, error] =
        RegFileRegistry::Parse("REGEDIT4\n\n[HKLM\\Software\\A]\n\"x\"=\"1\"\n", "a.reg", {});
    ASSERT_NE(registry, nullptr) << error;
    EXPECT_EQ(Query(*registry, "Software\\A", "x").text, "1");
}

TEST(RegFileRegistry, AnsiExportWithoutByteOrderMarkIsReadAsWindows1252) {
    // regedit writes REGEDIT4 exports in the ANSI code page: "\xF6" is an o with diaeresis.
    const auto [ansi, ansiError] = RegFileRegistry::Parse(
        "REGEDIT4\n\n[HKLM\\Software\\A]\n\"p\"=\"C:\\\\F\xF6rder\"\n", "ansi.reg", {});
    // The byte F6 can never occur in valid UTF-8, which shows that the text is in another
    // encoding. Read as Windows-1252 it is U+00F6, and that is C3 B6 in UTF-8, the form in which
    // texts are handed out.
    ASSERT_NE(ansi, nullptr) << ansiError;
    EXPECT_EQ(Query(*ansi, "Software\\A", "p").text, "C:\\F\xC3\xB6rder");
    // Valid UTF-8 stays as it is.
    const auto [utf8, utf8Error] = RegFileRegistry::Parse(
        "REGEDIT4\n\n[HKLM\\Software\\A]\n\"p\"=\"F\xC3\xB6rder\"\n", "utf8.reg", {});
    // C3 B6 would also be two legal Windows-1252 characters, so UTF-8 has to be tried first; the
    // other order would give two wrong letters here.
    ASSERT_NE(utf8, nullptr) << utf8Error;
    EXPECT_EQ(Query(*utf8, "Software\\A", "p").text, "F\xC3\xB6rder");
}

TEST(RegFileRegistry, DeletionLinesRemoveKeysWithSubkeysAndValues) {
    // Lines take effect in file order, so a deletion removes what earlier lines have set. Key A is
    // opened a second time to drop one value; opening it again must not clear the value "keep"
    // from the first section.
    const auto [registry, error] = RegFileRegistry::Parse(
        "Windows Registry Editor Version 5.00\n"
        "[HKEY_LOCAL_MACHINE\\Software\\A]\n\"keep\"=\"1\"\n\"drop\"=\"2\"\n"
        "[HKEY_LOCAL_MACHINE\\Software\\A\\Sub]\n\"v\"=\"3\"\n"
        "[HKEY_LOCAL_MACHINE\\Software\\AB]\n\"v\"=\"4\"\n"
        "[HKEY_LOCAL_MACHINE\\Software\\A]\n\"drop\"=-\n"
        "[-HKEY_LOCAL_MACHINE\\Software\\A\\Sub]\n",
        "a.reg", {});
    ASSERT_NE(registry, nullptr) << error;
    RegistryValue value;
    EXPECT_TRUE(registry->QueryRegistryValue("Software\\A", "keep", value));
    EXPECT_FALSE(registry->QueryRegistryValue("Software\\A", "drop", value));
    EXPECT_FALSE(registry->QueryRegistryValue("Software\\A\\Sub", "v", value));
    // A key whose name only starts like the deleted one stays.
    EXPECT_TRUE(registry->QueryRegistryValue("Software\\AB", "v", value));
}

TEST(RegFileRegistry, MalformedFileGivesOneMessageNamingFileAndLine) {
    const std::string header = "Windows Registry Editor Version 5.00\n";
    const std::string key = "[HKEY_LOCAL_MACHINE\\Software\\A]\n";
    struct Case {
        std::string content;
        std::string expectedPrefix;
    } cases[] = {
        {"[HKEY_LOCAL_MACHINE\\Software\\A]\n", "Registry file bad.reg, line 1: "},
        {"\n\nREGEDIT5\n", "Registry file bad.reg, line 3: "},
        {header + "\"x\"=\"1\"\n", "Registry file bad.reg, line 2: "},
        {header + key + "\"x\"=\"unterminated\n", "Registry file bad.reg, line 3: "},
        {header + key + "\"x=\"1\"\n", "Registry file bad.reg, line 3: "},
        {header + key + "\"x\"=dword:123456789\n", "Registry file bad.reg, line 3: "},
        {header + key + "\"x\"=dword:12g4\n", "Registry file bad.reg, line 3: "},
        {header + key + "\"x\"=qword:1\n", "Registry file bad.reg, line 3: "},
        {header + key + "\"x\"=\"1\" trailing\n", "Registry file bad.reg, line 3: "},
        {header + key + "x=\"1\"\n", "Registry file bad.reg, line 3: "},
        {header + key + "\"x\"\n", "Registry file bad.reg, line 3: "},
        {header + "[HKEY_LOCAL_MACHINE\\Software\\A\n", "Registry file bad.reg, line 2: "},
        {header + key + "\"x\"=hex:01,0z\n", "Registry file bad.reg, line 3: "},
        {header + key + "\"x\"=hex:01,\\\n  02,zz\n", "Registry file bad.reg, line 4: "},
        {header + key + "\"x\"=hex:01,\\\n", "Registry file bad.reg, line 3: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        const auto [registry, error] = RegFileRegistry::Parse(c.content, "bad.reg", {});
        EXPECT_EQ(registry, nullptr);
        // With start position 0, rfind can match at the beginning only, so this asks whether the
        // error starts with the prefix.
        EXPECT_EQ(error.rfind(c.expectedPrefix, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
    // An empty text has no header line and is refused too; only the file name is expected in this
    // message, not a line number.
    const auto [empty, error] = RegFileRegistry::Parse("", "empty.reg", {});
    EXPECT_EQ(empty, nullptr);
    EXPECT_NE(error.find("empty.reg"), std::string::npos) << error;
}

TEST(RegFileRegistry, UnreadableFileIsNamed) {
    TempFolder folder;
    // The missing file comes back as a null registry with an error, and the error holds the full
    // path, not just the file name.
    const auto [registry, error] = RegFileRegistry::Load(folder / "missing.reg");
    EXPECT_EQ(registry, nullptr);
    EXPECT_NE(error.find((folder / "missing.reg").string()), std::string::npos) << error;
}

// What is no registry export is refused with one line naming it and why, and nothing is read
// from it: no exception for a folder, no endless read from a device, no huge file in memory.
TEST(RegFileRegistry, FoldersDevicesAndHugeFilesAreRefused) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "folder.reg");
    {
        // The inner block closes the stream before the file is resized; otherwise buffered text
        // could still be unwritten at that point. The valid header makes sure that the size, not
        // the first line, is the reason for the refusal.
        std::ofstream huge(folder / "huge.reg", std::ios::binary);
        huge << "Windows Registry Editor Version 5.00\r\n";
    }
    // One byte over the limit is the smallest size that must be refused. The test after this one
    // takes the limit itself, so the two together fix the boundary.
    std::filesystem::resize_file(folder / "huge.reg", RegFileRegistry::kMaxRegistryFileSize + 1);
    const struct {
        std::filesystem::path file;
        const char* why;
    } cases[] = {
        {folder / "folder.reg", "it is a folder"},
#ifndef _WIN32
        // Windows has no such device: its device names (NUL, CON) are no files it can stat.
        {"/dev/zero", "it is not a file"},
#endif
        {folder / "huge.reg", "larger than 16 MiB"},
        {folder / "missing.reg", "it does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        const auto [registry, error] = RegFileRegistry::Load(c.file);
        EXPECT_EQ(registry, nullptr);
        // All refusals share this beginning; the reason follows it. The message must also name the
        // option and the environment variable, the two ways to point to another file.
        EXPECT_NE(error.find("Cannot read the registry file " + c.file.string() + ": "),
                  std::string::npos)
            << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_NE(error.find("--registry"), std::string::npos) << error;
        EXPECT_NE(error.find("PARAMORPH_REGISTRY"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// A file of exactly the largest size is still read (and here refused only for its content).
TEST(RegFileRegistry, AFileOfTheLargestSizeIsRead) {
    TempFolder folder;
    {
        std::ofstream file(folder / "big.reg", std::ios::binary);
        file << "Windows Registry Editor Version 5.00\r\n";
    }
    std::filesystem::resize_file(folder / "big.reg", RegFileRegistry::kMaxRegistryFileSize);
    // Only the error text is kept from the result. What matters is that it is not the refusal to
    // read; the bytes after the header line are no valid export.
    const std::string error = RegFileRegistry::Load(folder / "big.reg").error;
    EXPECT_EQ(error.find("Cannot read the registry file"), std::string::npos) << error;
}

TEST(RegFileRegistry, RelativePathsAreTakenFromTheFilesFolder) {
    TempFolder folder;
    auto file = folder.Write("install/registry.reg", "Windows Registry Editor Version 5.00\n");
    const auto [registry, error] = RegFileRegistry::Load(file);
    ASSERT_NE(registry, nullptr) << error;
    const std::string expected = (folder / "install/tools/omnivo").string();
    // The file lies in "install", so the path is taken from there and not from the current
    // directory. Backslashes in a value count as separators on every platform, and ".." is worked
    // out: install/../shared/x becomes shared/x.
    EXPECT_EQ(registry->ResolvePath("tools/omnivo"), expected);
    EXPECT_EQ(registry->ResolvePath("tools\\omnivo"), expected);
    EXPECT_EQ(registry->ResolvePath("../shared/x"), (folder / "shared/x").string());
    EXPECT_EQ(registry->ResolvePath("/opt/omnivo"), "/opt/omnivo");
    // Nothing stays nothing: an empty value must not turn into the file's folder.
    EXPECT_EQ(registry->ResolvePath(""), "");
}

// Keeps the environment of the process as it was, since later tests in the same run would see any
// change. SetUp saves the variables but does not clear them, so each test must set or remove the
// ones it depends on.
class RegistryChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Save("PARAMORPH_REGISTRY");
        Save("XDG_CONFIG_HOME");
        Save("HOME");
    }
    void TearDown() override {
        // A variable that did not exist before is saved as nullopt and removed again here, not
        // left behind as an empty one.
        for (auto& [name, value] : saved_) testsupport::SetEnvironment(name, value);
    }
    void Save(const std::string& name) {
        const char* v = std::getenv(name.c_str());
        // The text is copied at once, because the pointer from getenv may become invalid when the
        // environment is changed.
        saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(RegistryChoiceTest, OptionBeatsEnvironmentBeatsConfigFolder) {
    // All three variables are set together, so the order of precedence alone decides. The test
    // then takes the strongest source away step by step.
    testsupport::SetEnvironment("PARAMORPH_REGISTRY", "/env/registry.reg");
    testsupport::SetEnvironment("XDG_CONFIG_HOME", "/xdg");
    testsupport::SetEnvironment("HOME", "/home/user");
    EXPECT_EQ(ChooseRegistryFile(std::string("/option.reg")).file, "/option.reg");
    // named tells whether the user pointed to the file, by option or by variable. A default place
    // gives false, and that decides later whether a missing file is an error.
    EXPECT_TRUE(ChooseRegistryFile(std::string("/option.reg")).named);
    EXPECT_EQ(ChooseRegistryFile(std::nullopt).file, "/env/registry.reg");
    EXPECT_TRUE(ChooseRegistryFile(std::nullopt).named);
    testsupport::SetEnvironment("PARAMORPH_REGISTRY", std::nullopt);
#ifdef _WIN32
    // Windows: the registry itself, whatever the configuration folders say.
    EXPECT_TRUE(ChooseRegistryFile(std::nullopt).file.empty());
    EXPECT_FALSE(ChooseRegistryFile(std::nullopt).named);
    // Non-ASCII names survive the environment.
    testsupport::SetEnvironment("PARAMORPH_REGISTRY", "C:\\Anlage\\F\xc3\xb6rderband.reg");
    // The two UTF-8 bytes C3 B6 must arrive as the single wide character U+00F6.
    EXPECT_EQ(ChooseRegistryFile(std::nullopt).file.wstring(), L"C:\\Anlage\\F\u00f6rderband.reg");
#else
    EXPECT_EQ(ChooseRegistryFile(std::nullopt).file, "/xdg/paramorph/registry.reg");
    EXPECT_FALSE(ChooseRegistryFile(std::nullopt).named);
    // Without XDG_CONFIG_HOME the configuration folder is .config in the home folder.
    testsupport::SetEnvironment("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(ChooseRegistryFile(std::nullopt).file, "/home/user/.config/paramorph/registry.reg");
#endif
}

TEST_F(RegistryChoiceTest, MissingNamedFileIsAnErrorMissingDefaultFileIsAnEmptyRegistry) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no registry file at a default place: it reads the registry";
#endif
    TempFolder folder;
    testsupport::SetEnvironment("PARAMORPH_REGISTRY", std::nullopt);
    // The folder is still empty, so there is no file at the default place.
    testsupport::SetEnvironment("XDG_CONFIG_HOME", folder.str());
    const auto [empty, error] = OpenRegistry(std::nullopt);
    // A registry that answers no query is given here, not null, so callers need no special case
    // for a machine without any settings.
    ASSERT_NE(empty, nullptr) << error;
    RegistryValue value;
    EXPECT_FALSE(empty->QueryRegistryValue("Software\\Norvane\\OMNIVO", "SysPath", value));

    const RegistryResult<Registry> none = OpenRegistry((folder / "none.reg").string());
    EXPECT_EQ(none.registry, nullptr);
    EXPECT_NE(none.error.find("none.reg"), std::string::npos);

    testsupport::SetEnvironment("PARAMORPH_REGISTRY", (folder / "env.reg").string());
    const RegistryResult<Registry> fromEnvironment = OpenRegistry(std::nullopt);
    EXPECT_EQ(fromEnvironment.registry, nullptr);
    EXPECT_NE(fromEnvironment.error.find("env.reg"), std::string::npos);

    folder.Write(
        "paramorph/registry.reg",
        "Windows Registry Editor Version 5.00\n[HKEY_LOCAL_MACHINE\\Software\\Norvane\\OMNIVO]\n"
        "\"SysPath\"=\"omnivo\"\n");
    // The variable still names env.reg, which does not exist and would win over the file just
    // written, so it has to go first.
    testsupport::SetEnvironment("PARAMORPH_REGISTRY", std::nullopt);
    const RegistryResult<Registry> config = OpenRegistry(std::nullopt);
    const std::unique_ptr<Registry>& fromConfig = config.registry;
    ASSERT_NE(fromConfig, nullptr) << config.error;
    EXPECT_TRUE(fromConfig->QueryRegistryValue("Software\\Norvane\\OMNIVO", "SysPath", value));
    // The relative SysPath is taken from the folder of the registry file, hence "paramorph" in the
    // result.
    EXPECT_EQ(fromConfig->ResolvePath(value.text), (folder / "paramorph/omnivo").string());
}

}  // namespace
}  // namespace paramorph
