// The output folder's lock.
#include "engine/storage/folder_lock.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <random>
#include <string_view>
#include <thread>

#include "engine/error.h"
#include "engine/storage/file_io.h"
#include "engine/storage/folder_commit.h"
#include "engine/storage/temporary_names.h"
#include "engine/text/path_text.h"

namespace quor {

namespace fs = std::filesystem;

namespace {

std::string MakeToken() {
  std::random_device random;
  const std::uint64_t value = (std::uint64_t{random()} << 32) ^ random() ^
                              CurrentProcessId() ^
                              static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string token;
  for (int shift = 60; shift >= 0; shift -= 4) token += kDigits[(value >> shift) & 0xF];
  return token.substr(token.size() - kTokenLength);
}

// How a command that only tidies up names itself in the lock file.
constexpr std::string_view kTidyingUp = "tidying up: ";

// In UTC, so that runs on hosts in other time zones that share a folder read one clock, and
// through the re-entrant calls, since several threads of one process may take locks at once.
std::string OwnerText() {
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &now);
#else
  gmtime_r(&now, &utc);
#endif
  char when[64] = {};
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return "process " + std::to_string(CurrentProcessId()) + " on " + HostName() + ", started " + when;
}

// Removes every file left under a run's temporary name in `folder` (a run writes nowhere else
// before its commit). Only called while holding the lock, when no other run can be writing.
int RemoveTemporaryFiles(const FolderHandle& folder) {
  int removed = 0;
  for (const std::string& name : folder.FileNames()) {
    if (!IsTemporaryName(name) || folder.KindOf(PathFromText(name)) != FileKind::kFile) continue;
    folder.Remove(PathFromText(name));
    ++removed;
  }
  return removed;
}

bool HoldsTemporaryFiles(const FolderHandle& folder) {
  const std::vector<std::string> names = folder.FileNames();
  return std::any_of(names.begin(), names.end(), [](const std::string& name) { return IsTemporaryName(name); });
}

}  // namespace

FolderLock::FolderLock(std::unique_ptr<FolderHandle> folder, std::unique_ptr<LockFile> file, std::string token)
    : folder_(std::move(folder)), file_(std::move(file)), token_(std::move(token)) {}

std::unique_ptr<FolderLock> FolderLock::Acquire(const fs::path& path, std::chrono::milliseconds patience) {
  return Take(path, patience, false);
}

std::unique_ptr<FolderLock> FolderLock::TryAcquire(const fs::path& folder) {
  try {
    return Take(folder, std::chrono::milliseconds(0), true);
  } catch (const Error& e) {
    if (e.kind() == ErrorKind::kFolderBusy) return nullptr;
    throw;
  }
}

std::unique_ptr<FolderLock> FolderLock::Take(const fs::path& path, std::chrono::milliseconds patience,
                                             bool tidyingUp) {
  auto folder = std::make_unique<FolderHandle>(path);
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    auto file = std::make_unique<LockFile>(*folder);
    if (!file->TryLock()) {
      const std::string owner = file->ReadText();
      // A command tidying up holds the lock for a moment; so does an owner that has not yet
      // written its name. A run holds it to its end: no use waiting for that.
      const bool forAMoment = owner.empty() || owner.starts_with(kTidyingUp);
      if (forAMoment && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        continue;
      }
      throw Error(ErrorKind::kFolderBusy, PathText(path),
                  "another run is writing into this folder (" + (owner.empty() ? "owner unknown" : owner) +
                      "); try again when it has ended");
    }
    if (!file->StillAtItsPath()) continue;
    try {
      file->ReplaceText((tidyingUp ? std::string(kTidyingUp) : std::string()) + OwnerText() + "\n");
    } catch (const Error&) {
      // A full disk, say: the file made for nothing must not stay in the user's folder.
      file->RemoveAndClose();
      throw;
    }
    std::unique_ptr<FolderLock> lock(new FolderLock(std::move(folder), std::move(file), MakeToken()));
    lock->CleanUpAfterEarlierRuns();
    return lock;
  }
}

void FolderLock::CleanUpAfterEarlierRuns() {
  // Whatever fails here is thrown (and the lock released): a run must not start on a folder
  // in an unknown state.
  if (auto repair = RecoverInterruptedCommit(*folder_)) repairs_.push_back(*repair);
  // Files under a run's temporary names, with the lock held, are of a run that died or could
  // not tidy up after itself.
  if (const int removed = RemoveTemporaryFiles(*folder_)) {
    repairs_.push_back({FolderRepairKind::kUnfinishedFilesRemoved, {}, removed, {}});
  }
}

FolderLock::~FolderLock() { file_->RemoveAndClose(); }

std::vector<FolderRepair> RecoverFolderIfIdle(const fs::path& path) {
  std::optional<FolderHandle> opened;
  try {
    opened.emplace(path);
  } catch (const Error&) {
    // A folder that cannot be opened shows no sign of a run, and there is nothing to tidy that
    // could be reached: the reading that follows says why it cannot be read.
    return {};
  }
  try {
    const FolderHandle& folder = *opened;
    if (folder.KindOf(kLockFileName) == FileKind::kMissing && folder.KindOf(kJournalFileName) == FileKind::kMissing &&
        !HoldsTemporaryFiles(folder)) {
      return {};
    }
    const std::unique_ptr<FolderLock> lock = FolderLock::TryAcquire(path);
    return lock ? lock->repairs() : std::vector<FolderRepair>{};
  } catch (const Error& e) {
    return {{FolderRepairKind::kRepairFailed, {}, 0, e.what()}};
  }
}

}  // namespace quor
