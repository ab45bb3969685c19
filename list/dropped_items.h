// Files and folders given in one go (dropped on the window, or named on the command line).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quor {

struct DroppedFiles {
  // Files named directly first, in the order given; then the files found in the folders,
  // folder by folder. Among equal entry names the later one replaces the earlier, so a file
  // from a folder wins over one named directly.
  std::vector<std::string> files;
  // How many of `files`, from the first, were named directly.
  std::size_t directCount = 0;
  // Items that are neither an existing file nor an existing folder.
  std::vector<std::string> skipped;
};

// Takes each item as a file or, when it is a folder, the files lying directly in it (hidden
// ones too; subfolders are not entered), in name order.
DroppedFiles ExpandDroppedItems(const std::vector<std::string>& items);

// The files lying directly in `folder`, in name order.
std::vector<std::string> FilesInFolder(const std::filesystem::path& folder);

}  // namespace quor
