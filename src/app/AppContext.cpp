#include "app/AppContext.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "app/FileProbe.h"
#include "app/Host.h"
#include "app/Registry.h"
#include "model/MessageNumbers.h"
#include "model/TextHelpers.h"
#include "model/Utf8Path.h"

namespace paramorph {

namespace {

constexpr std::array<LanguageInfo, 5> kLanguages = {{
    {"Deutsch", ".deu", LanguageGerman, "german", "deu"},
    {"English", ".eng", LanguageEnglish, "english", "eng"},
    {"Español", ".esp", LanguageSpanish, "spanish", "esp"},
    {"Français", ".fra", LanguageFrench, "french", "fra"},
    {"Italiano", ".ita", LanguageItalian, "italian", "ita"},
}};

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

struct DeviceFolderNames {
    std::string_view tessaroSource, tessaroTarget, omnivoSource, omnivoTarget;
};

DeviceFolderNames FolderNamesFor(int driveLine) {
    if (driveLine == DriveLineVector) return {"Krvs", "Kr4v", "Korvel Vector", "Korvel 4 Vector"};
    return {"Krst", "Kr4s", "Korvel", "Korvel 4 Standard"};
}

}  // namespace

std::span<const LanguageInfo> Languages() { return kLanguages; }

int LanguagePositionForExtension(std::string_view extension) {
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        if (kLanguages[i].extension == extension) return static_cast<int>(i);
    }
    return 1;
}

std::string VersionDisplayText(std::string_view version) {
    if (version.size() != 3 ||
        !std::all_of(version.begin(), version.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::string(version);
    }
    int major = (version[0] - '0') * 10 + (version[1] - '0');
    return std::to_string(major) + "." + version[2];
}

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
    std::string number = firstNonZero == std::string::npos ? "0" : digits.substr(firstNonZero);
    if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
    return number;
}

AppContext::AppContext(Host& host, const Registry& registry) : host_(host), registry_(registry) {
    host_.AttachContext(this);
}

AppContext::~AppContext() {
    if (host_.Context() == this) host_.AttachContext(nullptr);
}

std::string AppContext::LoadText(std::string_view defaultTextForMissing, int languageId, int n,
                                 MessageTexts::Pairs pairs) const {
    return texts_.LoadText(defaultTextForMissing, languageId, n, pairs);
}

std::string AppContext::GetText(int n) const { return LoadText(defaultText, uiLanguageId, n); }

void AppContext::ShowMessage(int n, std::string_view value) const { host_.ShowMessage(n, value); }

std::string AppContext::JoinPath(const std::string& folder, std::string_view name) {
    std::string path = folder;
    path += kSeparator;
    path += name;
    return path;
}

bool AppContext::FindHostTools() {
    tessaroRoot.clear();
    omnivoRoot.clear();

    RegistryValue installDir, sysPath, language;
    bool tessaro = registry_.QueryRegistryValue(TessaroKey, "InstallDir", installDir);
    tessaro = registry_.QueryRegistryValue(TessaroKey, "SysPath", sysPath) && tessaro;
    tessaro = registry_.QueryRegistryValue(TessaroLanguageKey, "Current", language) && tessaro;
    tessaroLanguage = language.AsText();
    if (tessaro) {
        // A value of another type counts as found; the root then lacks that part.
        tessaroRoot = JoinPath(
            JoinPath(registry_.ResolvePath(installDir.AsText()), PlatformPath(sysPath.AsText())),
            "device");
    }

    RegistryValue omnivoSysPath, omnivoLang;
    bool omnivo = registry_.QueryRegistryValue(OmnivoKey, "SysPath", omnivoSysPath);
    omnivo = registry_.QueryRegistryValue(OmnivoLanguageKey, "Current", omnivoLang) && omnivo;
    omnivoLanguage = omnivoLang.AsText();
    if (omnivo) omnivoRoot = JoinPath(registry_.ResolvePath(omnivoSysPath.AsText()), "Drives");

    if (tessaroRoot.empty() && omnivoRoot.empty()) {
        ShowMessage(MsgNoToolInstalled);
        return false;
    }
    return true;
}

void AppContext::ChooseTextLanguage() {
    std::string name = !tessaroLanguage.empty() ? tessaroLanguage : omnivoLanguage;
    if (!textExtension.empty()) return;
    const std::string lower = LowerAscii(name);
    for (const LanguageInfo& language : kLanguages) {
        if (lower == language.toolName) {
            textExtension = std::string(language.extension);
            uiLanguageId = language.languageId;
            return;
        }
    }
    // Unknown tool language: English description texts, German interface.
    textExtension = ".eng";
    uiLanguageId = LanguageGerman;
}

bool AppContext::FolderExists(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    return std::filesystem::exists(PathFromUtf8(path), ec) && !ec;
}

bool AppContext::FindDeviceFolders(int driveLine) {
    const DeviceFolderNames names = FolderNamesFor(driveLine);
    if (!tessaroRoot.empty()) {
        sourceFolder = JoinPath(tessaroRoot, names.tessaroSource);
        targetFolder = JoinPath(tessaroRoot, names.tessaroTarget);
        if (FolderExists(sourceFolder) && FolderExists(targetFolder)) {
            hostKind = HostTessaro;
            descriptionRoot = tessaroRoot;
            return true;
        }
    }
    if (!omnivoRoot.empty()) {
        sourceFolder = JoinPath(omnivoRoot, names.omnivoSource);
        targetFolder = JoinPath(omnivoRoot, names.omnivoTarget);
        if (FolderExists(sourceFolder) && FolderExists(targetFolder)) {
            hostKind = HostOmnivo;
            descriptionRoot = omnivoRoot;
            return true;
        }
    }
    int message = MsgStandardNotInstalled;
    if (!tessaroRoot.empty() && omnivoRoot.empty()) message = MsgStandardNotInstalledTessaro;
    if (tessaroRoot.empty() && !omnivoRoot.empty()) message = MsgStandardNotInstalledOmnivo;
    if (driveLine == DriveLineVector) message += MsgVectorNotInstalled - MsgStandardNotInstalled;
    ShowMessage(message);
    return false;
}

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
                if (host_.AskRetry("Put a floppy disk in the drive and close the door.")) continue;
                return false;
            case FileProbeResult::Kind::NoSuchDrive:
                host_.ShowMessageBox("This drive or path does not exist: " + path);
                return false;
            case FileProbeResult::Kind::Failed:
                break;
        }
        host_.ShowError("Unexpected error #" + std::to_string(probe.code) +
                        " occurred: " + probe.description);
        return false;
    }
}

std::string_view AppContext::SourceNamePart(int driveLine) {
    return driveLine == DriveLineStandard ? "krst_" : "krvs_";
}

std::string_view AppContext::TargetNamePart(int driveLine) {
    return driveLine == DriveLineVector ? "kr4v_" : "kr4s_";
}

std::vector<std::string> AppContext::VersionCandidates(const std::string& folder,
                                                       std::string_view namePart,
                                                       int lastVersion) const {
    std::vector<std::string> candidates;
    for (int n = 0; n <= lastVersion; ++n) {
        std::string version = ThreeDigits(n);
        std::string name(namePart);
        name += version;
        name += ".set";
        if (FileExists(JoinPath(folder, name))) candidates.push_back(version);
    }
    return candidates;
}

bool AppContext::TakePreferred(const std::string& preferred,
                               const std::vector<std::string>& candidates,
                               std::string_view driveType, const std::string& folder,
                               std::string& version) const {
    if (std::find(candidates.begin(), candidates.end(), preferred) != candidates.end()) {
        version = preferred;
        return true;
    }
    std::string installed;
    for (const std::string& candidate : candidates) {
        if (!installed.empty()) installed += ", ";
        installed += VersionDisplayText(candidate);
    }
    if (installed.empty()) installed = "none";
    host_.ShowText(std::string(driveType) + " version " + VersionDisplayText(preferred) +
                   " is not installed in " + folder + " (installed: " + installed + ").");
    return false;
}

bool AppContext::FindSourceVersion(int driveLine, bool languageChanging) {
    std::vector<std::string> candidates =
        VersionCandidates(sourceFolder, SourceNamePart(driveLine), LastSourceVersion);
    if (!preferredSourceVersion.empty()) {
        std::string chosen;
        if (!TakePreferred(preferredSourceVersion, candidates, "KORVEL 3", sourceFolder, chosen)) {
            sourceVersion.clear();
            return false;
        }
        sourceVersion = chosen;
        return true;
    }
    if (candidates.empty()) {
        sourceVersion.clear();
    } else if (candidates.size() == 1) {
        sourceVersion = candidates.front();
    } else if (!(languageChanging && !sourceVersion.empty())) {
        std::string chosen =
            host_.ChooseVersion(VersionKind::Source, candidates, candidates.back());
        // Only a listed version may become part of a file name.
        if (std::find(candidates.begin(), candidates.end(), chosen) == candidates.end())
            chosen = candidates.back();
        sourceVersion = chosen;
    }
    return true;
}

std::optional<std::string> AppContext::FindTargetVersion(std::string_view namePart,
                                                         bool languageChanging) {
    std::vector<std::string> candidates =
        VersionCandidates(targetFolder, namePart, LastTargetVersion);
    if (!preferredTargetVersion.empty()) {
        std::string chosen;
        const std::string_view driveType =
            namePart == TargetNamePart(DriveLineVector) ? "KORVEL 4 Vector" : "KORVEL 4 Standard";
        if (!TakePreferred(preferredTargetVersion, candidates, driveType, targetFolder, chosen))
            return std::nullopt;
        targetVersion = chosen;
        return targetVersion;
    }
    if (candidates.empty()) return std::string();
    if (candidates.size() == 1) {
        targetVersion = candidates.front();
    } else if (!(languageChanging && !targetVersion.empty())) {
        std::string chosen =
            host_.ChooseVersion(VersionKind::Target, candidates, candidates.back());
        if (std::find(candidates.begin(), candidates.end(), chosen) == candidates.end())
            chosen = candidates.back();
        targetVersion = chosen;
    }
    return targetVersion;
}

void AppContext::SetLanguage(int position) {
    if (position < 0 || position >= static_cast<int>(kLanguages.size())) return;
    textExtension = std::string(kLanguages[static_cast<std::size_t>(position)].extension);
    uiLanguageId = kLanguages[static_cast<std::size_t>(position)].languageId;
}

}  // namespace paramorph
