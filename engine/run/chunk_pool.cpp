// The scheduler of the chunk pool.
#include "engine/run/chunk_pool.h"

#include <algorithm>

#include "engine/run/run_settings.h"

#ifndef _WIN32
#include <signal.h>
#endif
#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace quor {

namespace {

// Workers run one step below normal priority so that the window stays responsive.
void LowerThisThreadPriority() {
#ifdef __linux__
  // On Linux the nice value is per thread when set through the thread's own id.
  const auto tid = static_cast<id_t>(syscall(SYS_gettid));
  errno = 0;
  const int current = getpriority(PRIO_PROCESS, tid);
  if (errno == 0) setpriority(PRIO_PROCESS, tid, current + 1);
#endif
}

// Interrupt signals (Ctrl-C, the terminal closing, a kill) are for the thread that drives the
// run, which polls for them between waits; a worker taking one would only delay it.
void LeaveInterruptSignalsToTheDriver() {
#ifndef _WIN32
  sigset_t interrupts;
  sigemptyset(&interrupts);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&interrupts, signal);
  pthread_sigmask(SIG_BLOCK, &interrupts, nullptr);
#endif
}

}  // namespace

ChunkPool::ChunkPool(std::function<std::unique_ptr<ChunkWorker>()> makeWorker, int workerCount)
    : makeWorker_(std::move(makeWorker)) {
  SetWorkerCount(workerCount);
}

ChunkPool::~ChunkPool() {
  RequestStop();
  Join();
}

void ChunkPool::Start(std::function<void()> onFinished) {
  std::lock_guard lock(mutex_);
  onFinished_ = std::move(onFinished);
  SpawnWorkersUpTo(workerLimit_);
}

void ChunkPool::SetWorkerCount(int workerCount) {
  std::lock_guard lock(mutex_);
  workerLimit_ = std::clamp(workerCount, 1, kMaxWorkerCount);
  if (!workers_.empty()) SpawnWorkersUpTo(workerLimit_);
  changed_.notify_all();
}

void ChunkPool::SpawnWorkersUpTo(int count) {
  while (static_cast<int>(workers_.size()) < count && !finished_) {
    const int index = static_cast<int>(workers_.size());
    ++workersInLoop_;
    workers_.emplace_back(&ChunkPool::WorkerLoop, this, index);
  }
}

void ChunkPool::WorkerLoop(int workerIndex) {
  LowerThisThreadPriority();
  LeaveInterruptSignalsToTheDriver();
  const std::unique_ptr<ChunkWorker> worker = makeWorker_();
  std::unique_lock lock(mutex_);
  for (;;) {
    // A worker above the current limit waits; so does everyone while enough tasks are under
    // way for the pipeline's writers to catch up.
    changed_.wait(lock, [&] {
      return stop_ || allTaken_ ||
             (workerIndex < workerLimit_ && tasksInFlight_ < kTasksInFlightPerWorker * workerLimit_);
    });
    if (stop_ || allTaken_) break;
    if (!worker->TakeNext()) {
      allTaken_ = true;
      break;
    }
    ++tasksInFlight_;
    lock.unlock();
    worker->Run();
    lock.lock();
    --tasksInFlight_;
    changed_.notify_all();
  }
  // The last worker out, once every task has been taken and done, ends the pool.
  if (--workersInLoop_ == 0) {
    finished_ = true;
    changed_.notify_all();
    ended_.notify_all();
    std::function<void()> onFinished = std::move(onFinished_);
    lock.unlock();
    if (onFinished) onFinished();
    return;
  }
  changed_.notify_all();  // wakes the others so that they see the end too
}

bool ChunkPool::started() const {
  std::lock_guard lock(mutex_);
  return !workers_.empty();
}

bool ChunkPool::finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

bool ChunkPool::WaitUntilFinished(std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return ended_.wait_for(lock, timeout, [&] { return finished_; });
}

void ChunkPool::RequestStop() {
  std::lock_guard lock(mutex_);
  stop_ = true;
  changed_.notify_all();
}

void ChunkPool::Join() {
  for (std::thread& worker : workers_) {
    if (worker.joinable()) worker.join();
  }
}

}  // namespace quor
