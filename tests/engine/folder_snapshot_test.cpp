// Readers and the commits that race them: a reader waits only for a commit that is really under
// way, and opens one commit's files, never a mix of two.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/codecs/inflate_backend.h"
#include "engine/error.h"
#include "engine/format/cmp_format.h"
#include "engine/run/folder_snapshot.h"
#include "engine/run/read_back.h"
#include "engine/storage/commit_journal.h"
#include "engine/storage/commit_watch.h"
#include "engine/storage/folder_handle.h"
#include "engine/storage/lock_file.h"
#include "engine/text/entry_path.h"
#include "tests/support/run_support.h"
#include "tests/support/test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using Clock = std::chrono::steady_clock;

class FolderSnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override { Commit(1); }

  fs::path Out() const { return dir_ / "out"; }

  // A run that writes A.DAT and B.DAT with contents of generation `seed`.
  void Commit(int seed) {
    const auto source = [&](const std::string& name, const Bytes& bytes) {
      const fs::path path = dir_ / ("in" + std::to_string(seed)) / name;
      test::WriteFile(path, bytes);
      return path;
    };
    test::RunAndCommit({Out(), {PlannedEntry::NewFile("A.DAT", source("A.DAT", A(seed))),
                                PlannedEntry::NewFile("B.DAT", source("B.DAT", B(seed)))}},
                       test::SettingsFor(kType2X));
  }
  static Bytes A(int seed) { return test::Text(150000 + 1000 * seed, seed); }
  static Bytes B(int seed) { return test::RoadRecords(90000 + 2000 * seed, seed); }

  void WriteJournal() { test::WriteFile(Out() / kJournalFileName, test::Text(10, 1)); }

  test::TempDir dir_;
};

std::chrono::milliseconds Since(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// A journal alone is of a run that died where nobody could tidy up: no commit will end there,
// so a reader does not wait. The bound is far below the 10 s a wrong wait takes.
TEST_F(FolderSnapshotTest, AJournalWithoutAHeldLockIsNoCommitUnderWay) {
  WriteJournal();
  const struct {
    const char* what;
    void (*lay)(const fs::path& lock);
  } cases[] = {
      {"no lock file", [](const fs::path&) {}},
      {"a lock file nobody holds", [](const fs::path& lock) { test::WriteFile(lock, test::Text(20, 2)); }},
      {"a lock that is a folder", [](const fs::path& lock) { fs::create_directories(lock); }},
#ifndef _WIN32
      {"a lock that is a link", [](const fs::path& lock) { fs::create_symlink("elsewhere", lock); }},
#endif
  };
  for (const auto& c : cases) {
    const fs::path lock = Out() / kLockFileName;
    fs::remove_all(lock);
    c.lay(lock);
    const auto start = Clock::now();
    const CommitWatch watch(Out());
    EXPECT_FALSE(watch.CommitSeen()) << c.what;
    EXPECT_LT(Since(start), std::chrono::seconds(5)) << c.what << ": the reader waited for a commit that cannot end";
    EXPECT_EQ(fs::is_directory(lock) || fs::is_symlink(lock) || fs::exists(lock),
              std::string(c.what) != "no lock file")
        << c.what << ": the reader changed the lock";
  }
}

// A journal with its lock held is a commit under way: a reader waits for it, and a watch begun
// before it sees it.
TEST_F(FolderSnapshotTest, AJournalWithItsLockHeldIsACommitUnderWay) {
  const CommitWatch before(Out());
  EXPECT_FALSE(before.CommitSeen());
  const FolderHandle folder(Out());
  {
    LockFile lock(folder);
    ASSERT_TRUE(lock.TryLock());
    EXPECT_FALSE(before.CommitSeen()) << "a lock held without a journal is a run still writing, not committing";
    WriteJournal();
    EXPECT_TRUE(before.CommitSeen());
    const auto start = Clock::now();
    const CommitWatch waiting(Out(), std::chrono::milliseconds(300));
    EXPECT_GE(Since(start), std::chrono::milliseconds(300)) << "the reader did not wait for the commit under way";
    EXPECT_TRUE(waiting.CommitSeen());
  }
  fs::remove(Out() / kJournalFileName);
  EXPECT_FALSE(before.CommitSeen()) << "the commit ended without changing the 05.CMP";
  Commit(2);
  EXPECT_TRUE(before.CommitSeen()) << "a commit replaced the 05.CMP";
}

// Decodes every entry of `snapshot` and gives the bytes of each, in index order.
std::vector<Bytes> Decoded(const FolderSnapshot& snapshot) {
  struct Sink final : DecodedFileSink {
    Bytes bytes;
    bool failed = false;
    void Chunk(std::span<const std::uint8_t> chunk) override { bytes.insert(bytes.end(), chunk.begin(), chunk.end()); }
    void End(const Error* failure) override { failed = failure != nullptr; }
  };
  std::vector<Sink> sinks(snapshot.index.entries.size());
  std::vector<FileToReadBack> files;
  for (std::size_t i = 0; i < sinks.size(); ++i) {
    const IndexEntry& entry = *snapshot.index.entries[i];
    files.push_back({entry.typeCode, entry.record, snapshot.folder.get(), *RelativePathOf(entry.name), &sinks[i],
                     snapshot.dataFiles[i], snapshot.openFailures[i]});
  }
  ReadBackFiles(files, 2, FastestInflateBackend());
  std::vector<Bytes> bytes;
  for (const Sink& sink : sinks) {
    EXPECT_FALSE(sink.failed);
    bytes.push_back(sink.bytes);
  }
  return bytes;
}

// A commit between the opening of the 05.CMP and that of its data files: the opening is made
// again, and what is read is the new commit's, whatever commits follow while it is decoded.
TEST_F(FolderSnapshotTest, ACommitWhileTheFilesAreOpenedIsSeenAndTheyAreOpenedAgain) {
  int opened = 0;
  const FolderSnapshot snapshot = OpenFolderSnapshot(Out(), [&](const WholeIndex& index, std::size_t i) {
    if (i == 0 && opened++ == 0) Commit(2);  // the 05.CMP is open, its data files not yet
    return RelativePathOf(index.directory[i].name);
  });
  EXPECT_EQ(opened, 2);
  Commit(3);
  EXPECT_EQ(Decoded(snapshot), (std::vector<Bytes>{A(2), B(2)}));
}

// Commits that never pause: the reader says so instead of calling the folder damaged.
TEST_F(FolderSnapshotTest, CommitsThatNeverPauseAreSaidToBeSo) {
  int generation = 1;
  try {
    OpenFolderSnapshot(
        Out(),
        [&](const WholeIndex& index, std::size_t i) {
          if (i == 0) Commit(++generation);
          return RelativePathOf(index.directory[i].name);
        },
        std::chrono::milliseconds(500));
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("the folder kept changing while it was read"), std::string::npos) << e.what();
  }
  EXPECT_GT(generation, 2);
}

}  // namespace
}  // namespace quor
