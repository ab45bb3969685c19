// The file layer's fault seam.
#include "engine/storage/fault_injection.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "engine/error.h"
#include "engine/text/path_text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace quor {

namespace {

// -1: disarmed. Otherwise the operations left before the armed one.
std::atomic<long> gCountdown{-1};
// Read only while gCountdown is not negative, like gDie and gSticky, so values left from an
// earlier plan do nothing once the seam is disarmed.
std::atomic<int> gArmedOperation{0};  // a FileOperation, or kAnyOperation for a death
std::atomic<bool> gDie{false};
std::atomic<bool> gSticky{false};  // every later operation of the kind fails too (a full disk)
constexpr int kAnyOperation = -1;
std::atomic<int> gWriteDelayMs{0};  // every write waits this long first (a slow disk)

std::atomic<bool> gLogging{false};
std::mutex gLogMutex;
std::vector<LoggedFileOperation> gLog;  // under gLogMutex

std::optional<int> OperationNamed(std::string_view name) {
  if (name == "write") return static_cast<int>(FileOperation::kWrite);
  if (name == "flush") return static_cast<int>(FileOperation::kFlush);
  if (name == "rename") return static_cast<int>(FileOperation::kRename);
  if (name == "remove") return static_cast<int>(FileOperation::kRemove);
  if (name == "die") return kAnyOperation;
  return std::nullopt;
}

// _exit runs no exit handlers and flushes no C streams, so bytes still in an OutputFile's buffer
// are lost. The status is 128 plus signal number 9.
[[noreturn]] void DieNow() {
#ifdef _WIN32
  TerminateProcess(GetCurrentProcess(), 137);
#endif
  _exit(137);  // what a shell reports for kill -9
}

}  // namespace

void CheckFileOperation(FileOperation operation, const std::filesystem::path& path) {
  // Logged before the delay and the fault, so the record also holds an operation that then fails
  // or ends the process.
  if (gLogging.load(std::memory_order_relaxed)) {
    std::lock_guard lock(gLogMutex);
    gLog.push_back({operation, path});
  }
  if (operation == FileOperation::kWrite) {
    if (const int delay = gWriteDelayMs.load(std::memory_order_relaxed)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    }
  }
  if (gCountdown.load(std::memory_order_relaxed) < 0) return;
  const int armed = gArmedOperation.load();
  if (armed != kAnyOperation && armed != static_cast<int>(operation)) return;
  // Only the caller that takes the count from 1 to 0 goes on. With "write:3" three writes find 3,
  // 2 and 1, and the third fails; a fourth finds 0, passes and leaves -1, which is disarmed.
  if (gCountdown.fetch_sub(1) != 1) return;
  if (gSticky.load()) gCountdown.store(1);  // the next one of the kind is due as well
  if (gDie.load()) DieNow();
  throw Error(ErrorKind::kWriteFailed, PathText(path), "input/output error (injected by " + std::string(kFileFaultVariable) + ")");
}

bool ArmFileFault(std::string_view plan) {
  // The delay and the countdown are separate: "slow:MS" leaves an armed fault in place, and only
  // the empty plan resets both.
  if (plan.empty()) {
    gCountdown.store(-1);
    gWriteDelayMs.store(0);
    return true;
  }
  const auto colon = plan.find(':');
  if (colon == std::string_view::npos) return false;
  long n = 0;
  if (plan.substr(0, colon) == "slow") {
    const std::string_view digits = plan.substr(colon + 1);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (ec != std::errc() || end != digits.data() + digits.size() || n < 1 || n > 10000) return false;
    gWriteDelayMs.store(static_cast<int>(n));
    return true;
  }
  const std::optional<int> operation = OperationNamed(plan.substr(0, colon));
  std::string_view digits = plan.substr(colon + 1);
  const bool sticky = digits.ends_with('+');
  if (sticky) digits.remove_suffix(1);
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // Checked before anything is stored, so a rejected plan leaves the earlier one in force.
  // Comparing `end` refuses trailing text such as "3x", and n < 1 refuses zero and negative
  // counts.
  if (!operation || ec != std::errc() || end != digits.data() + digits.size() || n < 1) return false;
  gArmedOperation.store(*operation);
  gDie.store(*operation == kAnyOperation);
  gSticky.store(sticky);
  // Stored last, because a count that is not negative makes CheckFileOperation act on the three
  // values above.
  gCountdown.store(n);
  return true;
}

void StartFileOperationLog() {
  std::lock_guard lock(gLogMutex);
  // An operation that saw gLogging set just before a stop may still append after it; clearing here
  // keeps that entry out of the new record.
  gLog.clear();
  gLogging.store(true);
}

std::vector<LoggedFileOperation> StopFileOperationLog() {
  std::lock_guard lock(gLogMutex);
  gLogging.store(false);
  return std::exchange(gLog, {});
}

}  // namespace quor
