#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace paramorph::testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Writes the bytes as they are (creating missing folders); throws std::runtime_error on failure.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// The whole file; throws std::runtime_error when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);

// A path as UTF-8 text on every system (path::string() uses the ANSI code page on Windows).
inline std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Sets (or, with nullopt, removes) an environment variable of this process.
void SetEnvironment(const std::string& name, const std::optional<std::string>& value);

}  // namespace paramorph::testsupport
