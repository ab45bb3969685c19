// What the output folder's handle does alike on every system.
#include "engine/storage/folder_handle.h"

namespace quor {

void FolderHandle::MakeFolders(const std::filesystem::path& relative) const {
  std::filesystem::path folder;
  for (const std::filesystem::path& part : relative) {
    folder /= part;
    if (KindOf(folder) == FileKind::kMissing) MakeFolder(folder);
  }
}

}  // namespace quor
