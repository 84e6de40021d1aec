#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/MessageSink.h"

namespace paramorph::testing {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    // Writes the bytes as they are (no line-end translation) and returns the path.
    std::filesystem::path Write(std::string_view name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

std::string ReadBytes(const std::filesystem::path& path);

// Remembers every message, in order.
class RecordingSink : public MessageSink {
public:
    struct Entry {
        int number;  // -1 for a fixed text
        std::string value;
    };
    void ShowMessage(int number, std::string_view value) override {
        entries.push_back({number, std::string(value)});
    }
    void ShowText(std::string_view text) override { entries.push_back({-1, std::string(text)}); }
    // A report of several lines is kept apart, line by line; its lines are built by the
    // default FormatMessage: "#<number> | <value 1> | <value 2> ...".
    void ShowLines(std::span<const std::string> lines) override {
        reports.emplace_back(lines.begin(), lines.end());
    }

    std::vector<Entry> entries;
    std::vector<std::vector<std::string>> reports;
};

// The files in a folder, by name.
std::vector<std::string> FileNames(const std::filesystem::path& folder);

}  // namespace paramorph::testing
