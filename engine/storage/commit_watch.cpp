// Watching an output folder for commits.
#include "engine/storage/commit_watch.h"

#include <thread>

#include "engine/error.h"
#include "engine/format/cmp_format.h"
#include "engine/storage/commit_journal.h"
#include "engine/storage/file_io.h"
#include "engine/storage/folder_handle.h"
#include "engine/storage/lock_file.h"

namespace quor {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);

}  // namespace

CommitWatch::CommitWatch(std::filesystem::path folder, std::chrono::milliseconds maxWait)
    : folder_(std::move(folder)) {
  const auto deadline = std::chrono::steady_clock::now() + maxWait;
  while (CommitUnderWay() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(kPollInterval);
  index_ = IndexNow();
}

bool CommitWatch::CommitSeen() const { return CommitUnderWay() || IndexNow() != index_; }

// A run holds the lock while it commits. A journal whose lock is missing, cannot be opened or
// is held by nobody is of a run that died, in a folder no command could tidy up (a read-only
// one, say): no commit is coming to an end there, and waiting for one would be for nothing.
bool CommitWatch::CommitUnderWay() const {
  try {
    const FolderHandle folder(folder_);
    return folder.KindOf(kJournalFileName) != FileKind::kMissing && LockIsHeld(folder);
  } catch (const Error&) {
    return false;  // no folder: the reader says so
  }
}

// Which file the 05.CMP is, its size and time: a commit puts a new file in its place.
std::optional<FileStamp> CommitWatch::IndexNow() const {
  try {
    const FolderHandle folder(folder_);
    return InputFile(folder, kIndexFileName).Examine();
  } catch (const Error&) {
    return std::nullopt;
  }
}

}  // namespace quor
