#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace paramorph {

// One value read from the registry. Strings (registry type 1) come without their
// terminating zero; 32-bit values (type 4) as a number; any other type is found but
// carries nothing.
struct RegistryValue {
    enum class Type { String, DWord, Other };
    Type type = Type::Other;
    std::string text;          // String: the text (UTF-8)
    std::uint32_t number = 0;  // DWord: the value

    // The value where a text is expected: the string, the decimal text of a 32-bit value,
    // and nothing for other types.
    std::string AsText() const;
};

// Read-only access to the registry below HKEY_LOCAL_MACHINE.
class Registry {
public:
    virtual ~Registry() = default;

    // Reads `valueName` ("" for the default value) of the key `keyPath` below
    // HKEY_LOCAL_MACHINE ("Software\Norvane\OMNIVO"). False when the key cannot be opened
    // or the value does not exist.
    virtual bool QueryRegistryValue(std::string_view keyPath, std::string_view valueName,
                                    RegistryValue& value) const = 0;

    // A folder path read from this registry, as the program uses it: with the platform's
    // separators, and a relative path taken relative to the registry's own location (the
    // folder of a registry file), so that a copied installation works anywhere. The empty
    // text stays empty.
    virtual std::string ResolvePath(std::string_view path) const;

    // Where the values come from, for messages: the registry file, or HKEY_LOCAL_MACHINE.
    virtual std::string Origin() const { return "HKEY_LOCAL_MACHINE"; }
};

// A registry that was read, or why it could not be: `error` is one English sentence that names
// the file and why (and the line, where there is one); empty when `registry` is set.
template <class R>
struct RegistryResult {
    std::unique_ptr<R> registry;
    std::string error;
};

// A registry read from an export file in the format regedit writes ("Windows Registry
// Editor Version 5.00" or "REGEDIT4"; keys in brackets, "name"="text", "name"=dword:...,
// @ for the default value, hex values with continuation lines; UTF-16LE with BOM or UTF-8
// with or without BOM; CR LF or LF). Key paths and value names compare without regard to
// case, as in the registry. Only keys below HKEY_LOCAL_MACHINE (or HKLM) are answered.
class RegFileRegistry : public Registry {
public:
    // A registry export is small; a larger file is refused rather than read.
    static constexpr std::uintmax_t kMaxRegistryFileSize = 16u << 20;

    // Reads and parses a regular file of at most kMaxRegistryFileSize bytes (folders, devices
    // and pipes are refused). On failure the result holds no registry and an error that names
    // the file and why (and the line, where there is one); never throws for what the file
    // system does.
    static RegistryResult<RegFileRegistry> Load(const std::filesystem::path& file);

    // Parses file bytes; `displayName` names the file in the error text; `baseFolder`
    // resolves relative paths. No registry and an error on malformed content.
    static RegistryResult<RegFileRegistry> Parse(std::string_view bytes,
                                                 std::string_view displayName,
                                                 const std::filesystem::path& baseFolder);

    bool QueryRegistryValue(std::string_view keyPath, std::string_view valueName,
                            RegistryValue& value) const override;
    std::string ResolvePath(std::string_view path) const override;

    const std::filesystem::path& BaseFolder() const { return baseFolder_; }
    std::string Origin() const override;

private:
    using ValueMap = std::map<std::string, RegistryValue>;  // folded value name -> value
    std::map<std::string, ValueMap> keys_;                  // folded full key path -> values
    std::filesystem::path baseFolder_;
    std::string fileName_;  // the display name of the file
};

#ifdef _WIN32
// The Windows registry itself, opened read only.
class WindowsRegistry : public Registry {
public:
    bool QueryRegistryValue(std::string_view keyPath, std::string_view valueName,
                            RegistryValue& value) const override;
};
#endif

// Which registry the program reads. Without `registryOption` (--registry) and without the
// environment variable PARAMORPH_REGISTRY the default location is used: on Windows the
// registry itself, elsewhere <config folder>/paramorph/registry.reg (XDG_CONFIG_HOME, else
// ~/.config). A file named by the option or the variable must exist; a missing default file
// counts as an empty registry (no tool installed). On failure the result holds no registry and
// the error.
struct RegistryChoice {
    std::filesystem::path file;  // empty: the Windows registry
    bool named = false;          // named by option or environment
};
RegistryChoice ChooseRegistryFile(const std::optional<std::string>& registryOption);
RegistryResult<Registry> OpenRegistry(const std::optional<std::string>& registryOption);

// A path text with the platform's separators ("\\" becomes "/" outside Windows).
std::string PlatformPath(std::string_view path);

// Decodes the bytes of a text file to UTF-8: UTF-16LE or UTF-16BE with BOM, UTF-8 with or
// without BOM (the BOM is dropped). Unpaired surrogates become U+FFFD.
std::string DecodeTextFileBytes(std::string_view bytes);

}  // namespace paramorph
