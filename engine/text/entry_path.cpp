// Where an entry's data file lies.
#include "engine/text/entry_path.h"

#include <algorithm>

#include "engine/text/path_text.h"
#include "engine/text/text_case.h"

namespace quor {

namespace {

// Splits an entry name at each "/" and rebuilds it as a relative path, refusing the whole name at
// the first unfit part; EntryPathInside puts the result under a folder, while DataFilePath takes
// only the folder from the entry name and the file name from the source.
bool HoldsControlCharacter(std::string_view name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    // Where char is signed, UTF-8 bytes from 0x80 on are negative and would pass for control
    // characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

}  // namespace

std::optional<std::filesystem::path> RelativePathOf(std::string_view name) {
  if (name.empty() || name.find_first_of("\\:") != std::string_view::npos || HoldsControlCharacter(name)) {
    return std::nullopt;
  }
  std::filesystem::path path;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = name.find('/', start);
    const std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // A leading, trailing or doubled "/" shows up as an empty part: "A//B" gives "A", then "",
    // then nullopt.
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    path /= PathFromText(part);
    if (slash == std::string_view::npos) return path;
    start = slash + 1;
  }
}

std::optional<std::filesystem::path> EntryPathInside(const std::filesystem::path& folder, std::string_view entryName) {
  const std::optional<std::filesystem::path> relative = RelativePathOf(entryName);
  if (!relative) return std::nullopt;
  return folder / *relative;
}

std::filesystem::path DataFilePath(const std::filesystem::path& outputFolder, std::string_view entryName,
                                   const std::filesystem::path& sourcePath) {
  // Entry "MAPS/X.IMG" with source "in/tile.img" gives "MAPS/TILE.IMG" under the output folder.
  return (outputFolder / PathFromText(entryName)).parent_path() / PathFromText(UpperCase(PathText(sourcePath.filename())));
}

}  // namespace quor
