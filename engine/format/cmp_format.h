// Constants of the compressed data file, its per-file header and the type codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quor {

// A source file is cut into chunks of this size (the last one shorter); every chunk is
// compressed on its own so that the unit can decode any chunk without its neighbours.
inline constexpr std::size_t kChunkSize = 64 * 1024;

// Chunk data start on sector boundaries so that the unit can seek to a chunk by its sector number.
inline constexpr std::size_t kSectorSize = 2048;

inline constexpr std::size_t kSectorsPerChunk = kChunkSize / kSectorSize;
static_assert(kChunkSize % kSectorSize == 0, "a stored chunk must keep the next chunk on a sector boundary");

// The index's name in the output folder.
inline constexpr const char* kIndexFileName = "05.CMP";

// Every per-file header record starts with these four bytes.
inline constexpr std::string_view kHeaderMagic = "BCMP";

// Compression type codes, one per entry (16 bits in the index).
enum TypeCode : std::uint16_t {
  kTypeStored = 0,      // plain copy of the source, no header record
  kType1 = 1,           // "Type 1.0": byte-pair blocks, layout A
  kType2 = 2,           // "Type 2.0": one gzip member per chunk, layout A
  kType2X = 0x0102,     // "Type 2.X": length-prefixed gzip members, layout B
  kType2XBmp = 0x0202,  // Type 2.X for a ".BMP" source
  kType2XIdx = 0x0302,  // Type 2.X for an ".IDX" source
};

inline constexpr bool IsType2X(std::uint16_t code) {
  return code == kType2X || code == kType2XBmp || code == kType2XIdx;
}
inline constexpr bool UsesLayoutA(std::uint16_t code) { return code == kType1 || code == kType2; }
inline constexpr bool IsKnownCompressedType(std::uint16_t code) { return UsesLayoutA(code) || IsType2X(code); }

// Type 2.X puts the member length in front of each compressed chunk.
inline constexpr std::size_t kType2XPrefixSize = 2;

// Under Type 1 a chunk this short (only a last chunk can be) is stored without encoding.
inline constexpr std::size_t kType1StoreLimit = 512;

// Under Type 1 this top-level entry is always stored whole: the unit reads it uncompressed.
inline constexpr std::string_view kType1StoredEntry = "DICVCE56.KWI";

// Header layout A (types 1 and 2): "BCMP", n, source length, n start sectors, n lengths.
inline constexpr std::size_t kHeaderPrefixSize = 12;
inline constexpr std::size_t LayoutALength(std::uint32_t chunks) {
  return kHeaderPrefixSize + 6 * std::size_t{chunks};
}

// Header layout B (Type 2.X): "BCMP", n, source length, g, g groups, n relative sectors,
// and one zero u16 when n is odd so that the record length is a multiple of 4.
inline constexpr std::size_t kLayoutBPrefixSize = 16;
inline constexpr std::size_t kGroupEntrySize = 8;
inline constexpr std::size_t LayoutBLength(std::uint32_t chunks, std::uint32_t groups) {
  return kLayoutBPrefixSize + kGroupEntrySize * std::size_t{groups} + 2 * (std::size_t{chunks} + (chunks & 1));
}

// The 32-bit source length and sector fields cannot describe a source this large.
inline constexpr std::uint64_t kMaxSourceLength = 0xFFFFFFFFull;

inline constexpr std::size_t RoundUpToSector(std::size_t n) {
  return (n + kSectorSize - 1) / kSectorSize * kSectorSize;
}

}  // namespace quor
