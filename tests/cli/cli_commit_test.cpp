// What a run leaves in its output folder when the process dies at any moment, is killed, or
// meets a second run: the next command finds the old folder or the new one, never a mix.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "engine/storage/fault_injection.h"
#include "tests/cli/cli_harness.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

class QuorCommit : public test::CliTest {
 protected:
  void SetUp() override {
    // The folder before: three entries.
    ASSERT_EQ(Quor({"compress", "-t", "2.x", "-o", Out(), "-q", Source("a.dat", test::Text(150000, 1)),
                    Source("b.idx", test::IndexRecords(100000, 2)), Source("c.dat", test::RoadRecords(50000, 3))})
                  .status,
              0);
    before_ = test::Snapshot(Out());
    fs::copy(Out(), dir_ / "before", fs::copy_options::recursive);
    // The run under test extends it: it replaces A.DAT, keeps the others, adds two entries.
    extend_ = {"compress", "-t", "2.x", "-o", Out(), "-q", "--open", PathText(dir_ / "out" / "05.CMP"),
               Source("new/a.dat", test::Text(120000, 9)), Source("d.bmp", test::Bitmap(90000, 4)),
               Source("e.dat", test::RoadRecords(70000, 5))};
  }

  void RestoreBefore() {
    fs::remove_all(Out());
    fs::copy(dir_ / "before", Out(), fs::copy_options::recursive);
  }

  // After an interrupted run: the next command tidies up, and the folder checks clean.
  void ExpectOldOrNewAfterTheNextCommand(const std::map<std::string, Bytes>& after, const std::string& what,
                                         int& oldSeen, int& newSeen) {
    const test::CliResult verify = Quor({"verify", Out()});
    EXPECT_EQ(verify.status, 0) << what << "\n" << verify.out << verify.err;
    const auto now = test::Snapshot(Out());
    if (now == before_) {
      ++oldSeen;
    } else if (now == after) {
      ++newSeen;
    } else {
      ADD_FAILURE() << what << ": the folder is neither the old nor the new one";
    }
  }

  std::map<std::string, Bytes> before_;
  std::vector<std::string> extend_;
};

TEST_F(QuorCommit, DeathAtEveryFileOperationLeavesTheOldOrTheNewFolder) {
  ASSERT_EQ(Quor(extend_).status, 0);
  const auto after = test::Snapshot(Out());
  int oldSeen = 0, newSeen = 0;
  for (int n = 1;; ++n) {
    ASSERT_LT(n, 500) << "the run never got through";
    RestoreBefore();
    const std::string fault = std::string(kFileFaultVariable) + "=die:" + std::to_string(n);
    test::QuorStart start;
    start.environment = fault;
    const test::CliResult r = Quor(extend_, start);
    if (r.status == 0) {
      EXPECT_EQ(test::Snapshot(Out()), after);
      break;  // the run ended before its n-th file operation
    }
    ASSERT_EQ(r.status, 137) << fault << "\n" << r.err;
    ExpectOldOrNewAfterTheNextCommand(after, fault, oldSeen, newSeen);
  }
  EXPECT_GT(oldSeen, 0);
  EXPECT_GT(newSeen, 0) << "a death after the new 05.CMP is in place finishes the commit";
}

TEST_F(QuorCommit, KillAtRandomMomentsLeavesTheOldOrTheNewFolder) {
  extend_.push_back(Source("big.dat", test::RoadRecords(60 * 65536, 6)));
  ASSERT_EQ(Quor(extend_).status, 0);
  const auto after = test::Snapshot(Out());
  const auto start = std::chrono::steady_clock::now();
  RestoreBefore();
  ASSERT_EQ(Quor(extend_).status, 0);
  const auto runTime = std::chrono::steady_clock::now() - start;

  std::mt19937 rng(17);
  int oldSeen = 0, newSeen = 0;
  for (int round = 0; round < 12; ++round) {
    RestoreBefore();
    const auto delay = runTime * std::uniform_real_distribution<double>(0.0, 1.2)(rng);
    test::ChildProcess quor = test::SpawnQuor(extend_);
    std::this_thread::sleep_for(delay);
    quor.Kill();
    quor.Wait();
    ExpectOldOrNewAfterTheNextCommand(after, "kill after " + std::to_string(delay.count()) + " ns", oldSeen, newSeen);
  }
  EXPECT_GT(oldSeen + newSeen, 0);
}

TEST_F(QuorCommit, SecondRunIntoTheSameFolderIsRefusedAndTheFirstGoesThrough) {
  extend_.push_back(Source("big.dat", test::RoadRecords(200 * 65536, 6)));
  extend_.insert(extend_.begin() + 1, "-9");
  test::ProcessSetup slowDisk;
#ifdef QUOR_TEST_HOOKS
  slowDisk.environment = std::string(kFileFaultVariable) + "=slow:5";  // still writing when the second comes
#endif
  test::ChildProcess first = test::SpawnQuor(extend_, slowDisk);
  while (!test::AnyTemporaryFile(Out())) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const test::CliResult second = Quor({"compress", "-t", "2.0", "-o", Out(), "-f", Source("x.dat", test::Text(1000, 1))});
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.err.find("another run is writing into this folder (process " + std::to_string(first.id())),
            std::string::npos)
      << second.err;
  EXPECT_EQ(first.Wait(), 0);
  const test::CliResult verify = Quor({"verify", Out()});
  EXPECT_EQ(verify.status, 0) << verify.err;
  EXPECT_NE(verify.out.find("6 entries"), std::string::npos) << verify.out;
}

// A commit moves the data files in before the 05.CMP that names them; a verify that read
// across that moment would see new data under old records. Readers wait for a commit to end
// and read again when one happened meanwhile.
TEST_F(QuorCommit, VerifyWhileRunsCommitNeverCallsAHealthyFolderDamaged) {
  // Runs that replace A.DAT with one of two contents in turn, one after the other.
  const std::string first = Source("x/a.dat", test::Text(150000, 7));
  const std::string second = Source("y/a.dat", test::RoadRecords(150000, 8));
  std::atomic<bool> done{false};
  std::atomic<int> failedRuns{0};
  std::thread runs([&] {
    for (int i = 0; i < 12; ++i) {
      test::ChildProcess run = test::SpawnQuor({"compress", "-t", "2.x", "-q", "-o", Out(), "--open",
                                                PathText(dir_ / "out" / "05.CMP"), i % 2 ? first : second});
      if (run.Wait() != 0) ++failedRuns;
    }
    done = true;
  });
  int verifies = 0;
  while (!done) {
    const test::CliResult verify = Quor({"verify", Out()});
    EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
    ++verifies;
  }
  runs.join();
  EXPECT_EQ(failedRuns, 0);
  EXPECT_GT(verifies, 0);
}

}  // namespace
}  // namespace quor
