// A prepared run and its commit.
#include "batch/batch.h"

#include <set>
#include <system_error>
#include <utility>

#include "engine/storage/commit_journal.h"
#include "engine/text/entry_path.h"

namespace quor {

namespace fs = std::filesystem;

// `run` must not be null: run() and Commit use it unchecked.
Batch::Batch(std::unique_ptr<CompressRun> run, std::vector<Notice> notices, std::vector<std::string> replacedEntries,
             std::vector<Notice> replacements)
    : run_(std::move(run)),
      notices_(std::move(notices)),
      replacedEntries_(std::move(replacedEntries)),
      replacements_(std::move(replacements)) {}

// Only an Error becomes an outcome; any other exception reaches the caller. After a failure the
// notices stay empty, since they describe a committed run.
CommitOutcome Batch::Commit() {
  CommitOutcome outcome;
  const fs::path folder = run_->IndexPath().parent_path();
  try {
    run_->Commit();
  } catch (const Error& failure) {
    // Taking an error code keeps the check itself from throwing out of the handler.
    std::error_code ec;
    // A commit that could neither finish nor put the folder back leaves its journal.
    outcome.result = fs::exists(folder / kJournalFileName, ec) ? CommitResult::kLeftForNextCommand : CommitResult::kRolledBack;
    outcome.failure = failure;
    return outcome;
  }
  const std::vector<EntryResult> results = run_->Results();
  for (const EntryResult& entry : results) {
    if (entry.storedForAStoredChunk) outcome.notices.push_back({NoticeKind::kStoredWhole, entry.sourcePath, {}, entry.entryName, {}});
  }
  std::set<std::string> listed;
  for (const EntryResult& entry : results) listed.insert(entry.entryName);
  // A name that the run has again is not left behind. If the replaced index named A.DAT and B.DAT
  // and the run has only B.DAT, A.DAT is reported when its file is still in the folder. The file
  // is not deleted.
  for (const std::string& name : replacedEntries_) {
    if (listed.count(name)) continue;
    const std::optional<fs::path> data = EntryPathInside(folder, name);
    std::error_code ec;
    if (data && fs::is_regular_file(*data, ec)) outcome.notices.push_back({NoticeKind::kDataFileLeftBehind, *data, {}, name, {}});
  }
  outcome.notices.insert(outcome.notices.end(), replacements_.begin(), replacements_.end());
  return outcome;
}

}  // namespace quor
