// The commit of a run: whatever write, flush, rename or removal fails, the folder ends as it
// was before the run or as the run meant to leave it, never as a mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "engine/error.h"
#include "engine/run/compress_run.h"
#include "engine/storage/fault_injection.h"
#include "engine/storage/folder_commit.h"
#include "engine/storage/folder_lock.h"
#include "tests/support/run_support.h"
#include "tests/support/test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

class FolderCommitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder before: an index over A, IDX/B and C.
    const RunPlan first{Out(), {PlannedEntry::NewFile("A.DAT", Source("A.DAT", test::Text(90000, 1))),
                                PlannedEntry::NewFile("IDX/B.IDX", Source("B.IDX", test::IndexRecords(70000, 2))),
                                PlannedEntry::NewFile("C.DAT", Source("C.DAT", test::RoadRecords(5000, 3)))}};
    test::RunAndCommit(first, test::SettingsFor(kType2X));
    before_ = test::Snapshot(Out());
    fs::copy(Out(), dir_ / "before", fs::copy_options::recursive);

    // The run under test replaces A and IDX/B with other bytes, adds NEW/DEEP/D in two new
    // folders and leaves C out of the index (its data file stays, as a user's file).
    second_ = RunPlan{Out(), {PlannedEntry::NewFile("A.DAT", Source("A2/A.DAT", test::Text(70000, 9))),
                              PlannedEntry::NewFile("IDX/B.IDX", Source("B2/B.IDX", test::IndexRecords(90000, 8))),
                              PlannedEntry::NewFile("NEW/DEEP/D.DAT", Source("D.DAT", test::Bitmap(80000, 7)))}};
    test::RunAndCommit(second_, test::SettingsFor(kType2X));
    after_ = test::Snapshot(Out());
    ASSERT_NE(after_, before_);
    RestoreBefore();
  }

  void TearDown() override { ArmFileFault(""); }

  fs::path Source(const std::string& name, const Bytes& bytes) {
    const fs::path path = dir_ / "in" / name;
    test::WriteFile(path, bytes);
    return path;
  }
  fs::path Out() const { return dir_ / "out"; }

  void RestoreBefore() {
    fs::remove_all(Out());
    fs::copy(dir_ / "before", Out(), fs::copy_options::recursive);
  }

  // Runs the second plan to its end, then commits it with `fault` armed. Gives whether the
  // commit reported success.
  bool CommitWithFault(const std::string& fault) {
    CompressRun run(second_, test::SettingsFor(kType2X), 2);
    run.Start();
    while (!run.WaitUntilFinished(std::chrono::seconds(1))) {
    }
    EXPECT_TRUE(ArmFileFault(fault));
    bool committed = true;
    try {
      run.Commit();
    } catch (const Error& e) {
      committed = false;
      EXPECT_NE(std::string(e.what()).find("injected"), std::string::npos) << e.what();
    }
    ArmFileFault("");
    return committed;
  }

  // Runs the second plan to its end and commits it, recording every file operation of the commit.
  std::vector<LoggedFileOperation> CommitLogged() {
    CompressRun run(second_, test::SettingsFor(kType2X), 2);
    run.Start();
    while (!run.WaitUntilFinished(std::chrono::seconds(1))) {
    }
    StartFileOperationLog();
    run.Commit();
    return StopFileOperationLog();
  }

  test::TempDir dir_;
  RunPlan second_;
  std::map<std::string, Bytes> before_;
  std::map<std::string, Bytes> after_;
};

TEST_F(FolderCommitTest, EveryFailingFileOperationLeavesTheOldOrTheNewFolder) {
  // "+": that operation and every later one of its kind fail, as on a full disk.
  for (const char* operation : {"write", "flush", "rename", "remove", "write+", "flush+", "rename+", "remove+"}) {
    const std::string kind(operation);
    const bool sticky = kind.ends_with('+');
    int failedCommits = 0;
    for (int n = 1;; ++n) {
      ASSERT_LT(n, 100) << operation << ": the commit never got through";
      const std::string fault = kind.substr(0, kind.find('+')) + ":" + std::to_string(n) + (sticky ? "+" : "");
      const bool committed = CommitWithFault(fault);
      if (!committed) {
        ++failedCommits;
        // A single failure is undone at once. When every later operation fails too, the undo
        // may not get through: then the journal stays, and the next run into the folder
        // finishes the commit (when its new 05.CMP was in place) or undoes it. Without a
        // journal nothing else may stay either.
        if (sticky && fs::exists(Out() / kJournalFileName)) {
          FolderLock::Acquire(Out());
          const auto now = test::Snapshot(Out());
          EXPECT_TRUE(now == before_ || now == after_) << fault << ": neither the old nor the new folder";
        } else {
          EXPECT_EQ(test::Snapshot(Out()), before_) << fault << " failed but changed the folder";
        }
        RestoreBefore();
        continue;
      }
      if (test::Snapshot(Out()) == after_) break;  // the fault came after the last operation
      // The commit stood but its clean-up failed: the next run into the folder finishes it.
      FolderLock::Acquire(Out());
      EXPECT_EQ(test::Snapshot(Out()), after_) << fault << " was not cleaned up";
      RestoreBefore();
    }
    // A failing removal only ever comes after the commit has stood.
    if (kind.rfind("remove", 0) != 0) {
      EXPECT_GT(failedCommits, 0) << operation;
    }
    RestoreBefore();
  }
}

TEST_F(FolderCommitTest, FolderInTheWayOfADataFileFailsTheCommitAndChangesNothing) {
  fs::create_directories(Out() / "NEW" / "DEEP" / "D.DAT" / "inside");
  const auto withObstacle = test::Snapshot(Out());
  try {
    test::RunAndCommit(second_, test::SettingsFor(kType2X));
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("D.DAT"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("in the way"), std::string::npos) << e.what();
  }
  EXPECT_EQ(test::Snapshot(Out()), withObstacle);
}

TEST_F(FolderCommitTest, DataFilesAndTheirFoldersAreOnDiskBeforeThe05CmpThatNamesThem) {
  const std::vector<LoggedFileOperation> log = CommitLogged();
  ASSERT_EQ(test::Snapshot(Out()), after_);
  const auto at = [&](FileOperation operation, const fs::path& path) {
    const auto it = std::find_if(log.begin(), log.end(), [&](const LoggedFileOperation& logged) {
      return logged.operation == operation && logged.path == path;
    });
    return it == log.end() ? -1 : static_cast<int>(it - log.begin());
  };
  const int indexInPlace = at(FileOperation::kRename, Out() / "05.CMP");
  ASSERT_GE(indexInPlace, 0);
  // The journal's name is made durable before anything moves: a power cut after a move must
  // find the journal that undoes it.
  const int journalInPlace = at(FileOperation::kRename, Out() / kJournalFileName);
  ASSERT_GE(journalInPlace, 0);
  const int firstMove = static_cast<int>(
      std::find_if(log.begin() + journalInPlace + 1, log.end(),
                   [](const LoggedFileOperation& logged) { return logged.operation == FileOperation::kRename; }) -
      log.begin());
  const auto journalFlushed = std::find_if(log.begin() + journalInPlace, log.begin() + firstMove, [&](const auto& logged) {
    return logged.operation == FileOperation::kFlush && logged.path == Out();
  });
  EXPECT_NE(journalFlushed, log.begin() + firstMove) << "the folder is not flushed between the journal and the moves";
  for (const char* dataFile : {"A.DAT", "IDX/B.IDX", "NEW/DEEP/D.DAT"}) {
    const fs::path path = Out() / dataFile;
    const int moved = at(FileOperation::kRename, path);
    ASSERT_GE(moved, 0) << dataFile;
    EXPECT_LT(moved, indexInPlace) << dataFile << " is moved in after the 05.CMP that names it";
    // Its folder's new name is flushed after the move and before the decisive rename.
    const auto flushed = std::find_if(log.begin() + moved, log.begin() + indexInPlace, [&](const auto& logged) {
      return logged.operation == FileOperation::kFlush && logged.path == path.parent_path();
    });
    EXPECT_NE(flushed, log.begin() + indexInPlace) << "the folder of " << dataFile << " is not flushed in between";
  }
  const int dataFlushed = at(FileOperation::kFlush, Out());
  EXPECT_GE(dataFlushed, 0);
  EXPECT_LT(dataFlushed, indexInPlace) << "the data files are flushed before the 05.CMP moves in";
}

#ifndef _WIN32  // a process that dies in the middle: fork is the engine's way to have one
TEST_F(FolderCommitTest, DeathAtEveryFileOperationIsFinishedOrUndoneByTheNextLock) {
#ifdef __SANITIZE_THREAD__
  GTEST_SKIP() << "ThreadSanitizer cannot start threads in a child forked from it; the other builds run this";
#endif
  int oldSeen = 0, newSeen = 0, undoneSaid = 0, finishedSaid = 0;
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 200) << "the commit never got through";
    RestoreBefore();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The whole run in the child, so that its workers are the child's own threads.
      CompressRun run(second_, test::SettingsFor(kType2X), 2);
      run.Start();
      while (!run.WaitUntilFinished(std::chrono::seconds(1))) {
      }
      ArmFileFault("die:" + std::to_string(n));
      try {
        run.Commit();
      } catch (...) {
        _exit(1);
      }
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "die:" << n;
    if (WEXITSTATUS(status) == 0) {
      EXPECT_EQ(test::Snapshot(Out()), after_);
      break;  // the commit ended before its n-th file operation
    }
    ASSERT_EQ(WEXITSTATUS(status), 137) << "die:" << n;
    // Takes over the dead run's lock and tidies up, saying what it did.
    const std::vector<FolderRepair> repairs = FolderLock::Acquire(Out())->repairs();
    const auto said = [&repairs](FolderRepairKind kind) {
      return std::any_of(repairs.begin(), repairs.end(), [kind](const FolderRepair& r) { return r.kind == kind; });
    };
    const auto now = test::Snapshot(Out());
    if (now == before_) {
      ++oldSeen;
      EXPECT_FALSE(said(FolderRepairKind::kCommitFinished)) << "die:" << n;
      undoneSaid += said(FolderRepairKind::kCommitUndone);
    } else if (now == after_) {
      ++newSeen;
      EXPECT_FALSE(said(FolderRepairKind::kCommitUndone)) << "die:" << n;
      finishedSaid += said(FolderRepairKind::kCommitFinished);
    } else {
      ADD_FAILURE() << "die:" << n << ": the folder is neither the old nor the new one";
    }
  }
  EXPECT_GT(oldSeen, 0);
  EXPECT_GT(newSeen, 0) << "a death after the new 05.CMP is in place finishes the commit";
  EXPECT_GT(undoneSaid, 0) << "an undone commit is said to be undone";
  EXPECT_GT(finishedSaid, 0) << "a finished commit is said to be finished";
}
#endif

}  // namespace
}  // namespace quor
