// Starting a program for the command-line tests, without a shell, on each system.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quor::test {

// Where a started program reads and writes, besides its arguments.
struct ProcessSetup {
  std::string environment;              // a NAME=VALUE assignment added to this process's, when given
  std::filesystem::path workingFolder;  // the current folder, when given
  std::filesystem::path input;          // stdin, stdout and stderr, when given
  std::filesystem::path output;
  std::filesystem::path error;
};

// A program started and not yet waited for; the destructor waits for it.
class ChildProcess {
 public:
  ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
               const ProcessSetup& setup = {});
  ~ChildProcess();
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ChildProcess& operator=(ChildProcess&&) = delete;

  // The system's process id, as the program sees its own.
  long id() const { return id_; }
  // Ends it at once, as the system kills a process (SIGKILL, TerminateProcess).
  void Kill();
  // Waits for it to end; gives its exit status, or 128 + the signal that ended it.
  int Wait();
  // Once waited for: the signal that ended it, or 0 when it exited (always 0 on Windows, which
  // has no such death), telling a death by SIGINT from an exit with status 130.
  int endingSignal() const { return signal_; }

 private:
  long id_ = -1;
  void* handle_ = nullptr;  // Windows: the process handle
  int status_ = -1;         // once waited for
  int signal_ = 0;          // once waited for
};

// Runs `program` with `args` and waits for it; gives as ChildProcess::Wait.
int RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args, const ProcessSetup& setup);

}  // namespace quor::test
