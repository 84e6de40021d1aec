/*
 * Checks that a SaveLock admits one holder at a time to a folder, with rivals in the same thread,
 * in other threads and in another process. Acquire takes the folder and the longest wait, and a
 * false result has two meanings that the tests keep apart: TimedOut while somebody else holds the
 * lock, or an Error when no lock can be made there. Release, or the end of the lock's scope, lets
 * the next one in. Every test works in a TempFolder of its own, so no lock of one test can hold up
 * another.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "FilesTestSupport.h"
#include "files/SaveLock.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace paramorph {
namespace {

using namespace std::chrono_literals;
using testing::FileNames;
using testing::TempFolder;

TEST(SaveLock, KeepsOthersOutUntilReleasedAndLeavesNothingBehind) {
    TempFolder folder;
    SaveLock holder;
    ASSERT_TRUE(holder.Acquire(folder.Path(), 0ms)) << holder.Error();
    EXPECT_TRUE(holder.Held());

    SaveLock other;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(other.Acquire(folder.Path(), 50ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
    EXPECT_TRUE(other.TimedOut());
    EXPECT_FALSE(other.Held());

    holder.Release();
    EXPECT_FALSE(holder.Held());
    ASSERT_TRUE(other.Acquire(folder.Path(), 0ms)) << other.Error();
    other.Release();
    EXPECT_TRUE(FileNames(folder.Path()).empty());
}

TEST(SaveLock, AWaitingSaveGoesOnWhenTheHolderLetsGo) {
    TempFolder folder;
    SaveLock holder;
    ASSERT_TRUE(holder.Acquire(folder.Path(), 0ms));
    std::thread releaser([&] {
        std::this_thread::sleep_for(100ms);
        holder.Release();
    });
    SaveLock waiting;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(waiting.Acquire(folder.Path(), 10s)) << waiting.Error();
    // The bound is below the 100 ms sleep because the releaser thread starts before the clock is
    // read, so part of its sleep may already be over.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 90ms);
    releaser.join();
}

// A folder that does not exist is no lock to wait for: the reason comes at once.
TEST(SaveLock, ALockFileThatCannotBeMadeIsAnErrorAtOnce) {
    TempFolder folder;
    folder.Write("plain", "a file");
    // The second path exists but is a plain file, so no lock file can be made inside it either.
    for (const auto& where : {folder / "missing", folder / "plain"}) {
        SaveLock lock;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(lock.Acquire(where, 10s)) << where;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        EXPECT_FALSE(lock.TimedOut());
        EXPECT_FALSE(lock.Error().empty());
    }
}

// Many holders in turn, each removing the lock file as it lets go: never two at once.
TEST(SaveLock, NeverTwoHoldersAtOnce) {
    TempFolder folder;
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> failures{0};
    const auto work = [&] {
        for (int round = 0; round < 100; ++round) {
            // The lock is let go at the end of each round, after inside has been counted down, so
            // the next holder must find zero.
            SaveLock lock;
            if (!lock.Acquire(folder.Path(), 30s)) {
                ++failures;
                continue;
            }
            if (inside.fetch_add(1) != 0) ++overlaps;
            std::this_thread::yield();
            inside.fetch_sub(1);
        }
    };
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) threads.emplace_back(work);
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(failures.load(), 0);
    EXPECT_TRUE(FileNames(folder.Path()).empty());
}

#ifndef _WIN32
// The system lets go of the lock of a process that was killed. (On Windows the killed-save test
// of TargetSave shows the same: its next save takes the lock the killed one held.)
TEST(SaveLock, TheLockOfAKilledProcessIsFree) {
    TempFolder folder;
    // The child answers through the pipe once it has tried the lock, so the parent needs no
    // guessed delay.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        SaveLock lock;
        const char answer = lock.Acquire(folder.Path(), 0ms) ? 'y' : 'n';
        if (write(ready[1], &answer, 1) != 1) _exit(1);
        for (;;) pause();
    }
    ASSERT_GT(child, 0);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(answer, 'y');
    SaveLock lock;
    EXPECT_FALSE(lock.Acquire(folder.Path(), 20ms));
    EXPECT_TRUE(lock.TimedOut());
    kill(child, SIGKILL);
    // Waiting for the child's end matters: kill returns before the process is gone, and the
    // Acquire below has no waiting time to bridge that gap.
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(lock.Acquire(folder.Path(), 0ms)) << lock.Error();
}
#endif

}  // namespace
}  // namespace paramorph
