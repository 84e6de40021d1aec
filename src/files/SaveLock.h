#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace paramorph {

// Serialises the saves into one folder, between the threads of this program and between
// programs: while one save holds the lock, the others wait for it. The lock is a file of its
// own in the folder (".pmsave-lock"), held open with an exclusive lock (flock on POSIX systems,
// an open without sharing on Windows); the system releases it when the holding process ends in
// any way, so a killed save never blocks the next one. The holder removes the file when it lets
// go.
//
// One lock per folder and not per target: the logs of x.dnl and x.txt are both x.log, and the
// log of x is the target x.log, so saves to different targets of one folder can touch one file.
class SaveLock {
public:
    SaveLock() = default;
    ~SaveLock() { Release(); }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    // Takes the lock of `folder` (empty: the current folder), waiting at most `wait` for a save
    // that holds it. False when it was not taken: TimedOut() tells whether another save held it
    // all that time, Error() says why in words for the user otherwise (the lock file cannot be
    // made, for example because the folder does not exist). On a POSIX file system that has no
    // locks (some network shares) it returns true without holding one (Held() is false).
    bool Acquire(const std::filesystem::path& folder, std::chrono::milliseconds wait);

    // Lets go of the lock (nothing when it is not held).
    void Release();

    bool Held() const;
    bool TimedOut() const { return timedOut_; }
    const std::string& Error() const { return error_; }

    // The name of the lock file in every folder.
    static constexpr const char* kFileName = ".pmsave-lock";

private:
    std::filesystem::path path_;
    std::string error_;
    bool timedOut_ = false;
#ifdef _WIN32
    void* handle_ = nullptr;  // HANDLE of the lock file, opened without sharing
#else
    int fd_ = -1;
#endif
};

}  // namespace paramorph
