// Fuzz target of the 05.CMP reader: the input is an index file. The directory walk never
// throws, reading an entry throws only quor::Error for a damaged index, and an index whose
// entries all read back is written again by the writer into one that reads back the same.
#include <algorithm>

#include "engine/index/index_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using quor::fuzz::Require;

struct ReadBack {
  quor::DirectoryListing listing;
  std::vector<quor::IndexEntry> entries;  // every entry, or fewer when one is damaged
  bool whole = true;                      // no damage in the directory or in any record
};

ReadBack ReadIndex(const std::filesystem::path& path) {
  quor::IndexReader reader(path);
  ReadBack read;
  read.listing = reader.ReadIndexDirectory();
  read.whole = !read.listing.damage;
  for (const quor::DirectoryEntry& d : read.listing.entries) {
    try {
      quor::IndexEntry entry = reader.ReadIndexEntry(d.position);
      Require(entry.name == d.name, "an entry reads back under another name than the directory lists");
      Require(entry.typeCode == d.typeCode, "an entry reads back with another type code than the directory lists");
      read.entries.push_back(std::move(entry));
    } catch (const quor::Error& e) {
      Require(e.kind() == quor::ErrorKind::kDamagedIndex, "reading an entry fails with another error than damage");
      read.whole = false;
    }
  }
  return read;
}

// What the writer keeps of an entry: without a record it becomes type 0.
std::uint16_t WrittenTypeCode(const quor::IndexEntry& e) { return e.record.empty() ? 0 : e.typeCode; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path path = quor::fuzz::ScratchFolder() / "05.CMP";
  Require(quor::fuzz::WriteScratchFile(path, {data, size}), "cannot write the index to the scratch folder");
  const ReadBack read = ReadIndex(path);
  if (!read.whole) return 0;

  // Carrying every entry over into a new index loses nothing the reader gave.
  std::vector<quor::IndexEntryToWrite> toWrite;
  for (const quor::IndexEntry& e : read.entries) toWrite.push_back({e.name, e.typeCode, e.record});
  const std::filesystem::path rewritten = quor::fuzz::ScratchFolder() / "REWRITTEN.CMP";
  quor::WriteIndexFile(rewritten, toWrite);
  const ReadBack again = ReadIndex(rewritten);
  Require(again.whole, "an index written from the entries read does not read back whole");
  Require(std::equal(read.entries.begin(), read.entries.end(), again.entries.begin(), again.entries.end(),
                     [](const quor::IndexEntry& a, const quor::IndexEntry& b) {
                       return a.name == b.name && WrittenTypeCode(a) == b.typeCode && a.record == b.record &&
                              a.chunkCount == b.chunkCount;
                     }),
          "an index written from the entries read reads back other entries");
  return 0;
}
