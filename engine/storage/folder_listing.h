// The kinds of many names in an output folder, each folder listed once. Recovering an
// interrupted commit asks about three names for every file of the run before it moves
// anything; a question to the system per name made a journal of a hundred thousand files
// cost seconds in every command that opened the folder.
//
// A listing holds what the folder held when it was read: ask it only while nothing in the
// folder moves (under the folder's lock, before acting on the answers).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/storage/folder_handle.h"

namespace quor {

class FolderListing {
 public:
  explicit FolderListing(const FolderHandle& folder) : folder_(folder) {}

  const FolderHandle& folder() const { return folder_; }

  // What FolderHandle::KindOf(relative) answers. A name of letters, digits, '.', '_' and '-'
  // that the listing of its folder lacks even when letter case is ignored is missing: file
  // systems that ignore case fold those letters alike, and nothing else makes such a name
  // reach a file of another name. For every other name, and a name the listing holds,
  // the system is asked as before.
  FileKind KindOf(const std::filesystem::path& relative);

 private:
  struct Listed {
    // Names by their lower-case spelling (several on a file system that tells case apart).
    std::unordered_multimap<std::string, FolderEntry> byFoldedName;
  };

  // The listing of the folder `relative`, read the first time it is asked for; nothing when
  // the folder cannot be listed.
  const std::optional<Listed>& ListingOf(const std::filesystem::path& relative);

  const FolderHandle& folder_;
  std::map<std::filesystem::path, std::optional<Listed>> listed_;
};

}  // namespace quor
