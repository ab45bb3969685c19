// An existing 05.CMP as "Open 05.CMP" takes it: its directory and every record read into
// values at once, so that nothing stays open until the run and the file may be replaced or
// removed meanwhile without harm.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/file_stamp.h"
#include "engine/text/code_page.h"

namespace quor {

class FileList;

struct OpenedEntry {
  std::uint64_t position = 0;  // the directory position the file list keys its entry by
  std::string entryName;       // UTF-8, as the list shows it
  std::string indexName;       // the index's bytes of the name, as they were
  std::uint16_t typeCode = 0;
  std::vector<std::uint8_t> record;  // empty for an entry without one
};

struct OpenedIndex {
  std::filesystem::path path;
  // The file as it was read: a run that extends it commits only onto the same bytes.
  FileStamp stamp;
  std::vector<OpenedEntry> entries;  // in directory order

  // The entry at directory position `position`, or nullptr.
  const OpenedEntry* EntryAt(std::uint64_t position) const;
};

// Reads the index at `path` whole, its names decoded from `codePage`, and closes it. Throws
// quor::Error when it cannot be opened or any of it is damaged.
OpenedIndex ReadOpenedIndex(const std::filesystem::path& path, CodePage codePage);

// Empties `list` and fills it with the carried-over entries of `index`.
void ListOpenedIndex(const OpenedIndex& index, FileList& list);

}  // namespace quor
