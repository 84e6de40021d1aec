#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "model/Utf8Path.h"  // PathText: the readers name their files in messages

namespace paramorph {

// A binary description file (index, description or language text file) read whole into memory in
// one go, so that the loaders never seek or reopen per record. Positions are 1-based as
// everywhere in the program: position p stands for the byte at offset p - 1.
//
// The contents are shared: copies of a BinaryFile refer to the same bytes, so a reader that must
// outlive the loader (the target records' value texts) can keep a copy cheaply.
class BinaryFile {
public:
    BinaryFile() = default;

    // Reads the whole file (read only, no lock). False when it cannot be read; the object is then
    // closed.
    bool Load(const std::filesystem::path& path);

    // Builds a file from bytes already in memory (tests, fuzzing).
    static BinaryFile FromBytes(std::string bytes);

    bool IsOpen() const { return owner_ != nullptr; }
    void Close() {
        owner_.reset();
        view_ = {};
    }

    // Length in bytes; 0 when closed.
    std::int64_t Length() const { return static_cast<std::int64_t>(view_.size()); }
    // All bytes; empty when closed.
    std::string_view View() const { return view_; }

    // True when the `size` bytes from the 1-based `position` on lie wholly inside the file.
    bool Contains(std::int64_t position, std::int64_t size) const {
        return position >= 1 && size >= 0 && position - 1 <= Length() - size;
    }

    // The `size` bytes from `position` on; empty when they do not lie wholly inside the file.
    std::string_view Bytes(std::int64_t position, std::int64_t size) const;

private:
    std::shared_ptr<const void> owner_;  // keeps the bytes that view_ shows
    std::string_view view_;
};

// Reads a whole file into `bytes`; false when it cannot be opened or read (a folder, no
// permission, missing).
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace paramorph
