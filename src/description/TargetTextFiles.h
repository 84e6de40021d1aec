#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "description/BinaryFile.h"
#include "model/EnumTextSource.h"

namespace paramorph {

// The open handles of one target language text file (the file TargetTextFilePath names), through
// which the target records read their value texts (FileNrParText) also after the loader has
// closed its files.
//
// The loader's handle refers to the copy it read into memory; a handle from
// ReopenTargetTextFile reads the file on disk by position, 32 bytes at a time, so that a
// reopen for a single value text costs no more than that text. A closed or unknown handle reads
// as HandleClosed, so the records reopen by path as they should.
//
// One object per target load; the loaded target set shares it (the records point at it), so it
// lives as long as any record that can ask it.
class TargetTextFiles final : public EnumTextSource {
public:
    explicit TargetTextFiles(std::filesystem::path path) : path_(std::move(path)) {}
    ~TargetTextFiles() override;
    TargetTextFiles(const TargetTextFiles&) = delete;
    TargetTextFiles& operator=(const TargetTextFiles&) = delete;

    const std::filesystem::path& TargetTextFilePath() const { return path_; }

    // Registers the loader's copy of the file under a new handle.
    std::int16_t OpenLoaded(BinaryFile file);

    bool IsOpen(std::int16_t handle) const { return open_.count(handle) != 0; }
    std::size_t OpenCount() const { return open_.size(); }

    ReadResult ReadTextField(std::int16_t handle, std::int64_t position,
                             std::string& field) override;
    std::optional<std::int16_t> ReopenTargetTextFile() override;
    void CloseTextFile(std::int16_t handle) override;
    // Closes every handle (the loader's and all reopened ones).
    void CloseAll();

private:
    struct OpenFile {
        BinaryFile memory;                      // the loader's copy, or ...
        std::unique_ptr<std::ifstream> stream;  // ... the file reopened on disk
        std::int64_t length = 0;
    };
    std::optional<std::int16_t> NewHandle();

    std::filesystem::path path_;
    std::unordered_map<std::int16_t, OpenFile> open_;
    std::int16_t nextHandle_ = 1;
};

}  // namespace paramorph
