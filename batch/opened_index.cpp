// An opened 05.CMP held as values.
#include "batch/opened_index.h"

#include <utility>

#include "engine/index/index_file.h"
#include "list/file_list.h"

namespace quor {

const OpenedEntry* OpenedIndex::EntryAt(std::uint64_t position) const {
  for (const OpenedEntry& entry : entries) {
    if (entry.position == position) return &entry;
  }
  return nullptr;
}

OpenedIndex ReadOpenedIndex(const std::filesystem::path& path, CodePage codePage) {
  IndexReader reader(path);
  OpenedIndex index{reader.path(), reader.stamp(), {}};
  const DirectoryListing listing = reader.ReadIndexDirectory();
  if (listing.damage) throw *listing.damage;
  index.entries.reserve(listing.entries.size());
  for (const DirectoryEntry& d : listing.entries) {
    IndexEntry entry = reader.ReadIndexEntry(d.position);
    index.entries.push_back(
        {d.position, DecodeText(entry.name, codePage), std::move(entry.name), entry.typeCode, std::move(entry.record)});
  }
  return index;
}

void ListOpenedIndex(const OpenedIndex& index, FileList& list) {
  list.Clear();
  for (const OpenedEntry& entry : index.entries) list.AddCarriedOver(entry.entryName, entry.position);
}

}  // namespace quor
