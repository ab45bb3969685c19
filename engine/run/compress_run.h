// A run: every new file of a plan compressed into its data file, and 05.CMP written from the
// results in list order. Both front ends drive this one class.
//
// How the chunks flow:
//   A pool of workers (chunk_pool.h) takes chunk tasks in list order: chunk 0, 1, ... of the
//   first new file, then of the next. A worker reads its chunk from the source, encodes it with its own
//   encoder state, and hands it to the entry's writer. Chunks finish out of order; the writer
//   puts them into the data file in order, and whichever worker brings the chunk the file is
//   waiting for writes it and the waiting ones behind it. The worker that writes a file's last
//   chunk finishes the file (its header record, or the plain copy). Only a few chunks per
//   worker are under way at once, so memory stays bounded whatever the sizes of the files,
//   and a file is open only while its chunks are under way. The output does not depend on the
//   number of workers or on the order in which chunks finish.
//
// A run loses nothing: it holds the output folder's lock from its start to its end, writes
// every file under a temporary name of its own, and only Commit puts them in place (see
// folder_commit.h). A run that is cancelled, fails or is destroyed leaves the folder as it was.
//
// Threads: the owner (the window's main thread, the command line's main thread) calls every
// member function; the workers run inside. Snapshot, SetWorkerCount and RequestStop never wait
// for a worker.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/run/chunk_pool.h"
#include "engine/run/run_plan.h"
#include "engine/run/run_settings.h"
#include "engine/storage/folder_repair.h"

namespace quor {

class FolderLock;
struct EntryRun;
struct ChunkTask;

enum class EntryState {
  kCarriedOver,  // nothing to compress
  kWaiting,      // no chunk taken yet
  kRunning,
  kDone,
  kFailed,
};

// One entry as a snapshot sees it.
struct EntryProgress {
  std::int32_t chunksDone = 0;
  std::int32_t chunkCount = 0;  // 0 for a carried-over entry
  EntryState state = EntryState::kWaiting;
  std::string failure;  // "FILE: reason" when failed
};

struct RunSnapshot {
  std::vector<EntryProgress> entries;  // in plan order
  std::int64_t chunksDone = 0;
  std::int64_t totalChunks = 0;
  bool finished = false;  // every worker has stopped: all entries done or failed, or a stop
  int failures = 0;
  int workersEncoding = 0;  // workers reading or encoding a chunk at this moment
};

// An entry after a finished run, in plan order.
struct EntryResult {
  std::string entryName;
  std::uint16_t typeCode = 0;  // for a new file: 0 when it was stored whole
  std::filesystem::path sourcePath;  // empty when carried over
  std::filesystem::path dataPath;    // where the data file lies once committed
  // A carried-over entry's as its record and its data file in the folder say, once committed.
  std::uint64_t sourceLength = 0;
  std::uint64_t dataLength = 0;
  std::int32_t chunkCount = 0;
  // Stored whole because a stored chunk would read back as a compressed one (Type 2.X).
  bool storedForAStoredChunk = false;
};

class CompressRun {
 public:
  // Creates the output folder if needed, takes its lock (see FolderLock: throws when another
  // run holds it), checks that a 05.CMP the run extends is still the one its plan was made
  // from, measures every source and refines the Type 2.X code by its extension.
  // Throws quor::Error at the first entry that cannot be run, after undoing what was created.
  CompressRun(RunPlan plan, const CompressSettings& settings, int workerCount);
  // A run neither committed nor cancelled is cancelled.
  ~CompressRun();
  CompressRun(const CompressRun&) = delete;
  CompressRun& operator=(const CompressRun&) = delete;

  // Starts the workers. `onFinished`, when given, is called once, on a worker thread, when the
  // run has finished (Snapshot().finished); it must not call back into the run.
  void Start(std::function<void()> onFinished = {});

  // How many workers compress at once from now on, 1 to kMaxWorkerCount.
  void SetWorkerCount(int workerCount);

  RunSnapshot Snapshot() const;

  // Waits until the run has finished or `timeout` has passed; gives whether it has finished.
  bool WaitUntilFinished(std::chrono::milliseconds timeout) const;

  // Asks every worker to stop after the chunk it is encoding; does not wait.
  void RequestStop();

  // After a run that finished with no failure, and was not asked to stop: puts the data files
  // and the new 05.CMP in place. Throws quor::Error; the folder is then as it was before the run.
  void Commit();

  // Stops the workers (each within one chunk's work), and removes every file and folder the
  // run created. The folder is then as it was before the run.
  void Cancel();

  // Notes from taking the folder's lock (an interrupted commit of an earlier run finished or
  // undone), for the front end to show.
  const std::vector<FolderRepair>& folderRepairs() const;

  // After Commit: every entry in plan order.
  std::vector<EntryResult> Results() const;

  std::filesystem::path IndexPath() const;

 private:
  class Worker;  // a pool worker: its encoder state and the chunk it has taken

  // Under the pool's lock: the next chunk to take, opening entries as it reaches them. Gives
  // false when every chunk has been taken.
  bool TakeNextChunk(EntryRun*& entry, std::int32_t& chunkIndex);
  void OpenEntry(EntryRun& entry);
  void CompressChunk(ChunkTask& task, class ChunkEncoder& encoder);
  // Hands a compressed chunk to its entry's writer; `spent` receives the tasks done with.
  void Deliver(std::unique_ptr<ChunkTask> task, std::vector<std::unique_ptr<ChunkTask>>& spent);
  void FinishEntry(EntryRun& entry);
  void FailEntry(EntryRun& entry, const std::string& message);
  bool stopRequested() const;
  void RemoveWhatTheRunCreated();
  // Throws quor::Error (kIndexChanged) when the run extends a 05.CMP that is no longer the one
  // its plan was made from.
  void CheckExtendedIndexUnchanged() const;

  RunPlan plan_;
  CompressSettings settings_;
  std::unique_ptr<FolderLock> lock_;
  std::vector<std::unique_ptr<EntryRun>> entries_;  // one per plan entry
  std::vector<std::filesystem::path> createdFolders_;  // folders that did not exist before the run
  std::int64_t totalChunks_ = 0;
  bool settled_ = false;  // committed or cancelled; owner's thread only

  // The taker's place in the list, under the pool's lock.
  std::size_t nextEntry_ = 0;
  std::int32_t nextChunk_ = 0;
  SpareTasks<ChunkTask> spareTasks_;  // written, with their buffers for the next chunks
  std::unique_ptr<ChunkPool> pool_;  // last, so that its workers end before the rest goes
  std::atomic<int> workersEncoding_{0};  // counted by the workers, read by snapshots
};

}  // namespace quor
