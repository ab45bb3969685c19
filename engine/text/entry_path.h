// Where an entry's data file lies: the entry name is a path relative to the output folder,
// with "/" between folders. Names read from an index are outside input, so they are checked
// before they become paths.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace quor {

// `name` (UTF-8, "/" between folders) as a path relative to a folder, or nullopt when it would
// lead outside it or is no plain relative path: empty, absolute, with an empty, "." or ".."
// part, with a "\" or a ":" (a drive or stream on Windows), or with a control character.
std::optional<std::filesystem::path> RelativePathOf(std::string_view name);

// The path of entry `entryName` inside `folder`, or nullopt when the name would lead outside
// it or is no plain relative path (see RelativePathOf).
std::optional<std::filesystem::path> EntryPathInside(const std::filesystem::path& folder, std::string_view entryName);

// Where a run puts the data file of a new file once it is committed: in its entry's folder
// inside `outputFolder`, under the source's file name upper-cased.
std::filesystem::path DataFilePath(const std::filesystem::path& outputFolder, std::string_view entryName,
                                   const std::filesystem::path& sourcePath);

}  // namespace quor
