// Exact bytes of Type 1.0 blocks in the cases where a wrong choice of pair, code, slot or
// table run would still decode but differ from what other encoders of the format write.
// Every case runs through both the production encoder and the plain rendering, so the
// identity tests compare against a rendering that is itself pinned down here.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

#include "engine/codecs/byte_pair_decoder.h"
#include "engine/format/cmp_format.h"
#include "tests/byte_pair/byte_pair_test_util.h"

namespace quor::test {
namespace {

// A block as the unit reads it: pair table, 2-byte big-endian length, packed bytes.
Bytes Block(const Bytes& table, const Bytes& packed) {
  Bytes block = table;
  block.push_back(static_cast<std::uint8_t>(packed.size() >> 8));
  block.push_back(static_cast<std::uint8_t>(packed.size() & 0xFF));
  block.insert(block.end(), packed.begin(), packed.end());
  return block;
}

// The table of a block without pair codes: 127 literals (0..126), the entry of 127, 127
// literals (128..254), the entry of 255.
const Bytes kNoPairTable = {254, 127, 254, 255};

Bytes Repeat(const Bytes& unit, int times) {
  Bytes out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
  return out;
}

// Every value from 127 to 255 once: a block holding them has no free code.
Bytes AllHighValues() {
  Bytes out;
  for (int v = 127; v <= 255; ++v) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// Bytes cycling through 127..255, so that no block of it can be given a pair code.
Bytes Unreplaceable(std::size_t n) {
  Bytes out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(127 + i % 129);
  return out;
}

class BytePairFormat : public ::testing::TestWithParam<Encoder> {};

struct ExactCase {
  const char* name;
  Bytes chunk;
  int threshold;
  int maxChars;
  Bytes blocks;  // expected coded bytes without the fill
};
void PrintTo(const ExactCase& c, std::ostream* os) { *os << c.name; }

Bytes Slice(const Bytes& bytes, std::size_t begin, std::size_t end) {
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(begin), bytes.begin() + static_cast<std::ptrdiff_t>(end));
}

// Pairs (a, b) given as units {a, b, times, code}, each occurrence followed by its own
// separator byte from 10 on, so that no other pair repeats; then the trailing bytes. Gives the
// chunk and the packed bytes expected when each pair is replaced by its code.
struct PairUnit {
  std::uint8_t a, b;
  int times;
  std::uint8_t code;
};
std::pair<Bytes, Bytes> Separated(std::initializer_list<PairUnit> units, const Bytes& tail) {
  Bytes chunk, packed;
  std::uint8_t separator = 10;
  for (const PairUnit& unit : units) {
    for (int i = 0; i < unit.times; ++i, ++separator) {
      chunk.insert(chunk.end(), {unit.a, unit.b, separator});
      packed.insert(packed.end(), {unit.code, separator});
    }
  }
  chunk.insert(chunk.end(), tail.begin(), tail.end());
  packed.insert(packed.end(), tail.begin(), tail.end());
  return {chunk, packed};
}

std::vector<ExactCase> ExactCases() {
  const Bytes unreplaceable = Unreplaceable(20000);
  // Codes 255, 254, 252, 251 with 253 in the block: the run of pair entries from 252 takes in
  // the literal 253 (one byte) rather than ending and starting a new run.
  const auto [takeInChunk, takeInPacked] =
      Separated({{1, 2, 6, 255}, {3, 4, 5, 254}, {5, 6, 4, 252}, {7, 8, 3, 251}}, {253});
  return {
      {"EmptyChunkStillGetsOneEmptyBlock", {}, 3, 168, Block(kNoPairTable, {})},
      {"NoRepeatedPairKeepsTheFourByteTable", {1, 2, 3, 4, 5}, 3, 168, Block(kNoPairTable, {1, 2, 3, 4, 5})},
      {"PairCountOfTwoIsNeverReplaced", {1, 2, 7, 1, 2}, 2, 168, Block(kNoPairTable, {1, 2, 7, 1, 2})},
      {"SinglePairCodeIs255AtTheEndOfTheTable", {1, 2, 1, 2, 1, 2}, 3, 168,
       Block({254, 127, 254, 1, 2}, {255, 255, 255})},
      {"BlockUsingEveryValueFrom127HasNoFreeCode", Join({AllHighValues(), Repeat({1, 2}, 4)}), 3, 225,
       Block(kNoPairTable, Join({AllHighValues(), Repeat({1, 2}, 4)}))},
      // (5,6) x3, (3,4) x4, (1,2) x5 and the value 254 present: highest count first, and the
      // code search goes on downwards from the previous code, skipping 254.
      {"CodesGoDownwardsSkippingValuesInTheBlock",
       {5, 6, 19, 5, 6, 20, 5, 6, 21, 3, 4, 15, 3, 4, 16, 3, 4, 17, 3, 4, 18,
        1, 2, 10, 1, 2, 11, 1, 2, 12, 1, 2, 13, 1, 2, 14, 254},
       3, 168,
       Block({254, 127, 251, 5, 6, 0, 3, 4, 128, 1, 2},
             {252, 19, 252, 20, 252, 21, 253, 15, 253, 16, 253, 17, 253, 18, 255, 10, 255, 11, 255, 12,
              255, 13, 255, 14, 254})},
      // (1,2) and (3,1) both occur 3 times; (3,1) hashes to slot 35, (1,2) to slot 65.
      {"EqualCountsGoToTheLowerSlotNotTheEarlierPair",
       {1, 2, 10, 1, 2, 11, 1, 2, 12, 3, 1, 13, 3, 1, 14, 3, 1, 15}, 3, 168,
       Block({254, 127, 253, 1, 2, 0, 3, 1}, {254, 10, 254, 11, 254, 12, 255, 13, 255, 14, 255, 15})},
      // (31,255) and (63,254) both hash to slot 8191; the second one wraps round to slot 0 and
      // so beats (1,0) in slot 1, which beats (31,255) in slot 8191.
      {"ProbingWrapsFromTheLastSlotToSlotZero",
       {31, 255, 10, 31, 255, 11, 31, 255, 12, 63, 254, 13, 63, 254, 14, 63, 254, 15, 1, 0, 16, 1, 0, 17, 1, 0, 18},
       3, 168,
       Block({254, 127, 250, 31, 255, 1, 1, 0, 63, 254, 129},
             {251, 10, 251, 11, 251, 12, 253, 13, 253, 14, 253, 15, 252, 16, 252, 17, 252, 18})},
      {"PairRunTakesInASingleLiteralCode", takeInChunk, 3, 168,
       Block({254, 127, 250, 7, 8, 3, 5, 6, 253, 3, 4, 1, 2}, takeInPacked)},
      // After 1 2 1 2 -> c c, (c, 1) was raised and lowered again, but a count never drops
      // below 1; two more "c 1" bring it to 3, and it is replaced although it occurs twice.
      {"LoweringACountOfOneKeepsIt", {1, 2, 1, 2, 9, 1, 2, 1, 8, 1, 2, 1, 7}, 3, 168,
       Block({254, 127, 253, 255, 1, 0, 1, 2}, {255, 255, 9, 254, 8, 254, 7})},
      // Occurrences are taken from the left without overlap.
      {"RunOfFourBecomesTwoCodes", {1, 1, 1, 1}, 3, 168, Block({254, 127, 254, 1, 1}, {255, 255})},
      {"RunOfFiveBecomesTwoCodesAndTheByte", {1, 1, 1, 1, 1}, 3, 168, Block({254, 127, 254, 1, 1}, {255, 255, 1})},
      {"RunOfThreeBecomesCodeThenByte", {1, 1, 1, 5, 1, 1}, 3, 168, Block({254, 127, 254, 1, 1}, {255, 1, 5, 255})},
      {"RunOfThreeAloneCountsTwoAndStays", {1, 1, 1}, 3, 168, Block(kNoPairTable, {1, 1, 1})},
      // The pairs of the new code are counted as the pass goes: 255 255 255 255 holds (255,255)
      // three times and gets code 254, which nests one pair code inside another.
      {"RunOfEightNestsTwoCodes", Repeat({1}, 8), 3, 168, Block({254, 127, 253, 255, 255, 0, 1, 1}, {254, 254})},
      {"NewCodePairsAreCountedDuringThePass", Repeat({1, 2}, 4), 3, 168,
       Block({254, 127, 253, 255, 255, 0, 1, 2}, {254, 254})},
      // Only counts above 2 qualify, so Threshold 2 behaves as 3; a higher Threshold leaves
      // the pairs below it alone.
      {"Threshold2BehavesAs3", Repeat({1, 2}, 4), 2, 168, Block({254, 127, 253, 255, 255, 0, 1, 2}, {254, 254})},
      {"Threshold4LeavesTheThreeCountNestedPair", Repeat({1, 2}, 4), 4, 168,
       Block({254, 127, 254, 1, 2}, {255, 255, 255, 255})},
      {"Threshold4LeavesAThreeCountPair", Repeat({1, 2}, 3), 4, 168, Block(kNoPairTable, Repeat({1, 2}, 3))},
      {"Threshold5LeavesAFourCountPair", Repeat({1, 2}, 4), 5, 168, Block(kNoPairTable, Repeat({1, 2}, 4))},
      // Blocks end at 9999 bytes: 20000 unreplaceable bytes give 9999 + 9999 + 2.
      {"BlocksHoldAtMost9999Bytes", unreplaceable, 3, 225,
       Join({Block(kNoPairTable, Slice(unreplaceable, 0, 9999)), Block(kNoPairTable, Slice(unreplaceable, 9999, 19998)),
             Block(kNoPairTable, Slice(unreplaceable, 19998, 20000))})},
      {"ChunkOfTwoFullBlocksGetsNoEmptyThirdBlock", Slice(unreplaceable, 0, 19998), 3, 225,
       Join({Block(kNoPairTable, Slice(unreplaceable, 0, 9999)), Block(kNoPairTable, Slice(unreplaceable, 9999, 19998))})},
      // The byte that brings the distinct values to MaxChars ends the block and belongs to it.
      {"BlockEndsRightAfterTheMaxCharsthValue", {10, 11, 10, 12, 13, 10}, 3, 3,
       Join({Block(kNoPairTable, {10, 11, 10, 12}), Block(kNoPairTable, {13, 10})})},
      {"ChunkEndingOnMaxCharsGetsNoEmptyBlock", {10, 11, 10, 12}, 3, 3, Block(kNoPairTable, {10, 11, 10, 12})},
  };
}

class BytePairExact : public ::testing::TestWithParam<std::tuple<Encoder, ExactCase>> {};

TEST_P(BytePairExact, WritesTheseBlocks) {
  const auto& [encoder, c] = GetParam();
  const Coded coded = Encode(encoder, c.chunk, c.threshold, c.maxChars);
  EXPECT_EQ(coded.length, static_cast<std::int32_t>(c.blocks.size()));
  ASSERT_EQ(coded.out.size(), RoundUpToSector(c.blocks.size()));
  EXPECT_EQ(Bytes(coded.out.begin(), coded.out.begin() + static_cast<std::ptrdiff_t>(c.blocks.size())), c.blocks);
}

INSTANTIATE_TEST_SUITE_P(Cases, BytePairExact,
                         ::testing::Combine(::testing::Values(Encoder::kProduction, Encoder::kReference),
                                            ::testing::ValuesIn(ExactCases())),
                         [](const auto& test) {
                           return EncoderName(std::get<0>(test.param)) + "_" + std::get<1>(test.param).name;
                         });

// L = 6 + n for one block without pair codes: the fill is counted from the first byte, and a
// chunk ending on a multiple of 2048 gets none.
TEST_P(BytePairFormat, ZeroFillUpToTheNextSector) {
  struct Case {
    std::size_t chunkSize;
    std::size_t outSize;
  };
  for (const Case c : {Case{2041, 2048}, Case{2042, 2048}, Case{2043, 4096}, Case{4090, 4096}}) {
    SCOPED_TRACE(c.chunkSize);
    const Coded coded = Encode(GetParam(), Unreplaceable(c.chunkSize), 3, 225);
    ASSERT_EQ(coded.length, static_cast<std::int32_t>(c.chunkSize + 6));
    ASSERT_EQ(coded.out.size(), c.outSize);
    EXPECT_TRUE(std::all_of(coded.out.begin() + coded.length, coded.out.end(), [](std::uint8_t b) { return b == 0; }));
  }
}

// Low byte values leave all 129 codes free; rich enough data uses every one of them, so the
// table is the literal run 0..126, the entry of 127, then one run of 128 pair entries.
TEST_P(BytePairFormat, DataBelow127GetsAllCodesFrom255To127) {
  const Bytes chunk = RandomBytes(9999, 7, 8);
  const Coded coded = Encode(GetParam(), chunk);
  const auto blocks = SplitBlocks(coded.blocks());
  ASSERT_EQ(blocks.size(), 1u);
  const auto table = blocks[0].table;
  ASSERT_EQ(table.size(), 1 + 2 + 1 + 128 * 2u);
  EXPECT_EQ(table[0], 254);
  EXPECT_NE(table[1], 127);  // code 127 is a pair
  EXPECT_EQ(table[3], 127);  // 128 entries follow
  // The first code given out is 255 and was chosen before any other code existed, so both
  // of its bytes are data bytes.
  EXPECT_LT(table.back(), 8);
  EXPECT_LT(table[table.size() - 2], 8);
  Bytes decoded;
  DecodeBytePairBlocks(coded.blocks(), decoded);
  EXPECT_EQ(decoded, chunk);
}

// Without a free code per replacement the packed bytes would stop shrinking; each block of a
// 20000-byte chunk over 4 values expands to 9999, 9999 and 2 bytes.
TEST_P(BytePairFormat, CompressibleBlocksExpandTo9999And9999And2) {
  const Bytes chunk = RandomBytes(20000, 3, 4);
  const Coded coded = Encode(GetParam(), chunk);
  std::vector<std::size_t> sizes;
  for (const BlockView& block : SplitBlocks(coded.blocks())) {
    Bytes decoded;
    DecodeBytePairBlocks(block.whole, decoded);
    sizes.push_back(decoded.size());
  }
  EXPECT_EQ(sizes, (std::vector<std::size_t>{9999, 9999, 2}));
}

// With MaxChars 80 and data over all byte values, every block but the last ends right after
// the first occurrence of its 80th distinct value.
TEST_P(BytePairFormat, MaxCharsEndsEveryBlockOnItsLastNewValue) {
  for (const int maxChars : {80, 225}) {
    SCOPED_TRACE(maxChars);
    const Bytes chunk = RandomBytes(20000, 11, 256);
    const Coded coded = Encode(GetParam(), chunk, 3, maxChars);
    const auto blocks = SplitBlocks(coded.blocks());
    ASSERT_GT(blocks.size(), 20000u / 9999 + 1);
    Bytes all;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      Bytes decoded;
      DecodeBytePairBlocks(blocks[i].whole, decoded);
      const std::set<std::uint8_t> distinct(decoded.begin(), decoded.end());
      if (i + 1 < blocks.size()) {
        ASSERT_EQ(distinct.size(), static_cast<std::size_t>(maxChars)) << "block " << i;
        ASSERT_EQ(std::count(decoded.begin(), decoded.end(), decoded.back()), 1) << "block " << i;
      } else {
        ASSERT_LE(distinct.size(), static_cast<std::size_t>(maxChars));
      }
      all.insert(all.end(), decoded.begin(), decoded.end());
    }
    EXPECT_EQ(all, chunk);
  }
}

// (1,2) occurs 300 times in slot 65, (3,1) 256 times in slot 35: both counts stop at 255,
// and the tie goes to the lower slot, so (3,1) is given code 255 first.
TEST_P(BytePairFormat, CountsStopAt255) {
  Bytes chunk;
  for (int i = 0; i < 300; ++i) chunk.insert(chunk.end(), {1, 2, static_cast<std::uint8_t>(10 + i % 90)});
  for (int i = 0; i < 256; ++i) chunk.insert(chunk.end(), {3, 1, static_cast<std::uint8_t>(10 + i % 90)});
  const Coded coded = Encode(GetParam(), chunk);
  const auto blocks = SplitBlocks(coded.blocks());
  ASSERT_EQ(blocks.size(), 1u);
  const auto table = blocks[0].table;
  ASSERT_GE(table.size(), 2u);
  EXPECT_EQ(Bytes(table.end() - 2, table.end()), (Bytes{3, 1})) << "code 255 should stand for (3,1)";
}

// 9999 bytes over 200 values hold more than 8192 different adjacent pairs: the slot table runs
// full while the block is read, and the pairs without a slot are simply not counted.
TEST_P(BytePairFormat, FullPairTableStillGivesValidBlocks) {
  const Bytes chunk = RandomBytes(9999, 5, 200);
  std::set<int> pairs;
  for (std::size_t i = 0; i + 1 < chunk.size(); ++i) pairs.insert(chunk[i] << 8 | chunk[i + 1]);
  ASSERT_GT(pairs.size(), 8192u) << "the data no longer fills the pair table";

  const Coded coded = Encode(GetParam(), chunk, 3, 225);
  const auto blocks = SplitBlocks(coded.blocks());
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_NE(Bytes(blocks[0].table.begin(), blocks[0].table.end()), kNoPairTable) << "no pair was replaced";
  EXPECT_LT(blocks[0].packed.size(), chunk.size());
  Bytes decoded;
  DecodeBytePairBlocks(coded.blocks(), decoded);
  EXPECT_EQ(decoded, chunk);
}

INSTANTIATE_TEST_SUITE_P(BothEncoders, BytePairFormat,
                         ::testing::Values(Encoder::kProduction, Encoder::kReference),
                         [](const auto& test) { return EncoderName(test.param); });

}  // namespace
}  // namespace quor::test
