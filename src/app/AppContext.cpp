/*
 * Finds the installed commissioning tools through the registry, chooses the text language, and
 * locates the device folders of a drive line and the versions installed in them. The steps build
 * on each other: FindHostTools fills the two roots and the tool languages, ChooseTextLanguage
 * reads those languages, FindDeviceFolders turns a root into the folders in drive_, and the two
 * version searches look for files in those folders. Questions and messages to the user go through
 * the host. An empty string stands for "not found" or "not chosen" in the roots, the text
 * extension and the preferred versions, so the methods test for it before they use or replace a
 * value.
 */
#include "app/AppContext.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_set>

#include "app/FileProbe.h"
#include "app/Host.h"
#include "app/Registry.h"
#include "model/MessageNumbers.h"
#include "model/TextHelpers.h"
#include "model/Utf8Path.h"

namespace paramorph {

namespace {

// The order matters: SetLanguage takes a position in this table, and LanguagePositionForExtension
// falls back to position 1, which must stay English. The tool names must be lower case, since
// ChooseTextLanguage compares them with lowered text.
constexpr std::array<LanguageInfo, 5> kLanguages = {{
    {"Deutsch", ".deu", LanguageGerman, "german", "deu"},
    {"English", ".eng", LanguageEnglish, "english", "eng"},
    {"Español", ".esp", LanguageSpanish, "spanish", "esp"},
    {"Français", ".fra", LanguageFrench, "french", "fra"},
    {"Italiano", ".ita", LanguageItalian, "italian", "ita"},
}};

// Pads with zeros on the left to the form used in file names: 7 gives "007" and 43 gives "043". A
// longer number is not shortened.
std::string ThreeDigits(int n) {
    std::string digits = std::to_string(n);
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits;
}

constexpr char kSeparator =
#ifdef _WIN32
    '\\';
#else
    '/';
#endif

// The two tools name the folders of the same drive line differently, so each root needs its own
// pair. The views refer to string literals and stay valid.
struct DeviceFolderNames {
    std::string_view tessaroSource, tessaroTarget, omnivoSource, omnivoTarget;
};

// Every drive line other than Vector gets the Standard names.
DeviceFolderNames FolderNamesFor(int driveLine) {
    if (driveLine == DriveLineVector) return {"Krvs", "Kr4v", "Korvel Vector", "Korvel 4 Vector"};
    return {"Krst", "Kr4s", "Korvel", "Korvel 4 Standard"};
}

}  // namespace

std::span<const LanguageInfo> Languages() { return kLanguages; }

// The extension is compared exactly, with its dot and in lower case.
int LanguagePositionForExtension(std::string_view extension) {
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        if (kLanguages[i].extension == extension) return static_cast<int>(i);
    }
    return 1;
}

// The last digit is the part after the dot: "123" gives "12.3", "043" gives "4.3" and "005" gives
// "0.5". Text that is not exactly three digits is returned unchanged.
std::string VersionDisplayText(std::string_view version) {
    if (version.size() != 3 ||
        !std::all_of(version.begin(), version.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::string(version);
    }
    // Reading the first two digits as a number drops a leading zero.
    int major = (version[0] - '0') * 10 + (version[1] - '0');
    return std::to_string(major) + "." + version[2];
}

// Turns a shown version back into the form of the file names: "4.3" becomes "43" and then "043".
// Dots are dropped wherever they stand, so "4.30" gives "430". Text with other characters in it
// comes back without its dots and is not padded.
std::string VersionFromDisplayText(std::string_view display) {
    std::string digits;
    for (char c : display) {
        if (c != '.') digits += c;
    }
    bool numeric = !digits.empty() && std::all_of(digits.begin(), digits.end(),
                                                  [](char c) { return c >= '0' && c <= '9'; });
    if (!numeric) return digits;
    // Format the number with at least three digits: leading zeros of the text do not count.
    std::size_t firstNonZero = digits.find_first_not_of('0');
    // Text of zeros only keeps one zero to pad: "0.0" becomes "00", then "0", then "000".
    std::string number = firstNonZero == std::string::npos ? "0" : digits.substr(firstNonZero);
    if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
    return number;
}

AppContext::AppContext(Host& host, const Registry& registry) : host_(host), registry_(registry) {
    host_.AttachContext(this);
}

// Another context may have been attached to the same host since; its pointer must stay, so only
// this context's own is taken back.
AppContext::~AppContext() {
    if (host_.Context() == this) host_.AttachContext(nullptr);
}

std::string AppContext::LoadText(std::string_view defaultTextForMissing, int languageId, int n,
                                 MessageTexts::Pairs pairs) const {
    return texts_.LoadText(defaultTextForMissing, languageId, n, pairs);
}

std::string AppContext::GetText(int n) const { return LoadText(defaultText_, uiLanguageId_, n); }

void AppContext::ShowMessage(int n, std::string_view value) const { host_.ShowMessage(n, value); }

// The separator is added without a look at the end of the folder. The result is therefore never
// empty, which lets an empty root mean that the tool was not found.
std::string AppContext::JoinPath(const std::string& folder, std::string_view name) {
    std::string path = folder;
    path += kSeparator;
    path += name;
    return path;
}

// One complete tool is enough for success. Both roots are cleared first, so that a repeated call
// cannot keep a root from an earlier search.
bool AppContext::FindHostTools() {
    tessaroRoot_.clear();
    omnivoRoot_.clear();

    RegistryValue installDir, sysPath, language;
    bool tessaro = registry_.QueryRegistryValue(TessaroKey, "InstallDir", installDir);
    // The query stands to the left of && so that it runs even after an earlier one failed; the
    // values read are also stored when the tool turns out to be incomplete.
    tessaro = registry_.QueryRegistryValue(TessaroKey, "SysPath", sysPath) && tessaro;
    tessaro = registry_.QueryRegistryValue(TessaroLanguageKey, "Current", language) && tessaro;
    tessaroLanguage_ = language.AsText();
    // The registry's own text, unresolved and joined with a backslash on every platform. It is
    // only shown in the report of FindDeviceFolders and never opened as a path.
    tessaroRootValue_ = installDir.AsText() + "\\" + sysPath.AsText();
    if (tessaro) {
        // A value of another type counts as found; the root then lacks that part.
        tessaroRoot_ = JoinPath(
            JoinPath(registry_.ResolvePath(installDir.AsText()), PlatformPath(sysPath.AsText())),
            "device");
    }

    // Omnivo needs just two values, as its SysPath alone gives the root.
    RegistryValue omnivoSysPath, omnivoLang;
    bool omnivo = registry_.QueryRegistryValue(OmnivoKey, "SysPath", omnivoSysPath);
    omnivo = registry_.QueryRegistryValue(OmnivoLanguageKey, "Current", omnivoLang) && omnivo;
    omnivoLanguage_ = omnivoLang.AsText();
    omnivoRootValue_ = omnivoSysPath.AsText();
    if (omnivo) omnivoRoot_ = JoinPath(registry_.ResolvePath(omnivoSysPath.AsText()), "Drives");

    if (tessaroRoot_.empty() && omnivoRoot_.empty()) {
        // Which registry was read, and how to name another one.
        host_.ShowMessageWithDetail(MsgNoToolInstalled, "(" + registry_.Origin() + ")\n" +
                                                            GetText(kMessageHowToNameInstallation));
        return false;
    }
    return true;
}

void AppContext::ChooseTextLanguage() {
    // When both tools report a language, the one from Tessaro counts.
    std::string name = !tessaroLanguage_.empty() ? tessaroLanguage_ : omnivoLanguage_;
    // A language set earlier, by SetLanguage or a previous call, stays in force until
    // ResetLanguage empties the extension.
    if (!textExtension_.empty()) return;
    const std::string lower = LowerAscii(name);
    for (const LanguageInfo& language : kLanguages) {
        if (lower == language.toolName) {
            textExtension_ = std::string(language.extension);
            uiLanguageId_ = language.languageId;
            return;
        }
    }
    // Unknown tool language: English description texts, German interface.
    textExtension_ = ".eng";
    uiLanguageId_ = LanguageGerman;
}

// Tests for existence only, so a plain file counts too; VersionCandidates relies on that for the
// ".zzz" and ".ppp" files. A path that cannot be examined counts as missing.
bool AppContext::FolderExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    return std::filesystem::exists(PathFromUtf8(path), ec) && !ec;
}

bool AppContext::FindDeviceFolders(int driveLine) {
    const DeviceFolderNames names = FolderNamesFor(driveLine);
    // The installation's two folders of the drive line, when both are there.
    const auto found = [this](const std::string& root, std::string_view source,
                              std::string_view target, int hostKind) {
        if (root.empty()) return false;
        // Both folders are written before they are tested, so after a failed search drive_ holds
        // the last pair tried. The host kind and description root change only on success.
        drive_.sourceFolder = JoinPath(root, source);
        drive_.targetFolder = JoinPath(root, target);
        if (!FolderExists(drive_.sourceFolder) || !FolderExists(drive_.targetFolder)) return false;
        drive_.hostKind = hostKind;
        drive_.descriptionRoot = root;
        return true;
    };
    // Tessaro goes first, and || stops at the first success; without that, the Omnivo attempt
    // would overwrite the folders just found.
    if (found(tessaroRoot_, names.tessaroSource, names.tessaroTarget, HostTessaro) ||
        found(omnivoRoot_, names.omnivoSource, names.omnivoTarget, HostOmnivo))
        return true;
    // The general message serves when both tools are present; with just one root, the message
    // names that tool.
    int message = MsgStandardNotInstalled;
    if (!tessaroRoot_.empty() && omnivoRoot_.empty()) message = MsgStandardNotInstalledTessaro;
    if (tessaroRoot_.empty() && !omnivoRoot_.empty()) message = MsgStandardNotInstalledOmnivo;
    // One offset serves all three cases, so the Vector messages must be numbered in the same order
    // and with the same gaps as the Standard ones.
    if (driveLine == DriveLineVector) message += MsgVectorNotInstalled - MsgStandardNotInstalled;
    // Say what was read and which folder was tried, and how to name another installation.
    std::string detail;
    const std::string origin = registry_.Origin();
    // Adds one line for each tool that has a root, so with both installed the detail tells about
    // both.
    const auto tried = [&](const std::string& root, std::string_view values,
                           const std::string& read, std::string_view sourceName,
                           std::string_view targetName) {
        if (root.empty()) return;
        const std::string source = JoinPath(root, sourceName);
        const std::string target = JoinPath(root, targetName);
        // The search has failed for this root, so if the source folder is there, the target folder
        // is the one to name.
        const std::string& missing = FolderExists(source) ? target : source;
        const std::string_view parts[] = {origin, values, read, missing};
        detail += host_.FormatMessage(kMessageRegistryFolderMissing, parts);
        detail += '\n';
    };
    tried(tessaroRoot_, "InstallDir\\SysPath", tessaroRootValue_, names.tessaroSource,
          names.tessaroTarget);
    tried(omnivoRoot_, "SysPath", omnivoRootValue_, names.omnivoSource, names.omnivoTarget);
    detail += GetText(kMessageHowToNameInstallation);
    host_.ShowMessageWithDetail(message, detail);
    return false;
}

// Repeats the probe for as long as the drive is not ready and the user asks to retry. Every other
// result ends the loop, and all but a plain missing file are reported before false is returned.
bool AppContext::FileExists(const std::string& path) const {
    if (path.empty()) return false;
    for (;;) {
        const FileProbeResult probe = ProbeFile(path);
        switch (probe.kind) {
            case FileProbeResult::Kind::File:
                return true;
            case FileProbeResult::Kind::Missing:
                return false;
            case FileProbeResult::Kind::NotReady:
                // Inside the switch, continue belongs to the loop around it and starts a new
                // probe.
                if (host_.AskRetry("Put a floppy disk in the drive and close the door.")) continue;
                return false;
            case FileProbeResult::Kind::NoSuchDrive:
                host_.ShowMessageBox("This drive or path does not exist: " + path);
                return false;
            case FileProbeResult::Kind::Failed:
                // Leaves only the switch, to reach the error report below it.
                break;
        }
        host_.ShowError("Unexpected error #" + std::to_string(probe.code) +
                        " occurred: " + probe.description);
        return false;
    }
}

// Followed by the three digits and an extension, this gives a file name such as "krst_043.set".
std::string_view AppContext::SourceNamePart(int driveLine) {
    return driveLine == DriveLineStandard ? "krst_" : "krvs_";
}

std::string_view AppContext::TargetNamePart(int driveLine) {
    return driveLine == DriveLineVector ? "kr4v_" : "kr4s_";
}

namespace {

// The names in a folder (lowered on Windows, whose names ignore case), to probe only the versions
// that have a file there; nothing when the folder cannot be listed.
std::optional<std::unordered_set<std::string>> FolderNames(const std::string& folder) {
    std::error_code error;
    std::filesystem::directory_iterator entries(PathFromUtf8(folder), error);
    // Not the same as an empty set: without a listing every version is probed, while an empty
    // listing rules all of them out.
    if (error) return std::nullopt;
    std::unordered_set<std::string> names;
    for (const std::filesystem::directory_entry& entry : entries) {
#ifdef _WIN32
        names.insert(LowerAscii(PathText(entry.path().filename())));
#else
        names.insert(entry.path().filename().string());
#endif
    }
    return names;
}

// True only means that a probe is worthwhile; VersionCandidates still makes the actual test. The
// stem must be lowered in the same way as the names in the set, or nothing would match on Windows.
bool MayBeInFolder(const std::optional<std::unordered_set<std::string>>& names,
                   const std::string& stem) {
    if (!names) return true;
#ifdef _WIN32
    const std::string name = LowerAscii(stem);
#else
    const std::string& name = stem;
#endif
    for (const char* extension : {".set", ".zzz", ".ppp"})
        if (names->count(name + extension) != 0) return true;
    return false;
}

}  // namespace

// Gives the installed versions as three-digit texts in ascending order, so that back() is the
// newest, which the callers offer as the default. The upper limit is included.
std::vector<std::string> AppContext::VersionCandidates(const std::string& folder,
                                                       std::string_view namePart,
                                                       int lastVersion) const {
    std::vector<std::string> candidates;
    // A hundred versions of four names each would be four hundred probes of the file system.
    const auto names = FolderNames(folder);
    for (int n = 0; n <= lastVersion; ++n) {
        std::string version = ThreeDigits(n);
        const std::string stem = std::string(namePart) + version;
        if (!MayBeInFolder(names, stem)) continue;
        // A version is installed when its default file is there, and also when only its index
        // or description file is, or something that is no file stands in the default file's
        // place (a folder, a device): the load then names what is missing or unusable, instead
        // of an older version being taken without a word.
        if (FileExists(JoinPath(folder, stem + ".set")) ||
            FolderExists(JoinPath(folder, stem + ".set")) ||
            FolderExists(JoinPath(folder, stem + ".zzz")) ||
            FolderExists(JoinPath(folder, stem + ".ppp")))
            candidates.push_back(version);
    }
    return candidates;
}

// Compares the exact text, so the preferred version must have the three-digit form, "043" and not
// "4.3". On failure the user is told what is installed and the output parameter is left alone.
bool AppContext::TakePreferred(const std::string& preferred,
                               const std::vector<std::string>& candidates,
                               std::string_view driveType, const std::string& folder,
                               std::string& version) const {
    if (std::find(candidates.begin(), candidates.end(), preferred) != candidates.end()) {
        version = preferred;
        return true;
    }
    std::string installed;
    // Candidates "041" and "043" are listed as "4.1, 4.3".
    for (const std::string& candidate : candidates) {
        if (!installed.empty()) installed += ", ";
        installed += VersionDisplayText(candidate);
    }
    if (installed.empty()) installed = "none";
    host_.ShowText(std::string(driveType) + " version " + VersionDisplayText(preferred) +
                   " is not installed in " + folder + " (installed: " + installed + ").");
    return false;
}

// False means that the preferred version is not installed or that the user cancelled. Finding no
// version at all still returns true, with an empty source version, so callers must look at that as
// well.
bool AppContext::FindSourceVersion(int driveLine, bool languageChanging) {
    std::vector<std::string> candidates =
        VersionCandidates(drive_.sourceFolder, SourceNamePart(driveLine), LastSourceVersion);
    if (!preferredSourceVersion_.empty()) {
        std::string chosen;
        if (!TakePreferred(preferredSourceVersion_, candidates, "KORVEL 3", drive_.sourceFolder,
                           chosen)) {
            drive_.sourceVersion.clear();
            return false;
        }
        drive_.sourceVersion = chosen;
        return true;
    }
    if (candidates.empty()) {
        drive_.sourceVersion.clear();
    } else if (candidates.size() == 1) {
        // A single installed version is taken without a question, even in place of one already
        // held.
        drive_.sourceVersion = candidates.front();
    } else if (!(languageChanging && !drive_.sourceVersion.empty())) {
        std::string chosen =
            host_.ChooseVersion(VersionKind::Source, candidates, candidates.back());
        // Returning before the assignment leaves the version held so far unchanged.
        if (chosen.empty()) return false;  // cancelled
        // Only a listed version may become part of a file name.
        if (std::find(candidates.begin(), candidates.end(), chosen) == candidates.end())
            chosen = candidates.back();
        drive_.sourceVersion = chosen;
    }
    return true;
}

// Three results must be told apart: nothing when the preferred version is not installed or the
// user cancelled, an empty string when no version is installed, and otherwise the version taken.
std::optional<std::string> AppContext::FindTargetVersion(std::string_view namePart,
                                                         bool languageChanging) {
    std::vector<std::string> candidates =
        VersionCandidates(drive_.targetFolder, namePart, LastTargetVersion);
    if (!preferredTargetVersion_.empty()) {
        std::string chosen;
        // No drive line is passed in, so the name part has to tell which drive type the message
        // names.
        const std::string_view driveType =
            namePart == TargetNamePart(DriveLineVector) ? "KORVEL 4 Vector" : "KORVEL 4 Standard";
        if (!TakePreferred(preferredTargetVersion_, candidates, driveType, drive_.targetFolder,
                           chosen))
            return std::nullopt;
        drive_.targetVersion = chosen;
        return drive_.targetVersion;
    }
    if (candidates.empty()) return std::string();
    if (candidates.size() == 1) {
        // On a language change with several versions installed, the version already held is kept
        // and the user is not asked again.
        drive_.targetVersion = candidates.front();
    } else if (!(languageChanging && !drive_.targetVersion.empty())) {
        std::string chosen =
            host_.ChooseVersion(VersionKind::Target, candidates, candidates.back());
        if (chosen.empty()) return std::nullopt;  // cancelled
        if (std::find(candidates.begin(), candidates.end(), chosen) == candidates.end())
            chosen = candidates.back();
        drive_.targetVersion = chosen;
    }
    return drive_.targetVersion;
}

// Emptying the extension is what lets the next ChooseTextLanguage decide anew.
void AppContext::ResetLanguage() {
    uiLanguageId_ = LanguageGerman;
    defaultText_ = "No text";
    textExtension_.clear();
}

// Has an effect only when ChooseTextLanguage next runs with no extension set; FindHostTools
// replaces both values.
void AppContext::SetToolLanguages(std::string tessaro, std::string omnivo) {
    tessaroLanguage_ = std::move(tessaro);
    omnivoLanguage_ = std::move(omnivo);
}

// Writes the same source version that FindSourceVersion sets, so the later of the two calls
// decides.
void AppContext::TakeSourceFile(const HeaderLines& header, std::string sourceVersion) {
    drive_.sourceHeader = header;
    drive_.sourceVersion = std::move(sourceVersion);
}

// A version given here makes the searches take it or fail, without asking the user. An empty text
// means no preference.
void AppContext::PreferVersions(std::string sourceVersion, std::string targetVersion) {
    preferredSourceVersion_ = std::move(sourceVersion);
    preferredTargetVersion_ = std::move(targetVersion);
}

void AppContext::SetLanguage(int position) {
    // A position outside the table leaves the language as it was; the test for negatives must come
    // before the cast to an unsigned index.
    if (position < 0 || position >= static_cast<int>(kLanguages.size())) return;
    textExtension_ = std::string(kLanguages[static_cast<std::size_t>(position)].extension);
    uiLanguageId_ = kLanguages[static_cast<std::size_t>(position)].languageId;
}

}  // namespace paramorph
