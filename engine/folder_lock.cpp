// The output folder's lock.
#include "engine/folder_lock.h"

#include <chrono>
#include <random>
#include <system_error>

#include "engine/error.h"
#include "engine/file_io.h"
#include "engine/folder_commit.h"
#include "engine/lock_file.h"
#include "engine/path_text.h"
#include "engine/temporary_names.h"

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
  // Sixteen digits are made, highest first, and the first four are then dropped. The low 48 bits
  // remain, where the process id and the clock are mixed in too.
  for (int shift = 60; shift >= 0; shift -= 4) token += kDigits[(value >> shift) & 0xF];
  return token.substr(4);  // 12 hex digits are plenty for runs that overlap in one folder
}

std::string OwnerText() {
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  char when[64] = {};
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
  return "process " + std::to_string(CurrentProcessId()) + " on " + HostName() + ", started " + when;
}

// Removes every file left under a temporary name below `folder`. Only called while holding the
// lock, when no other run can be writing there.
int RemoveTemporaryFiles(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = PathText(it->path().filename());
    // A name that is nothing but the suffix is left alone, and so is a folder whose name ends with
    // it.
    if (name.size() > std::string(kTemporarySuffix).size() && name.ends_with(kTemporarySuffix) &&
        it->is_regular_file(ec)) {
      RemovePath(it->path());
      ++removed;
    }
  }
  return removed;
}

}  // namespace

FolderLock::FolderLock(fs::path folder, std::unique_ptr<LockFile> file, std::string token)
    : folder_(std::move(folder)), file_(std::move(file)), token_(std::move(token)) {}

std::unique_ptr<FolderLock> FolderLock::Acquire(const fs::path& folder) {
  const fs::path path = folder / kLockFileName;
  for (;;) {
    auto file = std::make_unique<LockFile>(path);
    if (!file->TryLock()) {
      std::string owner = file->ReadText();
      if (owner.empty()) owner = "owner unknown";
      throw Error(ErrorKind::kOther, PathText(folder),
                  "another run is writing into this folder (" + owner + "); try again when it has ended");
    }
    // The previous owner may remove the lock file between our opening it and locking it. The lock
    // would then be on a file that is no longer at the path, and another run could lock a new one
    // there, so start again.
    if (!file->StillAtItsPath()) continue;
    // Must be read before ReplaceText overwrites it. A normal release removes the lock file, so
    // text found here was left by a run that ended without one.
    const bool ownerLeftTheLock = !file->ReadText().empty();
    file->ReplaceText(OwnerText() + "\n");
    std::unique_ptr<FolderLock> lock(new FolderLock(folder, std::move(file), MakeToken()));
    lock->CleanUpAfterDeadOwner(ownerLeftTheLock);
    return lock;
  }
}

std::unique_ptr<FolderLock> FolderLock::TryAcquire(const fs::path& folder) {
  try {
    return Acquire(folder);
  } catch (const Error& e) {
    if (e.kind() == ErrorKind::kOther) return nullptr;
    throw;
  }
}

void FolderLock::CleanUpAfterDeadOwner(bool ownerLeftTheLock) {
  // Whatever fails here is thrown (and the lock released): a run must not start on a folder
  // in an unknown state.
  if (auto note = RecoverInterruptedCommit(folder_)) notes_.push_back(*note);
  // Must come after the recovery, which reads the temporary names as evidence: a journal in the
  // commit state whose new index has no temporary file counts as finished. Removing those files
  // first would make a half-done commit look complete, and its set-aside old files would be
  // deleted.
  if (ownerLeftTheLock) {
    if (const int removed = RemoveTemporaryFiles(folder_)) {
      notes_.push_back("removed " + std::to_string(removed) + " unfinished file(s) of a run that was interrupted");
    }
  }
}

FolderLock::~FolderLock() { file_->RemoveAndClose(); }

std::vector<std::string> RecoverFolderIfIdle(const fs::path& folder) {
  std::error_code ec;
  // With neither file present there is nothing to recover, and leaving early avoids taking the
  // lock at all.
  if (!fs::exists(folder / kLockFileName, ec) && !fs::exists(folder / kJournalFileName, ec)) return {};
  try {
    const std::unique_ptr<FolderLock> lock = FolderLock::TryAcquire(folder);
    // The notes are copied into the result before the lock goes out of scope and is released.
    return lock ? lock->notes() : std::vector<std::string>{};
  } catch (const Error& e) {
    return {std::string("could not tidy up after an interrupted run: ") + e.what()};
  }
}

}  // namespace quor
