#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace paramorph {

// Writes a file so that a failure never destroys the file that was there: the bytes go to a
// temporary file in the same folder, which replaces the final file only when it was written
// completely and flushed to the disk. A temporary file that was not committed is removed by the
// destructor.
//
// Temporary files have a short name of their own (".pmsave-<process>-<random>.tmp", 28 bytes)
// that does not grow with the final name, so every name the file system accepts can be saved.
// An earlier target kept for Restore() is a hard link (or, where links are not possible, a
// copy) named ".pmsave-<process>-<random>.old". Files of these names whose process is no
// longer running are left-overs of a save that was killed; RemoveLeftOvers() clears them.
class ReplacingFileWriter {
public:
    explicit ReplacingFileWriter(std::filesystem::path finalPath);
    ~ReplacingFileWriter();
    ReplacingFileWriter(const ReplacingFileWriter&) = delete;
    ReplacingFileWriter& operator=(const ReplacingFileWriter&) = delete;

    // Writes all bytes to the temporary file, flushes it to the disk and closes it. False when
    // that fails (the reason is in Error()); an existing final file that is marked read-only is
    // refused here as well.
    bool Write(std::string_view bytes);

    // The same in steps, for bytes made piece by piece: Begin creates the temporary file (after
    // the checks of Write), Append adds bytes to it, Finish flushes it to the disk and closes
    // it. Each returns false when it fails (the reason is in Error()); the temporary file is
    // then removed, and the later steps fail as well.
    bool Begin();
    bool Append(std::string_view bytes);
    bool Finish();

    // Moves the written temporary file over the final file and flushes the folder. With
    // `keepEarlier` an existing final file is first kept aside, so that Restore() can put it
    // back. False when that fails (nothing has changed then).
    bool Commit(bool keepEarlier = false);

    // After a Commit(true): puts the earlier final file back, or removes the new one when
    // there was none. False when that was not possible: the new file stays, and the earlier
    // one stays under the name KeptEarlierPath() gives.
    bool Restore();
    const std::filesystem::path& KeptEarlierPath() const { return keptEarlierPath_; }

    // Why the last step failed, in words for the user (for example "No such file or directory").
    const std::string& Error() const { return error_; }

    const std::filesystem::path& FinalPath() const { return finalPath_; }
    // The temporary file while it exists (empty otherwise).
    const std::filesystem::path& TemporaryPath() const { return temporaryPath_; }

    // Removes the left-overs of killed saves in a folder (see above). Never fails.
    static void RemoveLeftOvers(const std::filesystem::path& folder);

    // True for a file name of our own temporary or kept-aside naming.
    static bool IsOwnTemporaryName(std::string_view name);

private:
    // The temporary file is open for Append / Finish; else false with Error() saying why.
    bool IsOpen();
    void Discard();
    void DropEarlier();

    std::filesystem::path finalPath_;
    std::filesystem::path temporaryPath_;
    std::filesystem::path earlierPath_;      // the kept-aside earlier final file, while it exists
    std::filesystem::path keptEarlierPath_;  // the earlier file that Restore() could not put back
    bool hadEarlier_ = false;                // Commit(true) found a final file
    bool committed_ = false;
    std::string error_;
    std::filesystem::perms keepPermissions_ = std::filesystem::perms::unknown;
    int fd_ = -1;                 // the temporary file between Begin and Finish
    std::uint64_t appended_ = 0;  // bytes written to it so far
    bool written_ = false;
};

}  // namespace paramorph
