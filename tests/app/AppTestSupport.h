#pragma once

// Small helpers of the application tests: a temporary folder that removes itself, and
// writing files into it. Relative names are UTF-8 text, as the program's paths are.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "model/Utf8Path.h"

namespace paramorph::apptest {

class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        for (;;) {
            path_ = std::filesystem::temp_directory_path() /
                    ("paramorph-app-" + std::to_string(random()) + std::to_string(random()));
            std::error_code ec;
            if (std::filesystem::create_directories(path_, ec)) break;
        }
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return PathText(path_); }
    // With the system's separators throughout, as the program builds its paths.
    std::filesystem::path operator/(std::string_view relative) const {
        return (path_ / PathFromUtf8(relative)).make_preferred();
    }

    // Writes `bytes` to the relative path, creating folders on the way.
    std::filesystem::path Write(std::string_view relative, std::string_view bytes) const {
        std::filesystem::path file = path_ / PathFromUtf8(relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    static void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::path MakeFolder(std::string_view relative) const {
        std::filesystem::path folder = path_ / PathFromUtf8(relative);
        std::filesystem::create_directories(folder);
        return folder;
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// UTF-16LE with BOM, as regedit writes its exports (input: UTF-8, BMP characters only).
inline std::string ToUtf16LeWithBom(std::string_view utf8) {
    std::string out = "\xFF\xFE";
    for (std::size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        unsigned cp = c;
        std::size_t len = 1;
        if (c >= 0xE0) {
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
            len = 3;
        } else if (c >= 0xC0) {
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            len = 2;
        }
        out += static_cast<char>(cp & 0xFF);
        out += static_cast<char>(cp >> 8);
        i += len;
    }
    return out;
}

}  // namespace paramorph::apptest
