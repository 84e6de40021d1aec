#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/MessageTable.h"
#include "files/DnlFormat.h"
#include "model/DriveLine.h"

namespace paramorph {

class Host;
class Registry;

// One interface language as the language dialog lists it.
struct LanguageInfo {
    std::string_view entry;  // "Deutsch", "English", "Español", "Français", "Italiano" (UTF-8)
    std::string_view extension;  // ".deu" ...
    int languageId;              // 1031 ...
    std::string_view toolName;   // the commissioning tool's language name: "german" ...
    std::string_view code;       // "deu" ... (command line)
};

// The five languages in the order of the language dialog (positions 0 to 4).
std::span<const LanguageInfo> Languages();
// Position of the language with this description text extension; English (1) for any other.
int LanguagePositionForExtension(std::string_view extension);

// Which commissioning tool supplied the device folders.
inline constexpr int HostTessaro = 0;
inline constexpr int HostOmnivo = 1;

// Registry locations of the two commissioning tools (below HKEY_LOCAL_MACHINE).
inline constexpr std::string_view TessaroKey =
    "Software\\Norvane\\Forgeline\\2.0\\Applications\\tsqappx";
inline constexpr std::string_view TessaroLanguageKey =
    "Software\\Norvane\\Forgeline\\2.0\\Applications\\tsqappx\\Language";
inline constexpr std::string_view OmnivoKey = "Software\\Norvane\\OMNIVO";
inline constexpr std::string_view OmnivoLanguageKey = "Software\\Norvane\\OMNIVO\\Languages";

// Versions: three decimal digits; the source range ends at 050, the target range at 100.
inline constexpr int LastSourceVersion = 50;

inline constexpr int LastTargetVersion = 100;

// "012" -> "1.2", "105" -> "10.5": the integer value of the first two digits, ".", the
// third digit. Texts that are not three digits are returned unchanged.
std::string VersionDisplayText(std::string_view version);
// The choice of a version dialog back to a version text: every "." removed, a number
// padded with leading zeros to at least three digits ("1.2" -> "012", "10.0" -> "100").
std::string VersionFromDisplayText(std::string_view display);

// What the current source file settled: the tool and the device folders of its drive line,
// the firmware versions and the source file's header lines.
struct DriveSetting {
    int hostKind = HostTessaro;   // which tool supplied the device folders
    std::string descriptionRoot;  // root folder of that tool
    std::string sourceFolder;     // device folder of the source drive type
    std::string targetFolder;     // device folder of the target drive type
    std::string sourceVersion;    // "104"; empty: none
    std::string targetVersion;    // "012"; empty: none
    HeaderLines sourceHeader;     // header lines 1 to 7 of the source file
};

// The program-wide values of one run and the procedures that set them: discovery of the
// commissioning tool, the description text language, the device folders and the firmware
// versions; messages in the current language. Several contexts may live side by side
// (tests); each talks to the outside only through its Host and Registry.
class AppContext {
public:
    // Attaches itself to `host` so that numbered messages use this context's language.
    AppContext(Host& host, const Registry& registry);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    Host& host() const { return host_; }
    const Registry& registry() const { return registry_; }

    // --- program-wide values (read) ------------------------------------------------------
    int UiLanguageId() const { return uiLanguageId_; }  // selects the message texts
    // ".deu" ... ".ita": description text files and readme; empty before the language is set.
    const std::string& TextExtension() const { return textExtension_; }
    const std::string& DefaultText() const { return defaultText_; }  // message without text
    // The drive line's device folders and versions of the current source file.
    const DriveSetting& Drive() const { return drive_; }
    int HostKind() const { return drive_.hostKind; }  // which tool supplied the device folders
    const std::string& DescriptionRoot() const { return drive_.descriptionRoot; }
    const std::string& SourceFolder() const { return drive_.sourceFolder; }
    const std::string& TargetFolder() const { return drive_.targetFolder; }
    const std::string& SourceVersion() const { return drive_.sourceVersion; }  // "104"; "" none
    const std::string& TargetVersion() const { return drive_.targetVersion; }  // "012"; "" none
    const HeaderLines& SourceHeader() const { return drive_.sourceHeader; }    // lines 1 to 7
    // Set by FindHostTools: the tools' device roots ("" when not installed) and languages.
    const std::string& TessaroRoot() const { return tessaroRoot_; }
    const std::string& OmnivoRoot() const { return omnivoRoot_; }
    const std::string& TessaroLanguage() const { return tessaroLanguage_; }
    const std::string& OmnivoLanguage() const { return omnivoLanguage_; }

    // --- the operations that change them ------------------------------------------------
    // The state before the tools are looked for: German messages, no description language.
    void ResetLanguage();
    // Sets textExtension and uiLanguageId to the language at `position` (0 to 4).
    void SetLanguage(int position);
    // Messages in the language `languageId` (a Language* identifier) before any
    // description language is chosen.
    void SetMessageLanguage(int languageId) { uiLanguageId_ = languageId; }
    // The language names the tools are set to, as FindHostTools reads them.
    void SetToolLanguages(std::string tessaro, std::string omnivo);
    // The header and version of a source file that was accepted.
    void TakeSourceFile(const HeaderLines& header, std::string sourceVersion);
    // Takes a whole drive setting (one saved before, when a new file was not taken).
    void UseDrive(const DriveSetting& drive) { drive_ = drive; }
    // Versions asked for in advance (command line), empty when none: taken without a
    // dialog when they are installed; when they are not, the version search refuses with
    // a message naming the installed ones.
    void PreferVersions(std::string sourceVersion, std::string targetVersion);
    const std::string& PreferredSourceVersion() const { return preferredSourceVersion_; }
    const std::string& PreferredTargetVersion() const { return preferredTargetVersion_; }

    // --- messages ------------------------------------------------------------------------
    // Message n of the table (see MessageTexts::LoadText).
    std::string LoadText(std::string_view defaultTextForMissing, int languageId, int n,
                         MessageTexts::Pairs pairs = {}) const;
    // Message n in the current language; defaultText when it has none.
    std::string GetText(int n) const;
    // Message n in the standard box with "|1" replaced by `value`.
    void ShowMessage(int n, std::string_view value = {}) const;

    // --- discovery -----------------------------------------------------------------------
    // Reads the tools' registry values; true when at least one tool was found, otherwise
    // shows message 51 and returns false.
    bool FindHostTools();
    // Sets textExtension and uiLanguageId from the tools' language (only when
    // textExtension is still empty).
    void ChooseTextLanguage();
    // Sets sourceFolder, targetFolder, hostKind and descriptionRoot for the drive line;
    // Tessaro first. False after one of the messages 52 to 57.
    bool FindDeviceFolders(int driveLine);

    // True for an existing file (not a folder). Reports drive trouble as the program
    // always has: a drive without medium asks to retry, a missing device and other
    // failures show a fixed text.
    bool FileExists(const std::string& path) const;
    // True when something (a folder or a file) exists at a non-empty path.
    static bool FolderExists(const std::string& path);

    // The versions "000" to the last one for which folder/namePart + version + ".set" exists,
    // ascending; also those where a folder or device stands in the default file's place or
    // only the ".zzz" or ".ppp" file is there (their load then names the file it lacks).
    std::vector<std::string> VersionCandidates(const std::string& folder, std::string_view namePart,
                                               int lastVersion) const;
    // Name parts of the description files ("krst_", "kr4s_" ...).
    static std::string_view SourceNamePart(int driveLine);
    static std::string_view TargetNamePart(int driveLine);

    // Settles sourceVersion from the source device folder: empty without candidate, the
    // one candidate without asking, else the version dialog - unless a language change is
    // running and a version is already known. False when a preferred version is not
    // installed (a message was shown, sourceVersion is empty) or the dialog was cancelled
    // (no message, sourceVersion as it was).
    bool FindSourceVersion(int driveLine, bool languageChanging);
    // The same for the target: the version to use (empty without candidate, leaving
    // targetVersion as it was); nullopt when a preferred version is not installed (a
    // message was shown) or the dialog was cancelled (targetVersion as it was).
    std::optional<std::string> FindTargetVersion(std::string_view namePart, bool languageChanging);

    // A path below a folder: folder, the platform's separator, name.
    static std::string JoinPath(const std::string& folder, std::string_view name);

private:
    // Takes the preferred version when listed; otherwise shows which versions there are.
    bool TakePreferred(const std::string& preferred, const std::vector<std::string>& candidates,
                       std::string_view driveType, const std::string& folder,
                       std::string& version) const;

    Host& host_;
    const Registry& registry_;
    mutable MessageTexts texts_;

    int uiLanguageId_ = LanguageGerman;
    std::string defaultText_ = "No text";
    std::string textExtension_;
    DriveSetting drive_;
    std::string preferredSourceVersion_;
    std::string preferredTargetVersion_;
    std::string tessaroRoot_;
    std::string omnivoRoot_;
    std::string tessaroLanguage_;
    std::string omnivoLanguage_;
    std::string tessaroRootValue_;  // InstallDir and SysPath as read, joined by "\"
    std::string omnivoRootValue_;   // SysPath of Omnivo as read
};

}  // namespace paramorph
