// Files and folders given in one go.
#include "list/dropped_items.h"

#include <algorithm>
#include <optional>
#include <system_error>

#include "engine/text/path_text.h"
#include "list/control_characters.h"

namespace quor {

namespace fs = std::filesystem;

namespace {

// Why an item that is no folder cannot be a source, or nullopt for a regular file (or a link
// to one). Reading a FIFO or a device may never end, so they are refused before a run can
// wait on them.
std::optional<SourceProblem> Refusal(const std::string& path, const fs::file_status& status,
                                     const std::error_code& statusError) {
  if (statusError) return SourceProblem{SourceFault::kUnreadable, path, 0, kDefaultCodePage, statusError.message()};
  const auto fault = [&](SourceFault f) { return SourceProblem{f, path, 0, kDefaultCodePage, {}}; };
  switch (status.type()) {
    case fs::file_type::regular: return std::nullopt;
    case fs::file_type::fifo: return fault(SourceFault::kFifo);
    case fs::file_type::character:
    case fs::file_type::block: return fault(SourceFault::kDevice);
    case fs::file_type::socket: return fault(SourceFault::kSocket);
    default: return fault(SourceFault::kNotRegularFile);
  }
}

// Appends the regular files lying directly in `folder` to `files`, in name order; refuses the
// other items in it (subfolders are passed over) or, when it cannot be read, the folder.
void ExpandFolder(const std::string& given, std::vector<std::string>& files, DroppedFiles& dropped) {
  const fs::path folder = PathFromText(given);
  std::vector<std::string> found;
  std::vector<RefusedItem> refused;
  std::size_t subfolders = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code statusError;
    const fs::file_status status = it->status(statusError);  // of the target, for a link
    if (fs::is_directory(status)) {
      ++subfolders;
      continue;
    }
    if (auto problem = Refusal(PathText(it->path()), status, statusError)) {
      refused.push_back({std::move(*problem), false});
    } else {
      found.push_back(PathText(it->path()));
    }
  }
  if (ec) {
    dropped.refused.push_back({{SourceFault::kFolderUnreadable, given, 0, kDefaultCodePage, ec.message()}});
    return;
  }
  std::sort(found.begin(), found.end());
  std::sort(refused.begin(), refused.end(), [](const RefusedItem& a, const RefusedItem& b) { return a.problem.path < b.problem.path; });
  files.insert(files.end(), found.begin(), found.end());
  if (found.empty()) dropped.foldersWithoutFiles.push_back(given);
  if (subfolders > 0) dropped.subfolders.push_back({given, subfolders});
  dropped.refused.insert(dropped.refused.end(), refused.begin(), refused.end());
}

}  // namespace

DroppedFiles ExpandDroppedItems(const std::vector<std::string>& items) {
  DroppedFiles dropped;
  std::vector<std::string> fromFolders;
  for (const std::string& item : items) {
    // Looked at before the file system is asked: the system would take "dir\0junk" for "dir".
    if (const auto c = FirstControlCharacter(item)) {
      dropped.refused.push_back({{SourceFault::kControlCharacter, item, *c, kDefaultCodePage, {}}});
      continue;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(PathFromText(item), ec);
    if (fs::is_directory(status)) {
      ExpandFolder(item, fromFolders, dropped);
    } else if (status.type() == fs::file_type::not_found) {
      dropped.skipped.push_back(item);
    } else if (auto problem = Refusal(item, status, ec)) {
      dropped.refused.push_back({std::move(*problem)});
    } else {
      dropped.files.push_back(item);
    }
  }
  dropped.directCount = dropped.files.size();
  dropped.files.insert(dropped.files.end(), fromFolders.begin(), fromFolders.end());
  return dropped;
}

}  // namespace quor
