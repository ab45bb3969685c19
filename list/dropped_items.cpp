// Files and folders given in one go.
#include "list/dropped_items.h"

#include <algorithm>
#include <system_error>

#include "engine/path_text.h"

namespace quor {

namespace fs = std::filesystem;

std::vector<std::string> FilesInFolder(const fs::path& folder) {
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_directory(typeError)) files.push_back(PathText(it->path()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

DroppedFiles ExpandDroppedItems(const std::vector<std::string>& items) {
  DroppedFiles dropped;
  std::vector<std::string> fromFolders;
  for (const std::string& item : items) {
    std::error_code ec;
    const fs::file_status status = fs::status(PathFromText(item), ec);
    if (fs::is_directory(status)) {
      const std::vector<std::string> files = FilesInFolder(PathFromText(item));
      fromFolders.insert(fromFolders.end(), files.begin(), files.end());
    } else if (fs::exists(status)) {
      dropped.files.push_back(item);
    } else {
      dropped.skipped.push_back(item);
    }
  }
  dropped.directCount = dropped.files.size();
  dropped.files.insert(dropped.files.end(), fromFolders.begin(), fromFolders.end());
  return dropped;
}

}  // namespace quor
