// An opened 05.CMP held as values.
#include "batch/opened_index.h"

#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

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

namespace {

// The folder an entry name puts its file in: added under it as a folder prefix, a file gets the
// same entry name again (an IDX/ or BMP/ folder included).
std::string_view FolderOfEntry(std::string_view entryName) {
  const std::size_t slash = entryName.rfind('/');
  return slash == std::string_view::npos ? std::string_view() : entryName.substr(0, slash);
}

}  // namespace

void RelistOpenedIndex(const OpenedIndex& before, const OpenedIndex& index, FileList& list) {
  std::vector<ListEntry> newFiles;
  std::unordered_set<std::string> carried;
  for (const ListEntry& e : list.entries()) {
    if (e.IsNewFile()) {
      newFiles.push_back(e);
    } else {
      carried.insert(e.entryName);
    }
  }
  std::unordered_set<std::string> offeredBefore;
  for (const OpenedEntry& entry : before.entries) offeredBefore.insert(entry.entryName);
  list.Clear();
  for (const OpenedEntry& entry : index.entries) {
    const bool leftOut = offeredBefore.contains(entry.entryName) && !carried.contains(entry.entryName);
    if (!leftOut) list.AddCarriedOver(entry.entryName, entry.position);
  }
  // A new file of a carried-over entry's name takes that entry's place, as it did before.
  for (const ListEntry& e : newFiles) list.AddFile(e.sourcePath, FolderOfEntry(e.entryName));
}

}  // namespace quor
