// One commit's output folder, open: its 05.CMP and every data file that index names. A commit
// replaces files by renaming new ones over them, so files already open keep the bytes they had;
// once every file is open and the folder still names exactly those files, with no commit under
// way, the open files are one commit's consistent set, however many commits follow while they
// are decoded. Only the opening is tried again when a commit came in between.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/error.h"
#include "engine/index/index_file.h"
#include "engine/storage/folder_handle.h"

namespace quor {

struct FolderSnapshot {
  std::unique_ptr<FolderHandle> folder;
  WholeIndex index;
  // Per index entry: its data file, open, or why it could not be opened, or neither when it was
  // not asked for.
  std::vector<std::shared_ptr<InputFile>> dataFiles;
  std::vector<std::optional<Error>> openFailures;
};

// The data file of entry `i` of `index`, relative to the folder, or nothing when it is not to be
// read.
using DataFileChoice = std::function<std::optional<std::filesystem::path>(const WholeIndex& index, std::size_t i)>;

// Opens `folder` as one commit left it. Throws quor::Error when the folder or its 05.CMP cannot
// be opened, and (kFolderBusy) "the folder kept changing while it was read" when commits never
// left it alone for the moment the opening takes, within `patience`.
FolderSnapshot OpenFolderSnapshot(const std::filesystem::path& folder, const DataFileChoice& choose,
                                  std::chrono::milliseconds patience = std::chrono::seconds(30));

}  // namespace quor
