// A batch run: scheduling in list order within the job limit, the index at the end, and
// failures that stop the run without an index.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "engine/batch_run.h"
#include "engine/cmp_format.h"
#include "index/index_file.h"
#include "tests/support/test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

class BatchRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.outputFolder = dir_ / "out";
    settings_.typeCode = kType2X;
    fs::create_directories(settings_.outputFolder);
    const std::pair<const char*, Bytes> files[] = {{"A.DAT", test::Text(150000, 1)},
                                                   {"B.IDX", test::IndexRecords(70000, 2)},
                                                   {"C.DAT", {}},
                                                   {"D.DAT", test::RandomBytes(3000, 3)}};
    for (const auto& [name, bytes] : files) {
      test::WriteFile(dir_ / "in" / name, bytes);
      entries_.push_back({std::string(name[2] == 'I' ? "IDX/" : "") + name, dir_ / "in" / name, std::nullopt});
    }
  }

  // Ticks until the run finishes; gives the largest number of running jobs seen.
  int RunToEnd(BatchRun& run, int jobLimit) {
    int most = 0;
    for (;;) {
      const RunProgress p = run.Tick(jobLimit);
      EXPECT_LE(p.running, jobLimit);
      most = std::max(most, p.running);
      if (p.finished) return most;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  test::TempDir dir_;
  RunSettings settings_;
  std::vector<RunEntry> entries_;
};

TEST_F(BatchRunTest, OutputIsTheSameWhateverTheJobLimit) {
  Bytes firstIndex;
  for (const int limit : {1, 2, 32}) {
    BatchRun run(settings_, entries_, nullptr);
    RunToEnd(run, limit);
    EXPECT_TRUE(run.Failures().empty());
    run.Commit();
    const Bytes index = test::ReadFile(settings_.outputFolder / "05.CMP");
    if (firstIndex.empty()) firstIndex = index;
    EXPECT_EQ(index, firstIndex) << "limit " << limit;
  }
  IndexReader reader(settings_.outputFolder / "05.CMP");
  const DirectoryListing listing = reader.ReadIndexDirectory();
  ASSERT_EQ(listing.entries.size(), 4u);
  EXPECT_EQ(listing.entries[1].name, "IDX/B.IDX");
  EXPECT_EQ(listing.entries[1].typeCode, kType2XIdx);
  EXPECT_EQ(listing.entries[2].typeCode, kTypeStored) << "the empty file";
  EXPECT_TRUE(fs::exists(settings_.outputFolder / "C.DAT")) << "an empty source still gets its data file";
}

TEST_F(BatchRunTest, WithOneJobAtATimeJobsStartInListOrder) {
  BatchRun run(settings_, entries_, nullptr);
  run.Tick(1);
  EXPECT_TRUE(run.jobs()[0]->Started());
  EXPECT_FALSE(run.jobs()[1]->Started());
  EXPECT_EQ(RunToEnd(run, 1), 1);
}

TEST_F(BatchRunTest, FailedJobIsReportedAndCancelLeavesNoDataFilesOfTheRun) {
  BatchRun run(settings_, entries_, nullptr);
  test::WriteFile(entries_[0].sourcePath, test::Text(10, 1));  // changes after it was measured
  for (;;) {
    const RunProgress p = run.Tick(4);
    if (!run.Failures().empty() || p.finished) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const auto failures = run.Failures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].entryName, "A.DAT");
  EXPECT_THROW(run.Commit(), Error);  // refuses, and cancels the run
  EXPECT_FALSE(fs::exists(settings_.outputFolder / "05.CMP"));
  EXPECT_FALSE(fs::exists(settings_.outputFolder / "A.DAT"));
  EXPECT_FALSE(fs::exists(settings_.outputFolder / "IDX" / "B.IDX"));
}

TEST_F(BatchRunTest, EntryThatCannotBeSetUpStopsTheRunBeforeAnythingStarts) {
  fs::remove_all(settings_.outputFolder);
  entries_.push_back({"NEW/MISSING.DAT", dir_ / "in" / "missing.dat", std::nullopt});
  EXPECT_THROW(BatchRun(settings_, entries_, nullptr), Error);
  EXPECT_FALSE(fs::exists(settings_.outputFolder)) << "the folders made for the run are gone again";
}

// Snapshot of a folder: every file's relative path and bytes.
std::map<std::string, Bytes> Snapshot(const fs::path& folder) {
  std::map<std::string, Bytes> files;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    files[fs::relative(e.path(), folder).string()] = e.is_regular_file() ? test::ReadFile(e.path()) : Bytes{};
  }
  return files;
}

TEST_F(BatchRunTest, CancelledRunLeavesTheFolderAsItWas) {
  // A finished first run: an index and its data files.
  {
    BatchRun first(settings_, entries_, nullptr);
    RunToEnd(first, 4);
    first.Commit();
  }
  const auto before = Snapshot(settings_.outputFolder);
  // A second run over the same names and a new folder, cancelled after it has finished
  // every job but before the commit: the moment when the most has been written.
  entries_.push_back({"NEW/SUB/E.DAT", entries_[0].sourcePath, std::nullopt});
  BatchRun second(settings_, entries_, nullptr);
  RunToEnd(second, 4);
  EXPECT_FALSE(fs::exists(settings_.outputFolder / "NEW" / "SUB" / "E.DAT")) << "nothing is in place before the commit";
  second.Cancel();
  EXPECT_EQ(Snapshot(settings_.outputFolder), before);
}

TEST_F(BatchRunTest, CommitMovesTheDataFilesIntoPlaceAndLeavesNoTemporaryFiles) {
  BatchRun run(settings_, entries_, nullptr);
  RunToEnd(run, 2);
  run.Commit();
  for (const auto& [name, bytes] : Snapshot(settings_.outputFolder)) {
    EXPECT_EQ(name.find(kTemporarySuffix), std::string::npos) << name;
  }
  EXPECT_TRUE(fs::exists(settings_.outputFolder / "IDX" / "B.IDX"));
}

}  // namespace
}  // namespace quor
