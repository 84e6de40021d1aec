#include "files/ReplacingFileWriter.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <random>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include "model/WindowsHeaders.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace paramorph {
namespace {

constexpr std::string_view kPrefix = ".pmsave-";
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::string_view kEarlierEnd = ".old";
constexpr std::size_t kHexDigits = 8;

std::string ErrnoText(int code, std::string_view fallback) {
    if (code == 0) return std::string{fallback};
    return std::error_code(code, std::generic_category()).message();
}

std::string Hex(std::uint32_t value) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text(kHexDigits, '0');
    for (std::size_t i = kHexDigits; i-- > 0; value >>= 4) text[i] = kHex[value & 0xF];
    return text;
}

std::uint32_t ProcessId() {
#ifdef _WIN32
    return static_cast<std::uint32_t>(_getpid());
#else
    return static_cast<std::uint32_t>(getpid());
#endif
}

// ".pmsave-<process>-<random><end>" in the folder of `finalPath`.
std::filesystem::path OwnName(const std::filesystem::path& finalPath, std::string_view end) {
    std::random_device device;
    std::string name(kPrefix);
    name += Hex(ProcessId());
    name += '-';
    name += Hex(device());
    name += end;
    return finalPath.parent_path() / name;
}

bool IsHex(std::string_view text) {
    if (text.size() != kHexDigits) return false;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// The process that made a file of our naming is still running (its save may be going on).
bool ProcessRunning(std::string_view name) {
    std::uint32_t id = 0;
    const std::string_view digits = name.substr(kPrefix.size(), kHexDigits);
    std::from_chars(digits.data(), digits.data() + digits.size(), id, 16);
    if (id == ProcessId()) return false;  // our own saves clean up after themselves
#ifdef _WIN32
    if (id == 0) return false;
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
#else
    if (id == 0 || id > 0x7FFFFFFFu) return false;
    return kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
#endif
}

// Flushes a file or a folder to the disk. Best effort where the platform cannot.
bool Sync(const std::filesystem::path& path, bool folder, int& error) {
    error = 0;
#ifdef _WIN32
    // Windows flushes files when they are finished (FlushAndClose) and renames with write-through
    // (RenameOver); a folder cannot be flushed on its own.
    (void)path;
    (void)folder;
    return true;
#else
    const std::filesystem::path& target =
        folder && path.empty() ? std::filesystem::path(".") : path;
    const int fd = open(target.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_WRONLY) | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    int result = fsync(fd);
    // Some file systems do not flush folders; that is no write error.
    if (result != 0 && folder && (errno == EINVAL || errno == ENOTSUP)) result = 0;
    if (result != 0) error = errno;
    close(fd);
    return result == 0;
#endif
}

bool SyncFolderOf(const std::filesystem::path& file, int& error) {
    return Sync(file.parent_path(), true, error);
}

// The system calls of a new file, on each system.
#ifdef _WIN32
int OpenNewFile(const std::filesystem::path& path) {
    // _O_EXCL: the C library's fopen mode "x" is ignored by msvcrt, which would open a file
    // of another save.
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}
long long WriteSome(int fd, const char* data, std::size_t size) {
    return _write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30)));
}
int FlushToDisk(int fd) { return _commit(fd); }  // FlushFileBuffers
int CloseFile(int fd) { return _close(fd); }
#else
int OpenNewFile(const std::filesystem::path& path) {
    return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
}
long long WriteSome(int fd, const char* data, std::size_t size) { return write(fd, data, size); }
int FlushToDisk(int fd) { return fsync(fd); }
int CloseFile(int fd) { return close(fd); }
#endif

// Lets the system start writing bytes just written to the disk, so that the flush at the end of
// the file waits for less. Only a hint: errors show at the flush.
void StartWriting(int fd, std::uint64_t offset, std::size_t size) {
#ifdef __linux__
    sync_file_range(fd, static_cast<off64_t>(offset), static_cast<off64_t>(size),
                    SYNC_FILE_RANGE_WRITE);
#else
    (void)fd;
    (void)offset;
    (void)size;
#endif
}

// Writes all bytes to an open file; false with `error` set when that fails.
bool WriteAll(int fd, std::string_view bytes, int& error) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const long long written = WriteSome(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

// Flushes an open file to the disk and closes it; false with `error` set when either fails
// (the file is closed in any case).
bool FlushAndClose(int fd, int& error) {
    bool ok = true;
    if (FlushToDisk(fd) != 0) {
        error = errno;
        ok = false;
    }
    if (CloseFile(fd) != 0 && ok) {
        error = errno;
        ok = false;
    }
    return ok;
}

// Renames `from` to `to`, replacing a file of that name in one step.
void RenameOver(const std::filesystem::path& from, const std::filesystem::path& to,
                std::error_code& error) {
    error.clear();
#ifdef _WIN32
    // Not std::filesystem::rename: on Windows it may copy instead of rename and reports every
    // failure as an input/output error. Write-through: the rename is on the disk when it returns.
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = std::error_code(static_cast<int>(GetLastError()), std::system_category());
#else
    std::filesystem::rename(from, to, error);
#endif
}

}  // namespace

bool ReplacingFileWriter::IsOwnTemporaryName(std::string_view name) {
    const std::size_t length = kPrefix.size() + kHexDigits + 1 + kHexDigits + kTemporaryEnd.size();
    if (name.size() != length || !name.starts_with(kPrefix)) return false;
    if (!(name.ends_with(kTemporaryEnd) || name.ends_with(kEarlierEnd))) return false;
    const std::string_view rest = name.substr(kPrefix.size());
    return IsHex(rest.substr(0, kHexDigits)) && rest[kHexDigits] == '-' &&
           IsHex(rest.substr(kHexDigits + 1, kHexDigits));
}

void ReplacingFileWriter::RemoveLeftOvers(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    std::filesystem::directory_iterator entries(where, error);
    if (error) return;
    bool removed = false;
    for (; entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (error) break;
        const std::string name = entries->path().filename().string();
        if (!IsOwnTemporaryName(name)) continue;
        if (!entries->is_regular_file(error) || error) continue;
        if (ProcessRunning(name)) continue;
        std::error_code ignored;
        removed = std::filesystem::remove(entries->path(), ignored) || removed;
    }
    if (removed) {
        int ignored = 0;
        Sync(folder, true, ignored);
    }
}

ReplacingFileWriter::ReplacingFileWriter(std::filesystem::path finalPath)
    : finalPath_(std::move(finalPath)) {}

ReplacingFileWriter::~ReplacingFileWriter() {
    Discard();
    DropEarlier();
}

void ReplacingFileWriter::Discard() {
    if (fd_ >= 0) CloseFile(std::exchange(fd_, -1));
    if (!temporaryPath_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temporaryPath_, ignored);
        temporaryPath_.clear();
    }
    written_ = false;
}

void ReplacingFileWriter::DropEarlier() {
    if (!earlierPath_.empty()) {
        std::error_code ignored;
        std::filesystem::remove(earlierPath_, ignored);
        earlierPath_.clear();
    }
}

bool ReplacingFileWriter::Write(std::string_view bytes) {
    return Begin() && Append(bytes) && Finish();
}

bool ReplacingFileWriter::Begin() {
    Discard();
    error_.clear();

    std::error_code error;
    const auto existing = std::filesystem::status(finalPath_, error);
    keepPermissions_ = std::filesystem::perms::unknown;
    if (std::filesystem::exists(existing)) {
        if (std::filesystem::is_directory(existing)) {
            error_ = std::make_error_code(std::errc::is_a_directory).message();
            return false;
        }
        // A file marked read-only stays as it is, as it would if it were opened for writing.
        if ((existing.permissions() & std::filesystem::perms::owner_write) ==
            std::filesystem::perms::none) {
            error_ = std::make_error_code(std::errc::permission_denied).message();
            return false;
        }
        keepPermissions_ = existing.permissions();
    }

    for (int attempt = 0; attempt < 8; ++attempt) {
        std::filesystem::path candidate = OwnName(finalPath_, kTemporaryEnd);
        const int fd = OpenNewFile(candidate);
        if (fd >= 0) {
            fd_ = fd;
            appended_ = 0;
            temporaryPath_ = std::move(candidate);
            return true;
        }
        if (errno != EEXIST) {  // a name taken by another file: try another one
            error_ = ErrnoText(errno, "write error");
            return false;
        }
    }
    error_ = "no free name for a temporary file";
    return false;
}

bool ReplacingFileWriter::IsOpen() {
    if (fd_ >= 0) return true;
    if (error_.empty()) error_ = "nothing begun";  // else the step that failed says why
    return false;
}

bool ReplacingFileWriter::Append(std::string_view bytes) {
    if (!IsOpen()) return false;
    int writeError = 0;
    if (!WriteAll(fd_, bytes, writeError)) {
        error_ = ErrnoText(writeError, "write error");
        Discard();
        return false;
    }
    StartWriting(fd_, appended_, bytes.size());
    appended_ += bytes.size();
    return true;
}

bool ReplacingFileWriter::Finish() {
    if (!IsOpen()) return false;
    int writeError = 0;
    const int fd = std::exchange(fd_, -1);
    if (!FlushAndClose(fd, writeError)) {
        error_ = ErrnoText(writeError, "write error");
        Discard();
        return false;
    }
    if (keepPermissions_ != std::filesystem::perms::unknown) {
        std::error_code ignored;
        std::filesystem::permissions(temporaryPath_, keepPermissions_, ignored);  // best effort
    }
    // The new file's name reaches the disk before anything is renamed over it.
    if (!SyncFolderOf(temporaryPath_, writeError)) {
        error_ = ErrnoText(writeError, "cannot flush the folder");
        Discard();
        return false;
    }
    written_ = true;
    return true;
}

bool ReplacingFileWriter::Commit(bool keepEarlier) {
    error_.clear();
    if (!written_) {
        error_ = "nothing written";
        return false;
    }
    std::error_code error;
    hadEarlier_ = false;
    if (keepEarlier && std::filesystem::is_regular_file(finalPath_, error)) {
        hadEarlier_ = true;
        // A second name for the earlier file: the rename below replaces only its old name.
        std::filesystem::path earlier = OwnName(finalPath_, kEarlierEnd);
        std::filesystem::create_hard_link(finalPath_, earlier, error);
        if (error) {
            error.clear();
            std::filesystem::copy_file(finalPath_, earlier, error);
        }
        if (error) {
            std::error_code ignored;
            std::filesystem::remove(earlier, ignored);
            error_ = error.message();
            Discard();
            return false;
        }
        earlierPath_ = earlier;
    }
    RenameOver(temporaryPath_, finalPath_, error);
    if (error) {
        error_ = error.message();
        Discard();
        DropEarlier();
        return false;
    }
    temporaryPath_.clear();
    written_ = false;
    committed_ = true;
    // The rename reaches the disk (best effort: the file is in place whatever this says).
    int syncError = 0;
    SyncFolderOf(finalPath_, syncError);
    return true;
}

bool ReplacingFileWriter::Restore() {
    error_.clear();
    if (!committed_) return true;
    std::error_code error;
    if (hadEarlier_) {
        if (earlierPath_.empty()) {
            error_ = "the earlier file was not kept";
            return false;
        }
        RenameOver(earlierPath_, finalPath_, error);
        if (error) {
            // The earlier file stays under its second name rather than be lost.
            error_ = error.message();
            keptEarlierPath_ = earlierPath_;
            earlierPath_.clear();
            return false;
        }
        earlierPath_.clear();
    } else {
        std::filesystem::remove(finalPath_, error);
        if (error) {
            error_ = error.message();
            return false;
        }
    }
    committed_ = false;
    int syncError = 0;
    SyncFolderOf(finalPath_, syncError);
    return true;
}

}  // namespace paramorph
