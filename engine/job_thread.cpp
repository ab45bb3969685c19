// A worker thread object with create-suspended, single start, stop request and waiting.
#include "engine/job_thread.h"

#include <cerrno>
#include <exception>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace quor {

namespace {

// One step below normal priority, for the calling thread only.
void LowerThisThreadPriority() {
#ifdef _WIN32
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_BELOW_NORMAL);
#elif defined(__linux__)
  // On Linux the nice value is per thread when set through the thread's own id.
  const auto tid = static_cast<id_t>(syscall(SYS_gettid));
  errno = 0;
  const int current = getpriority(PRIO_PROCESS, tid);
  if (errno == 0) setpriority(PRIO_PROCESS, tid, current + 1);
#endif
}

}  // namespace

JobThread::~JobThread() {
  // A safety net only: by now the derived part is gone, so derived classes wait first.
  StopAndWait();
}

void JobThread::Start() {
  if (started_) return;
  started_ = true;
  thread_ = std::thread(&JobThread::Run, this);
}

void JobThread::WaitFor() {
  if (thread_.joinable()) thread_.join();
}

void JobThread::Run() {
  LowerThisThreadPriority();
  try {
    Execute();
  } catch (const Error& e) {
    failure_ = JobFailure{e.kind(), e.what()};
  } catch (const std::exception& e) {
    failure_ = JobFailure{ErrorKind::kOther, e.what()};
  }
  finished_.store(true, std::memory_order_release);
}

}  // namespace quor
