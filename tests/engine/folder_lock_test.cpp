// The output folder's lock: one holder at a time, across threads and processes, however often
// holders come and go; and a lock that cannot be written leaves nothing in the folder.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "engine/error.h"
#include "engine/storage/fault_injection.h"
#include "engine/storage/folder_lock.h"
#include "tests/support/test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

// What the contenders saw, shared between the processes of a test.
struct Tally {
  std::atomic<int> inside{0};    // holders inside at this moment
  std::atomic<int> overlaps{0};  // times a holder came in while another was inside
  std::atomic<int> failures{0};  // times taking the lock failed other than by finding it held
  std::atomic<bool> failureSaid{false};
  char firstFailure[512] = {};
};

void CountFailure(Tally& tally, const std::string& what) {
  ++tally.failures;
  if (!tally.failureSaid.exchange(true)) std::strncpy(tally.firstFailure, what.c_str(), sizeof tally.firstFailure - 1);
}

// Takes the lock of `folder` and lets it go again `rounds` times: as a run does (which finds a
// run's lock busy at once) or as a command that tidies up does (which gives up on a held lock).
// Every holder stays inside for a moment, so that a second holder at the same time is seen.
void Contend(const fs::path& folder, int rounds, bool asRun, Tally& tally) {
  for (int taken = 0; taken < rounds;) {
    std::unique_ptr<FolderLock> lock;
    try {
      lock = asRun ? FolderLock::Acquire(folder, std::chrono::milliseconds(0)) : FolderLock::TryAcquire(folder);
    } catch (const Error& e) {
      if (e.kind() != ErrorKind::kFolderBusy) CountFailure(tally, e.what());
    }
    if (!lock) {
      std::this_thread::yield();
      continue;
    }
    if (tally.inside.fetch_add(1) != 0) ++tally.overlaps;
    std::this_thread::sleep_for(std::chrono::microseconds(300));
    --tally.inside;
    ++taken;
  }
}

void ContendInThreads(const fs::path& folder, int threads, int rounds, Tally& tally) {
  std::vector<std::thread> contenders;
  for (int i = 0; i < threads; ++i) {
    contenders.emplace_back([&, i] { Contend(folder, rounds, i % 2 == 0, tally); });
  }
  for (std::thread& t : contenders) t.join();
}

// A holder that lets go removes the lock file while others are opening it, locking it, or
// checking that it is still the one at its path: whatever the order, nobody else may be
// inside with it, and no contender may be refused for seeing a lock file on its way out.
TEST(FolderLockTest, OneHolderAtATimeAmongThreads) {
  test::TempDir dir;
  fs::create_directories(dir / "out");
  Tally tally;
  ContendInThreads(dir / "out", 4, 400, tally);
  EXPECT_EQ(tally.overlaps.load(), 0) << "two holders of one folder's lock at once";
  EXPECT_EQ(tally.failures.load(), 0) << tally.firstFailure;
  EXPECT_FALSE(fs::exists(dir / "out" / kLockFileName)) << "the last holder leaves no lock file";
}

#ifndef _WIN32  // fork is the engine's way to have a second process here
TEST(FolderLockTest, OneHolderAtATimeAmongProcesses) {
#ifdef __SANITIZE_THREAD__
  GTEST_SKIP() << "ThreadSanitizer cannot start threads in a child forked from it; the other builds run this";
#endif
  test::TempDir dir;
  fs::create_directories(dir / "out");
  void* shared = mmap(nullptr, sizeof(Tally), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(shared, MAP_FAILED);
  Tally& tally = *new (shared) Tally;
  std::vector<pid_t> children;
  for (int i = 0; i < 2; ++i) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ContendInThreads(dir / "out", 2, 300, tally);
      _exit(0);
    }
    children.push_back(child);
  }
  ContendInThreads(dir / "out", 2, 300, tally);
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a contending process ended badly";
  }
  EXPECT_EQ(tally.overlaps.load(), 0) << "two holders of one folder's lock at once";
  EXPECT_EQ(tally.failures.load(), 0) << tally.firstFailure;
  tally.~Tally();
  munmap(shared, sizeof(Tally));
}
#endif

#ifdef QUOR_TEST_HOOKS
// On a full disk the lock file can be made but its owner's name cannot be written into it.
TEST(FolderLockTest, ALockThatCannotBeWrittenIsRemovedAgain) {
  test::TempDir dir;
  fs::create_directories(dir / "out");
  ASSERT_TRUE(ArmFileFault("write:1+"));
  EXPECT_THROW(FolderLock::Acquire(dir / "out"), Error);
  ArmFileFault("");
  EXPECT_FALSE(fs::exists(dir / "out" / kLockFileName)) << "an empty lock file left in the folder";
  EXPECT_NE(FolderLock::Acquire(dir / "out"), nullptr) << "the folder can be locked once the disk has room";
}
#endif

}  // namespace
}  // namespace quor
