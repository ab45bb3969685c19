// 05.CMP, the index beside the data files: a directory of entry names and type codes
// followed by a copy of every entry's per-file header record.
//
// Layout (all integers big-endian):
//   u32 entry count
//   directory entries, each at an even offset:
//     u32 header record offset (0 = none), u16 type code (0 when there is no record),
//     u16 name length L, L name bytes, one zero pad byte when L is odd
//   header records in directory order: the first at the even offset where the directory
//   ends, every further one at the next multiple of 4; the file ends with the last record.
//
// The index module moves entry names, type codes and header records as opaque bytes; of a
// record it reads only the chunk count (offset 4) and, for Type 2.X, the group count
// (offset 12), which give the record's length.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/error.h"
#include "engine/storage/file_io.h"
#include "engine/storage/file_stamp.h"

namespace quor {

// One entry as the writer takes it: a finished job's name, type code and header record.
struct IndexEntryToWrite {
  std::string_view name;
  std::uint16_t typeCode = 0;
  std::span<const std::uint8_t> header;  // empty: the entry is stored and gets offset 0, type 0
};

// The bytes of a 05.CMP for `entries` in list order. `headerOffsets`, when given, receives
// each entry's record offset (0 for an entry without a record). Throws quor::Error for a name
// longer than 65535 bytes or an index that would outgrow the 32-bit offsets.
std::vector<std::uint8_t> BuildIndexFile(std::span<const IndexEntryToWrite> entries,
                                         std::vector<std::uint32_t>* headerOffsets = nullptr);

// Creates (replacing) the file at `path` with BuildIndexFile's bytes; returns the record offsets.
std::vector<std::uint32_t> WriteIndexFile(const std::filesystem::path& path,
                                          std::span<const IndexEntryToWrite> entries);

// A directory entry as "Open 05.CMP" lists it.
struct DirectoryEntry {
  std::uint64_t position = 0;  // offset of the entry's first byte in the index
  std::uint16_t typeCode = 0;
  std::string name;
};

// The directory as far as it could be read: the entries before any damage, then the damage.
struct DirectoryListing {
  std::vector<DirectoryEntry> entries;
  std::optional<Error> damage;  // set when the directory runs past the end of the file
};

// One entry read again with its header record, for carrying it into a new index.
struct IndexEntry {
  std::uint16_t typeCode = 0;
  std::string name;
  std::uint32_t headerOffset = 0;
  std::vector<std::uint8_t> record;  // empty when the entry has none
  std::uint32_t chunkCount = 0;      // n of the record, 0 when there is none
};

// Something in an index that does not add up.
struct IndexProblem {
  std::optional<std::size_t> entry;  // the directory entry concerned; nullopt for the file as a whole
  Error error;                       // kDamagedIndex, naming the file and the offset
};

// An index read whole, for the commands that show, check or extract it.
struct WholeIndex {
  std::vector<DirectoryEntry> directory;           // as far as it could be read
  std::vector<std::optional<IndexEntry>> entries;  // one per directory entry; nullopt when unreadable
  std::vector<IndexProblem> problems;
};

// An existing 05.CMP opened for reading. Directory positions are meaningful only for the
// file they were read from. Every length is checked against the file's size before it is
// read or allocated, so a damaged or foreign file gives an error, never a wild read.
class IndexReader {
 public:
  // The index at `path`, which the user named: links to it are followed.
  explicit IndexReader(const std::filesystem::path& path);
  // The 05.CMP of `folder`, reached without following a link.
  explicit IndexReader(const FolderHandle& folder);

  const std::filesystem::path& path() const { return file_.path(); }
  // The file as it was when opened, for a run that extends it to see whether it is still so.
  const FileStamp& stamp() const { return stamp_; }

  // Walks the directory from the file's first byte. Never throws for damage inside the file:
  // the entries read before it come back, and `damage` names the offset.
  DirectoryListing ReadIndexDirectory();

  // Reads the directory entry at `position` and its header record. Throws quor::Error
  // (kDamagedIndex) when the entry or its record runs past the end of the file.
  IndexEntry ReadIndexEntry(std::uint64_t position);

  // Reads the directory and every entry with its record, and checks that the file is laid out
  // exactly as the writer lays out these entries: the entry count, offsets, pad bytes, the
  // zero gaps between records and the end of the file. Any difference is a problem, so a file
  // that is no index, or a damaged one, never passes for an index with fewer entries.
  WholeIndex ReadWhole();

 private:
  std::optional<Error> LayoutDamage(const std::vector<IndexEntryToWrite>& entries);
  Error Damage(const std::string& what) const;

  InputFile file_;
  FileStamp stamp_;
};

// Length of a header record of `typeCode` whose first 16 bytes (or fewer) are `prefix`;
// nullopt for a type code that carries no record, or a prefix too short to tell.
std::optional<std::uint64_t> HeaderRecordLength(std::uint16_t typeCode, std::span<const std::uint8_t> prefix);

}  // namespace quor
