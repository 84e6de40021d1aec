#pragma once

#include <filesystem>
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

}  // namespace paramorph::testsupport
