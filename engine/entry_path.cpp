// Where an entry's data file lies.
#include "engine/entry_path.h"

#include "engine/path_text.h"
#include "engine/text_case.h"

namespace quor {

std::optional<std::filesystem::path> EntryPathInside(const std::filesystem::path& folder, std::string_view entryName) {
  // The length 3 keeps the zero byte in the set; without it the literal would end there.
  if (entryName.empty() || entryName.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) {
    return std::nullopt;
  }
  std::filesystem::path path = folder;
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = entryName.find('/', start);
    const std::string_view part =
        entryName.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // An empty part comes from a leading, doubled or trailing slash, as in "/a", "a//b" or "a/".
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    path /= PathFromText(part);
    if (slash == std::string_view::npos) return path;
    start = slash + 1;
  }
}

std::filesystem::path DataFilePath(const std::filesystem::path& outputFolder, std::string_view entryName,
                                   const std::filesystem::path& sourcePath) {
  // Only the folder of the entry name is used: entry "gfx/logo" with source "Logo.bmp" gives
  // "gfx/LOGO.BMP" below the output folder.
  return (outputFolder / PathFromText(entryName)).parent_path() / PathFromText(UpperCase(PathText(sourcePath.filename())));
}

}  // namespace quor
