// Starting a program on POSIX systems: posix_spawn, waitpid.
#include "tests/cli/test_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>

// Starts a program with posix_spawn and collects its end with waitpid. The constructor builds the
// argument and environment arrays, redirects the streams and keeps the process id. Wait reaps the
// process and stores the result in status_, where a negative value means not yet waited for; the
// destructor relies on that to wait when nobody has.
extern char** environ;

namespace quor::test {

ChildProcess::ChildProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                           const ProcessSetup& setup) {
  std::vector<std::string> words = {program.string()};
  words.insert(words.end(), args.begin(), args.end());
  // The pointers are taken only once words is full, since growing it could move the strings they
  // point into.
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  if (!setup.environment.empty()) environment.push_back(setup.environment);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // File actions run in the child in the order added, so relative stream paths resolve against the
  // new working folder.
  if (!setup.workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, setup.workingFolder.c_str());
  if (!setup.input.empty()) posix_spawn_file_actions_addopen(&actions, 0, setup.input.c_str(), O_RDONLY, 0);
  if (!setup.output.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, setup.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  if (!setup.error.empty()) {
    posix_spawn_file_actions_addopen(&actions, 2, setup.error.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  pid_t pid = 0;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed) throw std::runtime_error("cannot start " + program.string());
  id_ = pid;
}

ChildProcess::~ChildProcess() {
  if (id_ >= 0 && status_ < 0) Wait();
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : id_(other.id_), handle_(other.handle_), status_(other.status_), signal_(other.signal_) {
  // The moved-from object's destructor then skips Wait, leaving the process to its new owner.
  other.id_ = -1;
}

void ChildProcess::Kill() { kill(static_cast<pid_t>(id_), SIGKILL); }

int ChildProcess::Wait() {
  // A process can be reaped only once, so later calls answer from the stored status.
  if (status_ >= 0) return status_;
  int raw = 0;
  waitpid(static_cast<pid_t>(id_), &raw, 0);
  signal_ = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
  // A child ended by SIGKILL, signal 9, gives 137.
  status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return status_;
}

int RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args, const ProcessSetup& setup) {
  return ChildProcess(program, args, setup).Wait();
}

}  // namespace quor::test
