// The worker pool of the chunk pipelines: compressing a run (compress_run.h) and reading data
// files back (read_back.h).
//
// Workers take tasks from one queue, in the queue's order, each with coder state of its own;
// what a task makes is handed on by the pipeline, in order, through its own writers. Only a
// few tasks per worker are under way at once, so memory stays bounded whatever the sizes of
// the files. Workers run one step below normal priority, so that a busy machine slows the
// work, never the window's answers.
//
// Threads: the owner calls every member function; Snapshot-like reads (finished, stop) and
// SetWorkerCount never wait for a worker.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace quor {

// One worker's side of a pipeline: made on the worker's own thread, it holds that worker's
// coder state and the task it has taken.
class ChunkWorker {
 public:
  virtual ~ChunkWorker() = default;
  // Under the pool's lock, so one worker at a time and in the queue's order: takes the next
  // task. Gives false when every task has been taken. Must not throw.
  virtual bool TakeNext() = 0;
  // Without the pool's lock: does the task just taken and hands on what it made. Must not throw.
  virtual void Run() = 0;
};

// A pipeline's tasks done with, kept with their buffers for the tasks to come. Any thread.
template <typename Task>
class SpareTasks {
 public:
  std::unique_ptr<Task> Take() {
    std::lock_guard lock(mutex_);
    if (tasks_.empty()) return std::make_unique<Task>();
    std::unique_ptr<Task> task = std::move(tasks_.back());
    tasks_.pop_back();
    return task;
  }

  void Give(std::vector<std::unique_ptr<Task>>& spent) {
    std::lock_guard lock(mutex_);
    for (auto& task : spent) tasks_.push_back(std::move(task));
    spent.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<Task>> tasks_;
};

class ChunkPool {
 public:
  // Chunks under way per worker: enough that a worker seldom waits for a slow neighbour's chunk
  // to be handed on, few enough that memory stays at a few hundred KB per worker.
  static constexpr int kTasksInFlightPerWorker = 3;

  // `makeWorker` is called on each worker's thread as it starts.
  ChunkPool(std::function<std::unique_ptr<ChunkWorker>()> makeWorker, int workerCount);
  // Stops the workers and waits for them.
  ~ChunkPool();
  ChunkPool(const ChunkPool&) = delete;
  ChunkPool& operator=(const ChunkPool&) = delete;

  // Starts the workers. `onFinished`, when given, is called once, on a worker thread, when the
  // pool has finished; it must not call back into the pool.
  void Start(std::function<void()> onFinished = {});

  // How many workers take tasks from now on, 1 to kMaxWorkerCount.
  void SetWorkerCount(int workerCount);

  bool started() const;
  // Every worker has left: every task taken and done, or a stop.
  bool finished() const;
  // Waits until the pool has finished or `timeout` has passed; gives whether it has finished.
  bool WaitUntilFinished(std::chrono::milliseconds timeout) const;

  // Asks every worker to stop after its task; does not wait.
  void RequestStop();
  // Set by RequestStop; read by the pipeline's workers between and inside their tasks.
  const std::atomic<bool>& stopRequested() const { return stop_; }

  // Waits for every worker's thread to end; after a stop, within one task's work.
  void Join();

 private:
  void WorkerLoop(int workerIndex);
  void SpawnWorkersUpTo(int count);  // under mutex_

  std::function<std::unique_ptr<ChunkWorker>()> makeWorker_;

  // Under mutex_.
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;  // for workers: a task was done, a limit changed, a stop, the end
  // For those waiting for the end only: told nothing else, so that a thread polling for the end
  // is not woken for every chunk.
  mutable std::condition_variable ended_;
  std::vector<std::thread> workers_;
  int workerLimit_ = 1;
  int workersInLoop_ = 0;
  int tasksInFlight_ = 0;
  bool allTaken_ = false;
  bool finished_ = false;
  std::function<void()> onFinished_;
  std::atomic<bool> stop_{false};  // written by the owner, read by workers
};

}  // namespace quor
