// The commit of a run: whatever write, flush, rename or removal fails, the folder ends as it
// was before the run or as the run meant to leave it, never as a mix.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/compress_run.h"
#include "engine/error.h"
#include "engine/fault_injection.h"
#include "engine/folder_lock.h"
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

    // The run under test replaces A and IDX/B with other bytes, adds NEW/D in a new folder and
    // leaves C out of the index (its data file stays, as a user's file).
    second_ = RunPlan{Out(), {PlannedEntry::NewFile("A.DAT", Source("A2/A.DAT", test::Text(70000, 9))),
                              PlannedEntry::NewFile("IDX/B.IDX", Source("B2/B.IDX", test::IndexRecords(90000, 8))),
                              PlannedEntry::NewFile("NEW/D.DAT", Source("D.DAT", test::Bitmap(80000, 7)))}};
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

  test::TempDir dir_;
  RunPlan second_;
  std::map<std::string, Bytes> before_;
  std::map<std::string, Bytes> after_;
};

TEST_F(FolderCommitTest, EveryFailingFileOperationLeavesTheOldOrTheNewFolder) {
  for (const char* operation : {"write", "flush", "rename", "remove"}) {
    int failedCommits = 0;
    for (int n = 1;; ++n) {
      ASSERT_LT(n, 100) << operation << ": the commit never got through";
      const bool committed = CommitWithFault(std::string(operation) + ":" + std::to_string(n));
      if (!committed) {
        ++failedCommits;
        EXPECT_EQ(test::Snapshot(Out()), before_) << operation << ":" << n << " failed but changed the folder";
        continue;
      }
      if (test::Snapshot(Out()) == after_) break;  // the fault came after the last operation
      // The commit stood but its clean-up failed: the next run into the folder finishes it.
      FolderLock::Acquire(Out());
      EXPECT_EQ(test::Snapshot(Out()), after_) << operation << ":" << n << " was not cleaned up";
      RestoreBefore();
    }
    // A failing removal only ever comes after the commit has stood.
    if (std::string(operation) != "remove") {
      EXPECT_GT(failedCommits, 0) << operation;
    }
    RestoreBefore();
  }
}

TEST_F(FolderCommitTest, FolderInTheWayOfADataFileFailsTheCommitAndChangesNothing) {
  fs::create_directories(Out() / "NEW" / "D.DAT" / "inside");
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

}  // namespace
}  // namespace quor
