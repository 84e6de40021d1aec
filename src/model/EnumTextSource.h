#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace paramorph {

// Access of target records to the value texts of the target language text file.
// The description layer implements it and hands a pointer to every target record
// (CParameterKR4::SetEnumTextSource); the implementation must outlive the records.
// Records keep a handle after it has been closed and find out only through HandleClosed,
// so an implementation must never give a closed handle number to a different file later
// (hand out ever-increasing numbers), or a record would read the wrong file.
class EnumTextSource {
public:
    enum class ReadResult {
        Ok,            // field read
        HandleClosed,  // the handle no longer refers to an open file: reopen by path
        Failed         // any other failure (position outside the file, read error)
    };

    virtual ~EnumTextSource() = default;

    // Reads the 32-byte text field at the 1-based byte `position` of the file behind
    // `handle` into `field`, converted to UTF-8, with its trailing spaces kept.
    virtual ReadResult ReadTextField(std::int16_t handle, std::int64_t position,
                                     std::string& field) = 0;

    // Opens the target language text file again by its path (TargetTextFilePath) under a
    // new handle; nullopt when it cannot be opened. The caller closes the handle.
    virtual std::optional<std::int16_t> ReopenTargetTextFile() = 0;

    // Closes a handle obtained from ReopenTargetTextFile.
    virtual void CloseTextFile(std::int16_t handle) = 0;
};

}  // namespace paramorph
