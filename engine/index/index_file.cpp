// 05.CMP reader and writer.
#include "engine/index/index_file.h"

#include <algorithm>
#include <limits>

#include "engine/format/byte_order.h"
#include "engine/format/cmp_format.h"
#include "engine/text/path_text.h"

namespace quor {

namespace {

// Builds the index as one byte image and reads it back with bounds checks. The image is an entry
// count, a directory of names with record offsets, and then the header records those offsets point
// to. Reading goes in two steps: ReadIndexDirectory walks the directory for names and positions,
// and ReadIndexEntry follows one position to its record. ReadWhole joins both, then rebuilds the
// image with BuildIndexFile and compares it with the file, so the builder also defines which
// layout the reader accepts.
constexpr std::size_t kDirectoryEntryFixedSize = 8;  // record offset, type code, name length

constexpr std::uint64_t PadToEven(std::uint64_t n) { return n + (n & 1); }
constexpr std::uint64_t PadToFour(std::uint64_t n) { return (n + 3) & ~std::uint64_t{3}; }

// A byte buffer written at explicit positions, like a file: a gap left before a later write
// reads as zeros, and a gap at the end is not part of the file.
class PositionedBuffer {
 public:
  void WriteAt(std::uint64_t pos, std::span<const std::uint8_t> bytes) {
    // Growing value-initialises the new bytes, which is what makes skipped padding read as zero.
    // The buffer never shrinks, so writes may come in any order.
    if (bytes_.size() < pos + bytes.size()) bytes_.resize(pos + bytes.size());
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(pos));
  }
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  std::vector<std::uint8_t> bytes_;
};

}  // namespace

// Works from the leading bytes alone, so a caller can learn the size before reading the record.
// Layout A needs 8 bytes, the magic and the chunk count; layout B needs 16 to reach the group
// count. Three chunks in one group give 16 + 8 + 2 * 4 = 32. The magic is not compared here, and a
// type code without a record gives nullopt.
std::optional<std::uint64_t> HeaderRecordLength(std::uint16_t typeCode, std::span<const std::uint8_t> prefix) {
  if (UsesLayoutA(typeCode)) {
    if (prefix.size() < 8) return std::nullopt;
    return LayoutALength(LoadBE32(prefix.data() + 4));
  }
  if (IsType2X(typeCode)) {
    if (prefix.size() < 16) return std::nullopt;
    const std::uint64_t n = LoadBE32(prefix.data() + 4);
    const std::uint64_t g = LoadBE32(prefix.data() + 12);
    return kLayoutBPrefixSize + kGroupEntrySize * g + 2 * (n + (n & 1));
  }
  return std::nullopt;
}

// Works in three passes: measure the directory, write it while assigning record offsets, then
// write the records. The measuring comes first because each entry stores its record's offset, and
// the first record starts only after the last name.
std::vector<std::uint8_t> BuildIndexFile(std::span<const IndexEntryToWrite> entries,
                                         std::vector<std::uint32_t>* headerOffsets) {
  // H: where the directory ends and the first record begins.
  std::uint64_t directoryEnd = 4;
  for (const auto& e : entries) {
    if (e.name.size() > std::numeric_limits<std::uint16_t>::max()) {
      throw Error(ErrorKind::kWriteFailed, std::string(e.name.substr(0, 64)) + "...",
                  "entry name longer than 65535 bytes");
    }
    // Has to advance exactly as `pos` does in the writing loop, or the records would overlap the
    // directory. A single entry with a 5-byte name ends at 4 + 8 + 5 = 17 and is padded to 18.
    directoryEnd = PadToEven(directoryEnd + kDirectoryEntryFixedSize + e.name.size());
  }

  PositionedBuffer out;
  std::uint8_t field[4];
  StoreBE32(field, static_cast<std::uint32_t>(entries.size()));
  out.WriteAt(0, field);

  std::vector<std::uint32_t> offsets(entries.size(), 0);
  std::uint64_t nextRecord = directoryEnd;
  std::uint64_t pos = 4;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    // The zeros stay in place for an entry without a record, so its offset and type code are both
    // written as 0 whatever type it came with. Offset 0 is free to mean "no record" because the
    // count occupies the first four bytes.
    std::uint8_t fixed[kDirectoryEntryFixedSize] = {};
    if (!e.header.empty()) {
      if (nextRecord > std::numeric_limits<std::uint32_t>::max()) {
        throw Error(ErrorKind::kWriteFailed, std::string(e.name), "05.CMP would grow past 4 GiB");
      }
      // The first record begins right at the directory's end, which is even but need not be a
      // multiple of 4; only later records are aligned. With a directory ending at 18, a 24-byte
      // record ends at 42 and the next one starts at 44.
      offsets[i] = static_cast<std::uint32_t>(nextRecord);
      StoreBE32(fixed, offsets[i]);
      StoreBE16(fixed + 4, e.typeCode);
      // The next record starts at the smallest multiple of 4 not below this one's end.
      nextRecord = PadToFour(nextRecord + e.header.size());
    }
    StoreBE16(fixed + 6, static_cast<std::uint16_t>(e.name.size()));
    out.WriteAt(pos, fixed);
    pos += sizeof fixed;
    out.WriteAt(pos, std::span(reinterpret_cast<const std::uint8_t*>(e.name.data()), e.name.size()));
    // The pad byte is skipped, not written, so an index that ends with an odd-length name and has
    // no records ends without it.
    pos = PadToEven(pos + e.name.size());
  }

  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].header.empty()) out.WriteAt(offsets[i], entries[i].header);
  }
  if (headerOffsets) *headerOffsets = std::move(offsets);
  return out.Take();
}

std::vector<std::uint32_t> WriteIndexFile(const std::filesystem::path& path,
                                          std::span<const IndexEntryToWrite> entries) {
  std::vector<std::uint32_t> offsets;
  // The image is complete before the output file is opened, so a name that is too long or an index
  // that is too large throws before `path` is touched.
  const std::vector<std::uint8_t> bytes = BuildIndexFile(entries, &offsets);
  OutputFile file(path);
  file.Write(bytes);
  file.Close();
  return offsets;
}

// `stamp_` is computed from `file_`, so `file_` has to stay declared ahead of it in the class:
// members are initialised in declaration order, whatever this list says.
IndexReader::IndexReader(const std::filesystem::path& path) : file_(path), stamp_(StampOf(file_)) {}

IndexReader::IndexReader(const FolderHandle& folder) : file_(folder, kIndexFileName), stamp_(StampOf(file_)) {}

// Returns the error instead of throwing it, so that callers can either throw it or keep it beside
// the results they already have.
Error IndexReader::Damage(const std::string& what) const {
  return Error(ErrorKind::kDamagedIndex, PathText(file_.path()),
               "damaged index: " + what + " (the file is " + std::to_string(file_.size()) + " bytes long)");
}

// Damage does not throw here: the entries read before the bad spot are returned along with the
// error.
DirectoryListing IndexReader::ReadIndexDirectory() {
  DirectoryListing listing;
  const std::uint64_t size = file_.size();
  if (size < 4) {
    listing.damage = Damage("the entry count at offset 0 runs past the end of the file");
    return listing;
  }
  std::uint8_t countBytes[4];
  file_.ReadAt(0, countBytes);
  // A count of 0 or with its top bit set lists nothing.
  const auto count = static_cast<std::int32_t>(LoadBE32(countBytes));
  if (count <= 0) return listing;

  // Never trust the count for an allocation: each entry takes at least 8 bytes of the file.
  listing.entries.reserve(std::min<std::uint64_t>(static_cast<std::uint64_t>(count), (size - 4) / 8));
  std::uint64_t pos = 4;
  for (std::int32_t i = 0; i < count; ++i) {
    // Padding after an odd-length name can put `pos` one byte past the end, so that is tested
    // first; the unsigned subtraction would otherwise wrap to a huge value.
    if (pos > size || size - pos < kDirectoryEntryFixedSize) {
      listing.damage = Damage("directory entry " + std::to_string(i + 1) + " of " + std::to_string(count) +
                              " at offset " + std::to_string(pos) + " runs past the end of the file");
      return listing;
    }
    std::uint8_t fixed[kDirectoryEntryFixedSize];
    file_.ReadAt(pos, fixed);
    const std::uint16_t nameLength = LoadBE16(fixed + 6);
    if (size - pos - kDirectoryEntryFixedSize < nameLength) {
      listing.damage = Damage("the name of directory entry " + std::to_string(i + 1) + " at offset " +
                              std::to_string(pos) + " runs past the end of the file");
      return listing;
    }
    DirectoryEntry entry;
    // This position is what ReadIndexEntry takes to find the entry again.
    entry.position = pos;
    entry.typeCode = LoadBE16(fixed + 4);
    entry.name.resize(nameLength);
    file_.ReadAt(pos + kDirectoryEntryFixedSize,
                 std::span(reinterpret_cast<std::uint8_t*>(entry.name.data()), entry.name.size()));
    listing.entries.push_back(std::move(entry));
    pos = PadToEven(pos + kDirectoryEntryFixedSize + nameLength);
  }
  return listing;
}

// Checks the entry's bounds afresh instead of relying on an earlier directory walk, and throws on
// damage where ReadIndexDirectory returns it.
IndexEntry IndexReader::ReadIndexEntry(std::uint64_t position) {
  const std::uint64_t size = file_.size();
  if (position > size || size - position < kDirectoryEntryFixedSize) {
    throw Damage("the directory entry at offset " + std::to_string(position) + " runs past the end of the file");
  }
  std::uint8_t fixed[kDirectoryEntryFixedSize];
  file_.ReadAt(position, fixed);
  IndexEntry entry;
  entry.headerOffset = LoadBE32(fixed);
  entry.typeCode = LoadBE16(fixed + 4);
  const std::uint16_t nameLength = LoadBE16(fixed + 6);
  if (size - position - kDirectoryEntryFixedSize < nameLength) {
    throw Damage("the name of the directory entry at offset " + std::to_string(position) +
                 " runs past the end of the file");
  }
  entry.name.resize(nameLength);
  file_.ReadAt(position + kDirectoryEntryFixedSize,
               std::span(reinterpret_cast<std::uint8_t*>(entry.name.data()), entry.name.size()));
  // Without a record, or with a type code that carries none, the entry goes into a new
  // index with offset 0 and type 0.
  if (entry.headerOffset == 0 || !IsKnownCompressedType(entry.typeCode)) return entry;

  const std::uint64_t offset = entry.headerOffset;
  const auto recordDamage = [&](const std::string& what) {
    return Damage("the header record of " + entry.name + " at offset " + std::to_string(offset) + " " + what);
  };
  // The chunk count and, for Type 2.X, the group count give the record's length.
  const std::uint64_t prefixNeeded = IsType2X(entry.typeCode) ? kLayoutBPrefixSize : 8;
  if (offset > size || size - offset < prefixNeeded) throw recordDamage("runs past the end of the file");
  std::uint8_t prefix[kLayoutBPrefixSize];
  file_.ReadAt(offset, std::span(prefix, prefixNeeded));
  entry.chunkCount = LoadBE32(prefix + 4);

  // The dereference is sound because the type code is known to carry a record and `prefixNeeded`
  // covers the 8 or 16 bytes that HeaderRecordLength asks for.
  const std::uint64_t length = *HeaderRecordLength(entry.typeCode, std::span(prefix, prefixNeeded));
  if (size - offset < length) {
    throw recordDamage("needs " + std::to_string(length) + " bytes and runs past the end of the file");
  }
  // Allocated only after the length was found to fit in the file, so a damaged chunk count cannot
  // ask for more memory than the file's own size.
  entry.record.resize(length);
  file_.ReadAt(offset, entry.record);
  return entry;
}

// `entries` stays parallel to `directory`: a slot that cannot be read holds nullopt and has a
// problem with its index. Problems of the file as a whole carry no index.
WholeIndex IndexReader::ReadWhole() {
  WholeIndex index;
  DirectoryListing listing = ReadIndexDirectory();
  index.directory = std::move(listing.entries);
  if (listing.damage) index.problems.push_back({std::nullopt, std::move(*listing.damage)});
  for (std::size_t i = 0; i < index.directory.size(); ++i) {
    try {
      index.entries.emplace_back(ReadIndexEntry(index.directory[i].position));
    } catch (const Error& e) {
      index.entries.emplace_back(std::nullopt);
      index.problems.push_back({i, e});
    }
  }
  // Two entries of one name would be two data files at one path: which one the name holds is
  // unknown, so neither is read (and an extract of both would write one file twice at once).
  std::vector<std::size_t> byName(index.directory.size());
  for (std::size_t i = 0; i < byName.size(); ++i) byName[i] = i;
  // Sorting positions instead of entries keeps the file order intact and brings equal names side
  // by side. Being stable, it leaves equal names in file order, so `first` is the one at the lower
  // offset.
  std::stable_sort(byName.begin(), byName.end(),
                   [&](std::size_t a, std::size_t b) { return index.directory[a].name < index.directory[b].name; });
  for (std::size_t k = 1; k < byName.size(); ++k) {
    const DirectoryEntry& first = index.directory[byName[k - 1]];
    const DirectoryEntry& again = index.directory[byName[k]];
    if (first.name != again.name) continue;
    // With three equal names the pairs overlap: the first pair clears two entries, and the second
    // finds the middle one already empty and clears only the third. An entry that failed to read
    // still has its name in the directory, so its twin is cleared too.
    for (const std::size_t i : {byName[k - 1], byName[k]}) {
      if (!index.entries[i]) continue;  // said already
      index.entries[i].reset();
      index.problems.push_back({i, Damage("the entries at offsets " + std::to_string(first.position) + " and " +
                                          std::to_string(again.position) + " have the same name; neither is read")});
    }
  }
  // The layout can only be compared once every part of it could be read.
  if (index.problems.empty()) {
    std::vector<IndexEntryToWrite> toWrite;
    for (const std::optional<IndexEntry>& entry : index.entries) toWrite.push_back({entry->name, entry->typeCode, entry->record});
    if (auto damage = LayoutDamage(toWrite)) index.problems.push_back({std::nullopt, std::move(*damage)});
  }
  return index;
}

// Compares the file byte for byte with a fresh image of the same entries, which catches misplaced
// records and stray padding that the bounds checks let through. An entry without a record but with
// a nonzero offset or type code also differs, since the image has zeros there.
std::optional<Error> IndexReader::LayoutDamage(const std::vector<IndexEntryToWrite>& entries) {
  const std::vector<std::uint8_t> expected = BuildIndexFile(entries);
  std::vector<std::uint8_t> actual(static_cast<std::size_t>(file_.size()));
  file_.ReadAt(0, actual);
  if (actual == expected) return std::nullopt;
  // Given both ends, the search stops at the end of the shorter buffer, so an offset equal to one
  // of the sizes means that one is a prefix of the other.
  const auto mismatch = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
  const auto offset = static_cast<std::size_t>(mismatch.first - actual.begin());
  // Four bytes are certain to be there: ReadWhole calls this only without problems, and a shorter
  // file has already been reported as one.
  const std::uint32_t count = LoadBE32(actual.data());
  if (static_cast<std::int32_t>(count) <= 0 && actual.size() > 4) {
    // A count of 0 or with its top bit set lists nothing, yet more bytes follow it.
    return Damage("the entry count at offset 0, " + std::to_string(count) + ", lists no entries, yet the file goes on");
  }
  if (offset == actual.size()) {
    return Damage("the file ends at offset " + std::to_string(offset) + " before its last record does");
  }
  // Even zero fill after the last record lands here, because the builder ends the image with that
  // record's last byte.
  if (offset == expected.size()) {
    return Damage("the file goes on after offset " + std::to_string(offset) + ", where its last record ends");
  }
  return Damage("the bytes at offset " + std::to_string(offset) + " are not where the index's layout puts them");
}

}  // namespace quor
