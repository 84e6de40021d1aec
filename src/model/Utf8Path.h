#pragma once

// File names travel through the program as UTF-8 text. On Windows a std::filesystem::path holds
// UTF-16 and its narrow-text constructor and string() use the ANSI code page, which would garble
// or refuse names such as "Förderband 3.dnl"; these helpers convert through char8_t instead.
// Elsewhere they are plain copies. Every conversion between a path and UTF-8 text goes through
// them; nothing else spells out u8string().

#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace paramorph {

inline std::filesystem::path PathFromUtf8(std::string_view text) {
#ifdef _WIN32
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
#else
    return std::filesystem::path(text);
#endif
}

// The path as UTF-8 text: for messages, the log and every string the program keeps.
inline std::string PathText(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

// The whole path of a file as it is shown: absolute, normalised, its case as given.
inline std::filesystem::path WholePath(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::path result =
        std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    if (ec) result = path.lexically_normal();
    return result;
}

// The path that names a file for comparisons: the whole path, on Windows (whose file systems
// ignore case) folded to lower case, so that CONVEYOR.DNL is seen to be conveyor.dnl.
inline std::filesystem::path ComparablePath(const std::filesystem::path& path) {
    std::filesystem::path result = WholePath(path);
#ifdef _WIN32
    std::wstring folded = result.wstring();
    for (wchar_t& c : folded) c = static_cast<wchar_t>(std::towlower(c));
    result = std::filesystem::path(folded);
#endif
    return result;
}

// The value of an environment variable as UTF-8; nullopt when it is not set.
inline std::optional<std::string> EnvironmentUtf8(const char* name) {
#ifdef _WIN32
    const std::wstring wideName = std::filesystem::path(name).wstring();
    const wchar_t* value = _wgetenv(wideName.c_str());
    if (value == nullptr) return std::nullopt;
    return PathText(std::filesystem::path(value));
#else
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
#endif
}

}  // namespace paramorph
