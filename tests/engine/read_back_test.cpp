// Reading data files back on several workers: chunks reach a sink in order, and a slow sink
// holds the workers back instead of having a whole file decoded into memory.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/codecs/inflate_backend.h"
#include "engine/error.h"
#include "engine/format/cmp_format.h"
#include "engine/index/index_file.h"
#include "engine/run/read_back.h"
#include "engine/storage/folder_handle.h"
#include "tests/support/run_support.h"
#include "tests/support/test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Collects a file's bytes; the first chunk can be held until the test lets it go.
class CollectingSink final : public DecodedFileSink {
 public:
  explicit CollectingSink(bool holdFirstChunk = false) : holding_(holdFirstChunk) {}

  void Begin() override { begun = true; }
  void Chunk(std::span<const std::uint8_t> chunk) override {
    std::unique_lock lock(mutex_);
    holdingChanged_.wait(lock, [this] { return !holding_; });
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  }
  void End(const Error* failure) override {
    failed = failure != nullptr;
    ended = true;
  }

  void LetGo() {
    std::lock_guard lock(mutex_);
    holding_ = false;
    holdingChanged_.notify_all();
  }

  std::atomic<bool> begun{false};
  std::atomic<bool> ended{false};
  std::atomic<bool> failed{false};
  Bytes bytes;

 private:
  std::mutex mutex_;
  std::condition_variable holdingChanged_;
  bool holding_;
};

TEST(ReadBack, ASlowSinkHoldsTheWorkersBackAndGetsEveryChunkInOrder) {
  const test::TempDir dir;
  const Bytes first = test::RoadRecords(64 * kChunkSize, 1);
  const Bytes second = test::Text(2 * kChunkSize, 2);
  test::WriteFile(dir / "in/first.dat", first);
  test::WriteFile(dir / "in/second.dat", second);
  test::RunAndCommit({dir / "out", {PlannedEntry::NewFile("FIRST.DAT", dir / "in/first.dat"),
                                    PlannedEntry::NewFile("SECOND.DAT", dir / "in/second.dat")}},
                     test::SettingsFor(kType2));

  const FolderHandle folder(dir / "out");
  IndexReader reader(folder);
  const WholeIndex index = reader.ReadWhole();
  ASSERT_EQ(index.entries.size(), 2u);
  for (const int workers : {2, 7}) {
    SCOPED_TRACE(workers);
    CollectingSink slow(/*holdFirstChunk=*/true);
    CollectingSink next;
    const std::vector<FileToReadBack> files = {
        {index.entries[0]->typeCode, index.entries[0]->record, &folder, "FIRST.DAT", &slow, nullptr, std::nullopt},
        {index.entries[1]->typeCode, index.entries[1]->record, &folder, "SECOND.DAT", &next, nullptr, std::nullopt}};
    std::thread reading([&] { ReadBackFiles(files, workers, FastestInflateBackend()); });
    // While the first file's first chunk is held, the other workers decode a few chunks ahead
    // and then wait: they never get through the first file's 64 chunks to the second file.
    // Unbounded, they reach it within milliseconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (!next.begun && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(next.begun) << "the workers decoded the whole first file while its sink was held";
    slow.LetGo();
    reading.join();
    EXPECT_TRUE(slow.ended && !slow.failed);
    EXPECT_TRUE(next.ended && !next.failed);
    EXPECT_TRUE(slow.bytes == first);
    EXPECT_TRUE(next.bytes == second);
  }
}

// A sink that takes one chunk at a time when the test lets it, and counts what it took.
class SteppedSink final : public DecodedFileSink {
 public:
  void Chunk(std::span<const std::uint8_t>) override {
    std::unique_lock lock(mutex_);
    ++waiting_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return allowed_ > taken_; });
    --waiting_;
    ++taken_;
  }
  void End(const Error*) override {}

  // Lets the next chunk through, once it has come.
  void Step() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_ > 0; });
    ++allowed_;
    changed_.notify_all();
  }
  void LetAllGo() {
    std::lock_guard lock(mutex_);
    allowed_ = 1 << 30;
    changed_.notify_all();
  }
  int taken() {
    std::lock_guard lock(mutex_);
    return taken_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int waiting_ = 0;
  int allowed_ = 0;
  int taken_ = 0;
};

// Behind a slow sink the other workers keep decoding ahead as the sink takes chunks: each chunk
// handed on wakes the workers that waited for room. Were they left waiting, one worker would
// decode alone, a chunk at a time, and the next file would be reached only with the last chunk.
TEST(ReadBack, WorkersKeepDecodingAheadOfASlowSink) {
  const test::TempDir dir;
  test::WriteFile(dir / "in/first.dat", test::RoadRecords(64 * kChunkSize, 1));
  test::WriteFile(dir / "in/second.dat", test::Text(kChunkSize, 2));
  test::RunAndCommit({dir / "out", {PlannedEntry::NewFile("FIRST.DAT", dir / "in/first.dat"),
                                    PlannedEntry::NewFile("SECOND.DAT", dir / "in/second.dat")}},
                     test::SettingsFor(kType2));
  const FolderHandle folder(dir / "out");
  IndexReader reader(folder);
  const WholeIndex index = reader.ReadWhole();
  ASSERT_EQ(index.entries.size(), 2u);
  SteppedSink slow;
  CollectingSink next;
  const std::vector<FileToReadBack> files = {
      {index.entries[0]->typeCode, index.entries[0]->record, &folder, "FIRST.DAT", &slow, nullptr, std::nullopt},
      {index.entries[1]->typeCode, index.entries[1]->record, &folder, "SECOND.DAT", &next, nullptr, std::nullopt}};
  std::thread reading([&] { ReadBackFiles(files, 4, FastestInflateBackend()); });
  // Chunks let through one by one, with time for the workers to decode ahead after each.
  while (!next.begun && slow.taken() < 64) {
    slow.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const int takenWhenTheNextFileBegan = slow.taken();
  slow.LetAllGo();
  reading.join();
  // Four workers hold up to sixteen chunks ahead: the next file begins well before the end.
  EXPECT_LT(takenWhenTheNextFileBegan, 56) << "the workers stopped decoding ahead of the slow sink";
}

}  // namespace
}  // namespace quor
