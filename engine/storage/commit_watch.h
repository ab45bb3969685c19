// A reader of an output folder and the runs that commit into it. A commit moves the new data
// files into place before the new 05.CMP, so a reader that reads the index and then the data
// files while one is under way can see new data files under old records, and would report a
// healthy folder as damaged. A reader therefore waits for a commit under way to end, watches
// for one while it reads, and reads again when it saw one.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include "engine/storage/file_stamp.h"

namespace quor {

class CommitWatch {
 public:
  // Waits until no commit is under way in `folder` (its journal is gone, or no run holds the
  // folder), or `maxWait` has passed, then notes the folder's 05.CMP.
  explicit CommitWatch(std::filesystem::path folder,
                       std::chrono::milliseconds maxWait = std::chrono::seconds(10));

  // Whether a commit began or ended since the watch began: what was read may mix two states.
  bool CommitSeen() const;

 private:
  bool CommitUnderWay() const;
  std::optional<FileStamp> IndexNow() const;

  std::filesystem::path folder_;
  std::optional<FileStamp> index_;
};

// Runs `read` (which must start afresh each time) until it ran without a commit in between,
// at most a few times.
template <typename Read>
void ReadWithoutACommitBetween(const std::filesystem::path& folder, Read read) {
  for (int attempt = 0;; ++attempt) {
    const CommitWatch watch(folder);
    read();
    if (!watch.CommitSeen() || attempt == 3) return;
  }
}

}  // namespace quor
