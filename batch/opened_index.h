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

// Lists `index`, the same 05.CMP read again after another program changed it, in place of
// `before`, which `list` was built on, so that a run builds on the index as it is now without
// the user's work being lost: the new files stay, under their entry names; an entry of `before`
// that the user deleted, or that a new file took the name of, stays out; every other entry of
// `index` is carried over, those it gained included. Undo starts afresh; the list is left for
// the caller to sort.
void RelistOpenedIndex(const OpenedIndex& before, const OpenedIndex& index, FileList& list);

}  // namespace quor
