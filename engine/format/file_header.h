// The per-file header record that 05.CMP keeps for every compressed entry: where each chunk
// starts in the data file and, for layout A, how long its compressed data are.
//
// Layout A (types 1 and 2), 12 + 6n bytes:
//   "BCMP", u32 n, u32 source length, n x u32 start sector, n x u16 length (0 = stored)
// Layout B (Type 2.X), 16 + 8g + 2n bytes (+2 when n is odd):
//   "BCMP", u32 n, u32 source length, u32 g, g x (u32 first chunk, u32 base sector),
//   n x u16 sector relative to the chunk's group, u16 0 when n is odd
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quor {

// The first 12 bytes of every record, written when a job starts.
void AppendHeaderPrefix(std::vector<std::uint8_t>& header, std::uint32_t chunkCount, std::uint32_t sourceLength);

// Appends the tables of layout A: start sectors, then lengths (0 for a stored chunk).
void AppendLayoutATables(std::vector<std::uint8_t>& header, std::span<const std::uint32_t> startSectors,
                         std::span<const std::uint16_t> lengths);

// A group of layout B: chunks from `firstChunk` on are placed relative to `baseSector`.
struct SectorGroup {
  std::uint32_t firstChunk = 0;
  std::uint32_t baseSector = 0;
  bool operator==(const SectorGroup&) const = default;
};

// The groups of layout B. A new group begins whenever the upper 16 bits of the start sector
// change from chunk k to chunk k+1; it begins with chunk k, the last chunk before the change,
// so that the 16-bit relative sectors of the chunks after it stay small.
std::vector<SectorGroup> MakeSectorGroups(std::span<const std::uint32_t> startSectors);

// Appends the tables of layout B: g, the groups, the relative sectors and the even-count pad.
void AppendLayoutBTables(std::vector<std::uint8_t>& header, std::span<const std::uint32_t> startSectors);

// A record read back, for decoding and checking a data file.
struct HeaderRecord {
  std::uint32_t chunkCount = 0;
  std::uint32_t sourceLength = 0;
  // Layout A: the start sectors and lengths as stored.
  std::vector<std::uint32_t> startSectors;
  std::vector<std::uint16_t> lengths;
  // Layout B: the groups and the 16-bit relative sectors as stored.
  std::vector<SectorGroup> groups;
  std::vector<std::uint16_t> relativeSectors;
};

// Parses a record of `typeCode` (1, 2 or a Type 2.X code). Throws quor::Error (kDamagedData)
// when the magic is wrong or the record is shorter or longer than its counts say.
HeaderRecord ParseHeaderRecord(std::uint16_t typeCode, std::span<const std::uint8_t> record);

}  // namespace quor
