#include "files/SaveLock.h"

#include <cerrno>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include "model/WindowsHeaders.h"
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace paramorph {
namespace {

using Clock = std::chrono::steady_clock;

// How often a waiting save looks whether the lock is free.
constexpr std::chrono::milliseconds kPollInterval{5};

#ifdef _WIN32
// Windows refuses to open a file that is being removed (the last holder has just closed its
// handle) with "access denied" for a moment. Longer than this it means what it says.
constexpr std::chrono::milliseconds kDeletePendingWait{1000};

std::string SystemErrorText(DWORD code) {
    return std::error_code(static_cast<int>(code), std::system_category()).message();
}
#else
std::string ErrnoText(int code) { return std::error_code(code, std::generic_category()).message(); }
#endif

}  // namespace

bool SaveLock::Held() const {
#ifdef _WIN32
    return handle_ != nullptr;
#else
    return fd_ >= 0;
#endif
}

#ifdef _WIN32

bool SaveLock::Acquire(const std::filesystem::path& folder, std::chrono::milliseconds wait) {
    Release();
    error_.clear();
    timedOut_ = false;
    path_ = (folder.empty() ? std::filesystem::path(".") : folder) / kFileName;
    const Clock::time_point start = Clock::now();
    for (;;) {
        // No sharing: while this handle is open no other save can open the file. The system
        // closes the handle of a process that ends, and the file goes with the last handle.
        const HANDLE handle = CreateFileW(
            path_.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, nullptr, OPEN_ALWAYS,
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_FLAG_DELETE_ON_CLOSE,
            nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            handle_ = handle;
            return true;
        }
        const DWORD code = GetLastError();
        const auto waited = Clock::now() - start;
        const bool held = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION;
        const bool beingRemoved = code == ERROR_ACCESS_DENIED && waited < kDeletePendingWait;
        if (!held && !beingRemoved) {
            error_ = SystemErrorText(code);
            return false;
        }
        if (waited >= wait) {
            timedOut_ = held;
            error_ = SystemErrorText(code);
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

void SaveLock::Release() {
    if (handle_ == nullptr) return;
    CloseHandle(static_cast<HANDLE>(handle_));  // removes the file (FILE_FLAG_DELETE_ON_CLOSE)
    handle_ = nullptr;
}

#else

bool SaveLock::Acquire(const std::filesystem::path& folder, std::chrono::milliseconds wait) {
    Release();
    error_.clear();
    timedOut_ = false;
    path_ = (folder.empty() ? std::filesystem::path(".") : folder) / kFileName;
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        const int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EINTR) continue;
            error_ = ErrnoText(errno);
            return false;
        }
        // flock and not fcntl: its lock belongs to the open file, so two threads of one program
        // exclude each other as two programs do (fcntl locks belong to the process).
        bool locked = false;
        for (;;) {
            if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
                locked = true;
                break;
            }
            const int code = errno;
            if (code == EINTR) continue;
            if (code == ENOLCK || code == EOPNOTSUPP || code == ENOTSUP) {
                // A file system without locks (some network shares): the save goes on without
                // one, as saves did before there was a lock, rather than not at all.
                unlink(path_.c_str());
                close(fd);
                return true;
            }
            if (code != EWOULDBLOCK) {
                error_ = ErrnoText(code);
                break;
            }
            if (Clock::now() >= deadline) {
                timedOut_ = true;
                error_ = ErrnoText(code);
                break;
            }
            std::this_thread::sleep_for(kPollInterval);
        }
        if (!locked) {
            close(fd);
            return false;
        }
        // The holder before us removes the file as it lets go: the lock counts only when the
        // file we locked is still the one of that name. Else try again with the new file.
        struct stat opened {};
        struct stat named {};
        if (fstat(fd, &opened) == 0 && stat(path_.c_str(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
            fd_ = fd;
            return true;
        }
        close(fd);
        if (Clock::now() >= deadline) {
            timedOut_ = true;
            error_ = ErrnoText(EWOULDBLOCK);
            return false;
        }
    }
}

void SaveLock::Release() {
    if (fd_ < 0) return;
    // Removed while still locked, so that no other save can lock this file after us: a save
    // that opened it meanwhile finds it no longer named so and takes a new one.
    unlink(path_.c_str());
    close(fd_);
    fd_ = -1;
}

#endif

}  // namespace paramorph
