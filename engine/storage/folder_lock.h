// One run at a time per output folder. A run holds the lock file ".quor-lock" in the folder,
// locked by the system so that the lock ends with the process however it ends; the file names
// the owner for the message a second run gives. A lock left by a process that died is taken
// over: an interrupted commit is finished or undone first, and the files that runs left under
// their temporary names (a run that died, or one that could not remove them) are removed.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/folder_handle.h"
#include "engine/storage/folder_repair.h"
#include "engine/storage/lock_file.h"

namespace quor {

class FolderLock {
 public:
  // Takes the lock of `folder`, which must exist. Throws quor::Error (kFolderBusy) naming the folder and
  // the owner when another live process holds it.
  // A command that reads the folder may hold the lock for a moment while it tidies up after a
  // run that died: such a holder is waited for up to `patience`; a run holding it is not.
  static std::unique_ptr<FolderLock> Acquire(const std::filesystem::path& folder,
                                             std::chrono::milliseconds patience = std::chrono::milliseconds(500));
  // As Acquire, but gives nullptr at once instead of throwing when another process holds the lock.
  static std::unique_ptr<FolderLock> TryAcquire(const std::filesystem::path& folder);

  // Removes the lock file and releases the lock.
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // The locked folder, through which the run reaches every file in it.
  const FolderHandle& folder() const { return *folder_; }
  // Unique to this run: part of the names of every file it writes before its commit.
  const std::string& token() const { return token_; }
  // What was done to the folder on taking the lock (an interrupted commit finished or undone,
  // files of a dead run removed), for the front end to show.
  const std::vector<FolderRepair>& repairs() const { return repairs_; }

 private:
  FolderLock(std::unique_ptr<FolderHandle> folder, std::unique_ptr<LockFile> file, std::string token);
  static std::unique_ptr<FolderLock> Take(const std::filesystem::path& folder, std::chrono::milliseconds patience,
                                          bool tidyingUp);
  void CleanUpAfterEarlierRuns();

  std::unique_ptr<FolderHandle> folder_;
  std::unique_ptr<LockFile> file_;
  std::string token_;
  std::vector<FolderRepair> repairs_;
};

// For the commands that only read a folder: when a process died in it while holding its lock,
// takes the lock for a moment so that an interrupted commit is finished or undone and the
// dead run's files are removed. Gives what was done. Does nothing to a folder
// that shows no sign of a run (no lock file, journal or file under a run's temporary name), or while a live run holds it; a folder that cannot be written
// (a disc, say) is left as it is.
std::vector<FolderRepair> RecoverFolderIfIdle(const std::filesystem::path& folder);

}  // namespace quor
