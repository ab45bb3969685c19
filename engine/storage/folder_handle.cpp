// What the output folder's handle does alike on every system.
#include "engine/storage/folder_handle.h"

#include "engine/error.h"
#include "engine/text/path_text.h"

namespace quor {

void FolderHandle::MakeFolders(const std::filesystem::path& relative) const {
  std::filesystem::path folder;
  for (const std::filesystem::path& part : relative) {
    folder /= part;
    if (KindOf(folder) == FileKind::kMissing) MakeFolder(folder);
  }
}

std::vector<std::string> FolderHandle::FileNames() const {
  std::vector<std::string> names;
  try {
    for (const FolderEntry& entry : Entries()) names.push_back(PathText(entry.name));
  } catch (const Error&) {
    // A folder that cannot be listed has no names to offer.
  }
  return names;
}

}  // namespace quor
