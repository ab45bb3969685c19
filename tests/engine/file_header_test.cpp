// Per-file header records: layouts A and B, the group rule, and reading records back.
#include <gtest/gtest.h>

#include "engine/error.h"
#include "engine/format/byte_order.h"
#include "engine/format/file_header.h"
#include "tests/support/test_support.h"

namespace quor {
namespace {

using test::Bytes;

// The prefix must be appended before the tables, since both calls only add to the end of the same
// buffer. The caller passes one sector and one length for each of the n chunks.
Bytes LayoutA(std::uint32_t n, std::uint32_t sourceLength, const std::vector<std::uint32_t>& sectors,
              const std::vector<std::uint16_t>& lengths) {
  Bytes h;
  AppendHeaderPrefix(h, n, sourceLength);
  AppendLayoutATables(h, sectors, lengths);
  return h;
}

// Takes no chunk lengths, and the group table is worked out from the sectors rather than passed
// in.
Bytes LayoutB(std::uint32_t n, std::uint32_t sourceLength, const std::vector<std::uint32_t>& sectors) {
  Bytes h;
  AppendHeaderPrefix(h, n, sourceLength);
  AppendLayoutBTables(h, sectors);
  return h;
}

TEST(ByteOrder, SwapsAndBigEndianFields) {
  EXPECT_EQ(SwapBytes32(0x12345678u), 0x78563412u);
  EXPECT_EQ(SwapBytes16(0x1234), 0x3412);
  std::uint8_t b[4];
  StoreBE32(b, 0x0A0B0C0Du);
  EXPECT_EQ(Bytes(b, b + 4), (Bytes{0x0A, 0x0B, 0x0C, 0x0D}));
  EXPECT_EQ(LoadBE32(b), 0x0A0B0C0Du);
  StoreBE16(b, 0xBEEF);
  EXPECT_EQ(Bytes(b, b + 2), (Bytes{0xBE, 0xEF}));
  EXPECT_EQ(LoadBE16(b), 0xBEEF);
}

TEST(FileHeader, LayoutAForOneChunkIs18Bytes) {
  // The prefix takes 12 bytes: magic, chunk count and source length 1000 (0x03E8). A 4-byte sector
  // and the 2-byte length 300 (0x012C) bring it to 18.
  EXPECT_EQ(LayoutA(1, 1000, {0}, {300}),
            (Bytes{'B', 'C', 'M', 'P', 0, 0, 0, 1, 0, 0, 0x03, 0xE8, 0, 0, 0, 0, 0x01, 0x2C}));
}

TEST(FileHeader, LayoutBWithOddChunkCountEndsWithAZeroPad) {
  // 12 bytes of prefix, 4 of group count, 8 for the one group and 3 * 2 for the relative sectors
  // make 30; the pad brings the record to 32, a multiple of 4.
  EXPECT_EQ(LayoutB(3, 150000, {0, 20, 40}),
            (Bytes{'B', 'C', 'M', 'P', 0, 0, 0, 3, 0, 0x02, 0x49, 0xF0, 0, 0, 0, 1,  // g = 1
                   0, 0, 0, 0, 0, 0, 0, 0,                                            // group (0, 0)
                   0, 0, 0, 20, 0, 40, 0, 0}));
  // One chunk needs the pad (12 + 4 + 8 + 2 + 2) and two do not (12 + 4 + 8 + 4), so both records
  // come to 28 bytes.
  EXPECT_EQ(LayoutB(1, 5, {0}).size(), 28u);
  EXPECT_EQ(LayoutB(2, 70000, {0, 1}).size(), 28u);
}

// When every chunk is stored, chunk k starts at sector 32k; the upper 16 bits of the sector
// change after chunks 2047 and 4095, and each new group begins with that last chunk.
TEST(FileHeader, GroupsBeginWithTheLastChunkBeforeTheUpperBitsChange) {
  std::vector<std::uint32_t> sectors;
  for (std::uint32_t k = 0; k < 5000; ++k) sectors.push_back(32 * k);
  // Chunk 2048 starts at sector 65536, the first with a new upper half, so the group opens one
  // chunk earlier, at 2047 * 32 = 65504.
  EXPECT_EQ(MakeSectorGroups(sectors), (std::vector<SectorGroup>{{0, 0}, {2047, 65504}, {4095, 131040}}));

  // The length is 7 bytes short of 5000 full chunks, so it still needs all 5000 and agrees with
  // the count.
  const Bytes h = LayoutB(5000, 5000u * 65536 - 7, sectors);
  const HeaderRecord r = ParseHeaderRecord(0x0102, h);
  EXPECT_EQ(r.groups.size(), 3u);
  // A relative sector is the chunk's sector less that of its group: chunk 2048 gives 65536 - 65504
  // = 32. Chunk 4094 gives 131008 - 65504 = 65504, which still fits 16 bits, and chunk 4095 starts
  // again at 0.
  EXPECT_EQ(r.relativeSectors[0], 0);
  EXPECT_EQ(r.relativeSectors[2047], 0);
  EXPECT_EQ(r.relativeSectors[2048], 32);
  EXPECT_EQ(r.relativeSectors[4094], 65504);
  EXPECT_EQ(r.relativeSectors[4095], 0);
  EXPECT_EQ(r.relativeSectors[4096], 32);
}

TEST(FileHeader, ParseGivesBackWhatWasBuilt) {
  // 70000 bytes span two chunks of 65536, matching the count of 2. The zero length must come back
  // as it was written.
  const Bytes a = LayoutA(2, 70000, {0, 3}, {5000, 0});
  const HeaderRecord ra = ParseHeaderRecord(2, a);
  EXPECT_EQ(ra.chunkCount, 2u);
  EXPECT_EQ(ra.sourceLength, 70000u);
  EXPECT_EQ(ra.startSectors, (std::vector<std::uint32_t>{0, 3}));
  EXPECT_EQ(ra.lengths, (std::vector<std::uint16_t>{5000, 0}));
}

TEST(FileHeader, ParseRefusesRecordsThatDoNotFitTheirCounts) {
  // Each altered case works on its own copy of this record, so it breaks one thing only. Byte 15
  // is the low byte of the group count and byte 7 that of the chunk count: 9 chunks are too many
  // for 150000 bytes, which fill 3.
  const Bytes good = LayoutB(3, 150000, {0, 20, 40});
  struct Case {
    const char* what;
    std::uint16_t typeCode;
    Bytes record;
  } cases[] = {
      {"no magic", 0x0102, [&] { Bytes b = good; b[0] = 'X'; return b; }()},
      {"cut short", 0x0102, Bytes(good.begin(), good.end() - 2)},
      {"one byte too many", 0x0102, [&] { Bytes b = good; b.push_back(0); return b; }()},
      {"zero groups", 0x0102, [&] { Bytes b = good; b[15] = 0; return b; }()},
      {"more chunks than the length allows", 0x0102, [&] { Bytes b = good; b[7] = 9; return b; }()},
      {"layout A read as B", 0x0102, LayoutA(1, 10, {0}, {0})},
      {"layout B read as A", 2, good},
      {"only a prefix", 1, Bytes{'B', 'C', 'M'}},
      {"a type without records", 0, good},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(ParseHeaderRecord(c.typeCode, c.record), Error) << c.what;
  }
}

}  // namespace
}  // namespace quor
