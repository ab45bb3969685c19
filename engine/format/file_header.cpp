// The per-file header record: building layouts A and B, and reading them back.
#include "engine/format/file_header.h"

#include <algorithm>
#include <string>

#include "engine/error.h"
#include "engine/format/byte_order.h"
#include "engine/format/cmp_format.h"

namespace quor {

// Turns the chunk positions of a compressed entry into its big-endian header record and parses
// such a record back. A writer calls AppendHeaderPrefix first and then the table function of one
// layout on the same buffer, since these functions only append. ParseHeaderRecord reads the fields
// in that same order and accepts a record only when its size equals what its counts demand, so a
// change to the writing side has to be matched in the parser.
void AppendHeaderPrefix(std::vector<std::uint8_t>& header, std::uint32_t chunkCount, std::uint32_t sourceLength) {
  header.insert(header.end(), kHeaderMagic.begin(), kHeaderMagic.end());
  AppendBE32(header, chunkCount);
  AppendBE32(header, sourceLength);
}

void AppendLayoutATables(std::vector<std::uint8_t>& header, std::span<const std::uint32_t> startSectors,
                         std::span<const std::uint16_t> lengths) {
  for (const std::uint32_t s : startSectors) AppendBE32(header, s);
  for (const std::uint16_t l : lengths) AppendBE16(header, l);
}

// The first group has base 0, so its relative sectors equal the absolute ones. If chunk k starts
// at sector 65530 and the next at 65562, the upper halves differ and a group {k, 65530} is added;
// the two chunks then get relative sectors 0 and 32. With no chunk or just one, the first group
// stands alone.
std::vector<SectorGroup> MakeSectorGroups(std::span<const std::uint32_t> startSectors) {
  std::vector<SectorGroup> groups{{0, 0}};
  for (std::size_t k = 0; k + 1 < startSectors.size(); ++k) {
    if ((startSectors[k] >> 16) != (startSectors[k + 1] >> 16)) {
      groups.push_back({static_cast<std::uint32_t>(k), startSectors[k]});
    }
  }
  return groups;
}

void AppendLayoutBTables(std::vector<std::uint8_t>& header, std::span<const std::uint32_t> startSectors) {
  const std::vector<SectorGroup> groups = MakeSectorGroups(startSectors);
  AppendBE32(header, static_cast<std::uint32_t>(groups.size()));
  for (const SectorGroup& g : groups) {
    AppendBE32(header, g.firstChunk);
    AppendBE32(header, g.baseSector);
  }
  // The group index only moves forward, as first chunks never decrease. When the change comes
  // right after chunk 0, the first two groups both begin at chunk 0, and the loop steps on to the
  // later one before its base is used.
  std::size_t group = 0;
  for (std::size_t k = 0; k < startSectors.size(); ++k) {
    while (group + 1 < groups.size() && groups[group + 1].firstChunk <= k) ++group;
    // Only the low 16 bits are kept: a group can reach a little past 65535 sectors when it
    // begins just below a multiple of 65536 in a data file of more than 128 MiB.
    AppendBE16(header, static_cast<std::uint16_t>(startSectors[k] - groups[group].baseSector));
  }
  if (startSectors.size() % 2 != 0) AppendBE16(header, 0);
}

HeaderRecord ParseHeaderRecord(std::uint16_t typeCode, std::span<const std::uint8_t> record) {
  const auto damaged = [](const std::string& what) { return Error(ErrorKind::kDamagedData, "header record: " + what); };
  if (!IsKnownCompressedType(typeCode)) throw damaged("type code " + std::to_string(typeCode) + " has no record");
  const std::size_t prefixSize = IsType2X(typeCode) ? kLayoutBPrefixSize : kHeaderPrefixSize;
  // Has to precede the magic comparison and the loads at fixed offsets, which read up to byte 12
  // or 16 of the record.
  if (record.size() < prefixSize) throw damaged("only " + std::to_string(record.size()) + " bytes long");
  if (!std::equal(kHeaderMagic.begin(), kHeaderMagic.end(), record.begin())) throw damaged("does not begin with BCMP");

  HeaderRecord h;
  h.chunkCount = LoadBE32(record.data() + 4);
  h.sourceLength = LoadBE32(record.data() + 8);
  const std::uint64_t n = h.chunkCount;
  // Rounds up in 64 bits because adding 65535 could wrap a 32-bit length: 65537 bytes need 2
  // chunks, 0 bytes need none. Passing this test also caps n at 65536, which bounds the reserves
  // below.
  if (n != (std::uint64_t{h.sourceLength} + kChunkSize - 1) / kChunkSize) {
    throw damaged(std::to_string(n) + " chunks do not match a source of " + std::to_string(h.sourceLength) + " bytes");
  }

  const std::uint8_t* p = record.data() + prefixSize;
  if (UsesLayoutA(typeCode)) {
    if (record.size() != LayoutALength(h.chunkCount)) {
      throw damaged(std::to_string(record.size()) + " bytes where " + std::to_string(n) + " chunks need " +
                    std::to_string(LayoutALength(h.chunkCount)));
    }
    h.startSectors.reserve(n);
    for (std::uint64_t k = 0; k < n; ++k, p += 4) h.startSectors.push_back(LoadBE32(p));
    h.lengths.reserve(n);
    for (std::uint64_t k = 0; k < n; ++k, p += 2) h.lengths.push_back(LoadBE16(p));
    return h;
  }

  const std::uint32_t g = LoadBE32(record.data() + 12);
  // Even a record without chunks has one group. Three chunks in one group need 16 + 8 + 8 = 32
  // bytes; the pad at the end counts towards the size but its value is not looked at.
  if (g == 0 || g > n + 1 || record.size() != LayoutBLength(h.chunkCount, g)) {
    throw damaged(std::to_string(record.size()) + " bytes do not fit " + std::to_string(n) + " chunks in " +
                  std::to_string(g) + " groups");
  }
  h.groups.reserve(g);
  for (std::uint32_t i = 0; i < g; ++i, p += kGroupEntrySize) h.groups.push_back({LoadBE32(p), LoadBE32(p + 4)});
  h.relativeSectors.reserve(n);
  for (std::uint64_t k = 0; k < n; ++k, p += 2) h.relativeSectors.push_back(LoadBE16(p));
  return h;
}

}  // namespace quor
