// The commit of a run: its new files replace the old ones as one step, like a database's.
//
// Before the commit every new file (the data files and the new 05.CMP) lies in the output
// folder under a temporary name of the run. The commit then
//   1. flushes them to disk;
//   2. writes the journal ".quor-journal": the run's token, every move and the folders the
//      commit will make, flushed;
//   3. makes the entry folders that are missing; sets aside each file that a new one replaces
//      (renamed, not deleted) and moves the new one into place, the data files first;
//      flushes the folders;
//   4. moves the new 05.CMP into place: this rename decides the commit;
//   5. removes the set-aside files and the journal.
// A failure in steps 1 to 4 puts everything back as it was. A process that dies anywhere
// leaves the journal, and the next run or command in the folder finishes the commit when the
// new 05.CMP is in place, or undoes it when it is not: the old 05.CMP never refers to a
// replaced data file, and the new one never to a missing one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/commit_journal.h"
#include "engine/storage/folder_repair.h"

namespace quor {

class FolderHandle;

// One new file: where it lies until the commit, and where it goes. Both relative to the folder.
struct FileMove {
  std::filesystem::path temporaryName;
  std::filesystem::path finalName;
};

// Moves the files of `moves` (the new 05.CMP last) into place. `token` names the run's
// set-aside files. Throws quor::Error after putting the folder back as it was; when even that
// fails, the journal stays for the next run or command to finish.
void CommitFolder(const FolderHandle& folder, const std::string& token, const std::vector<FileMove>& moves);

// Finishes or undoes a commit that a process left in `folder` when it died. Gives what was
// done, or nothing when there was nothing to do. Call it only while holding the
// folder's lock. Throws quor::Error when the journal cannot be read or acted on; a journal
// that is damaged or names anything but plain names inside the folder moves nothing.
std::optional<FolderRepair> RecoverInterruptedCommit(const FolderHandle& folder);

}  // namespace quor
