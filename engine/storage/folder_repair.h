// What a command did about a run that was interrupted in its folder, as values; the front
// ends put them into words.
#pragma once

#include <filesystem>
#include <string>

namespace quor {

enum class FolderRepairKind {
  kCommitFinished,          // index: the new 05.CMP, in place with its data files
  kCommitUndone,            // index: the old 05.CMP, back in place with its data files
  kUnfinishedFilesRemoved,  // count: files under a run's temporary names that were removed
  kRepairFailed,            // reason: why the folder could not be put in order (it was left as it was)
};

struct FolderRepair {
  FolderRepairKind kind;
  std::filesystem::path index;  // relative to the folder
  int count = 0;
  std::string reason;
  bool operator==(const FolderRepair&) const = default;
};

}  // namespace quor
