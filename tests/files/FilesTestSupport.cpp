/*
 * Gives the file tests a folder of their own and plain helpers to write, read and list files in
 * it. A TempFolder creates its folder when constructed and deletes it with its contents when
 * destroyed, so paths taken from it are valid only while it lives.
 */
#include "FilesTestSupport.h"

#include <algorithm>
#include <atomic>
#include <random>

namespace paramorph::testing {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    std::random_device device;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("paramorph-files-" + std::to_string(device()) + "-" +
                                 std::to_string(counter++));
        // create_directory returns false when the name is already taken, which leads to another
        // try; other failures throw and so end the loop.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            break;
        }
    }
}

TempFolder::~TempFolder() {
    // Errors go into a code that is not looked at, since an exception leaving a destructor would
    // end the program.
    std::error_code ignored;
    // Give back write permission first, in case a test took it away.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::Write(std::string_view name, std::string_view bytes) const {
    const auto path = path_ / name;
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream is closed on return, so the caller finds all bytes in the file.
    return path;
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order; sorting makes the result comparable with a list.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace paramorph::testing
