#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace paramorph {

// Writes a file so that a failure never destroys the file that was there: the bytes go to a
// temporary file in the same folder, which replaces the final file only when it was written
// completely. A temporary file that was not committed is removed by the destructor.
class ReplacingFileWriter {
public:
    explicit ReplacingFileWriter(std::filesystem::path finalPath);
    ~ReplacingFileWriter();
    ReplacingFileWriter(const ReplacingFileWriter&) = delete;
    ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

    // Writes all bytes to the temporary file and closes it. False when that fails (the reason
    // is in Error()); an existing final file that is marked read-only is refused here as well.
    bool Write(std::string_view bytes);

    // Moves the written temporary file over the final file. False when that fails.
    bool Commit();

    // Why the last step failed, in words for the user (for example "No such file or directory").
    const std::string& Error() const { return error_; }

    const std::filesystem::path& FinalPath() const { return finalPath_; }

private:
    void Discard();

    std::filesystem::path finalPath_;
    std::filesystem::path temporaryPath_;
    std::string error_;
    bool written_ = false;
};

}  // namespace paramorph
