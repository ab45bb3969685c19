// Files and folders given in one go (dropped on the window, or named on the command line).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "list/source_fault.h"

namespace quor {

// An item that exists but cannot be taken, and why.
struct RefusedItem {
  SourceProblem problem;  // its path as given, or as found in a given folder
  bool named = true;      // given by the user, not found in a given folder

  bool operator==(const RefusedItem&) const = default;
};

// A given folder whose sub-folders were passed over, and how many there were.
struct PassedOverSubfolders {
  std::string folder;  // as given
  std::size_t count = 0;

  bool operator==(const PassedOverSubfolders&) const = default;
};

struct DroppedFiles {
  // Files named directly first, in the order given; then the files found in the folders,
  // folder by folder. Among equal entry names the later one replaces the earlier, so a file
  // from a folder wins over one named directly.
  std::vector<std::string> files;
  // How many of `files`, from the first, were named directly.
  std::size_t directCount = 0;
  // Items that are neither an existing file nor an existing folder.
  std::vector<std::string> skipped;
  // Items whose path holds a control character, items that are not regular files (FIFOs, devices, sockets: a source must be a file that
  // ends) or cannot be read, named directly or found in a folder, and folders that cannot be
  // listed: each with its reason, in the order met (a folder's items in name order).
  std::vector<RefusedItem> refused;
  // The given folders that hold sub-folders, in the order given: their files were not taken,
  // which the user may not expect.
  std::vector<PassedOverSubfolders> subfolders;
  // The given folders that hold no regular file directly, in the order given.
  std::vector<std::string> foldersWithoutFiles;
};

// Takes each item as a file or, when it is a folder, the regular files lying directly in it
// (hidden ones too; subfolders are not entered), in name order.
DroppedFiles ExpandDroppedItems(const std::vector<std::string>& items);

}  // namespace quor
