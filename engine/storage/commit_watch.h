// A reader of an output folder and the runs that commit into it. A commit moves the new data
// files into place before the new 05.CMP, so a reader that reads the index and then the data
// files while one is under way can see new data files under old records, and would report a
// healthy folder as damaged. A reader therefore waits for a commit under way to end, and
// watches for one while it opens the folder's files (folder_snapshot.h).
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include "engine/storage/file_stamp.h"

namespace quor {

class CommitWatch {
 public:
  // Waits until no commit is under way in `folder` (its journal is gone, or no run holds the
  // folder's lock), or `maxWait` has passed, then notes the folder's 05.CMP.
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

}  // namespace quor
