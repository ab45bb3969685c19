// A worker thread object: created suspended, started at most once, asked to stop through a
// flag that its body polls, and waited for. The body runs one step below normal priority so
// that the window stays responsive while many jobs compress.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "engine/error.h"

namespace quor {

// The error that ended a thread's body, kept for whoever owns the thread.
struct JobFailure {
  ErrorKind kind;
  std::string message;  // "FILE: reason"
};

class JobThread {
 public:
  JobThread() = default;
  JobThread(const JobThread&) = delete;
  JobThread& operator=(const JobThread&) = delete;

  // Derived classes must call StopAndWait() in their own destructor, before their fields go:
  // the body may still be using them. A thread never started is released without running.
  virtual ~JobThread();

  // Starts the body on a new thread. Main thread only; a second call does nothing.
  void Start();
  // Whether Start has been called. Main thread only.
  bool Started() const { return started_; }

  // Asks the body to stop; it looks at the request between steps of its work.
  void RequestStop() { stopRequested_.store(true, std::memory_order_relaxed); }
  // Waits until the body has ended. Does nothing for a thread never started or already joined.
  void WaitFor();
  void StopAndWait() {
    RequestStop();
    WaitFor();
  }

  // Whether the body has ended (normally, after a stop, or by an error). Any thread.
  bool Finished() const { return finished_.load(std::memory_order_acquire); }

  // What ended the body, if it ended by an error. Read after WaitFor.
  const std::optional<JobFailure>& Failure() const { return failure_; }

 protected:
  // The thread's work. Exceptions that leave it are kept in Failure(), never lost.
  virtual void Execute() = 0;
  bool StopRequested() const { return stopRequested_.load(std::memory_order_relaxed); }

 private:
  void Run();

  std::thread thread_;
  bool started_ = false;                    // written and read by the main thread only
  std::atomic<bool> stopRequested_{false};  // written by the main thread, polled by the body
  std::optional<JobFailure> failure_;       // written by the body; read after WaitFor or Finished()
  std::atomic<bool> finished_{false};       // set by the body as its last step; read by anyone
};

}  // namespace quor
