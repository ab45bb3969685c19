// The Type 1.0 block reader: encoded chunks come back whole, and damaged blocks are reported
// as damaged data, with the offset, instead of crashing, hanging or exhausting memory.
#include <gtest/gtest.h>

#include <string>

#include "engine/codecs/byte_pair_decoder.h"
#include "engine/error.h"
#include "tests/byte_pair/byte_pair_test_util.h"

namespace quor::test {
namespace {

struct RoundTripCase {
  const char* name;
  Bytes chunk;
};

TEST(BytePairReader, RoundTripGivesTheChunkBack) {
  const RoundTripCase cases[] = {
      {"IndexRecords", IndexRecords(65536, 1)},
      {"RoadRecords", RoadRecords(65536, 2)},
      {"Text", Text(65536, 3)},
      {"Bitmap", Bitmap(65536, 4)},
      {"RandomOver4Values", RandomBytes(65536, 5, 4)},
      {"RandomOver200Values", RandomBytes(40000, 6, 200)},
      {"RandomOver256Values", RandomBytes(65536, 7, 256)},
      {"RunOfOneByte", Bytes(65536, 0xFF)},
      {"ShortestEncodedChunk", Text(513, 8)},
      {"LastChunkOfOddLength", RoadRecords(12345, 9)},
  };
  for (const RoundTripCase& c : cases) {
    for (const int maxChars : {80, 168, 225}) {
      for (const int threshold : {2, 6}) {
        SCOPED_TRACE(std::string(c.name) + " MaxChars " + std::to_string(maxChars) + " Threshold " +
                     std::to_string(threshold));
        const Coded coded = Encode(Encoder::kProduction, c.chunk, threshold, maxChars);
        Bytes decoded;
        DecodeBytePairBlocks(coded.blocks(), decoded);
        EXPECT_TRUE(decoded == c.chunk);
      }
    }
  }
}

// Codes 1..255 as pairs, code 0 a literal: a table no encoder writes but a reader must handle
// without recursion. Entries: count 128 (code 0 literal) and the entry of code 1, then runs
// of 128 and 126 entries.
Bytes ChainTable(bool doubling) {
  Bytes table = {128};
  for (int v = 1; v <= 255; ++v) {
    if (v == 2) table.push_back(127);
    if (v == 130) table.push_back(125);
    const auto next = static_cast<std::uint8_t>(v == 255 ? 0 : v + 1);
    table.push_back(next);                            // left: the next code of the chain
    table.push_back(doubling ? next : std::uint8_t{0});  // right: the same again, or a zero byte
  }
  return table;
}

TEST(BytePairReader, ChainOf255NestedCodesExpandsWithoutRecursion) {
  Bytes coded = ChainTable(/*doubling=*/false);
  coded.insert(coded.end(), {0, 2, 1, 1});  // two bytes of code 1, 256 zero bytes each
  Bytes decoded;
  DecodeBytePairBlocks(coded, decoded);
  EXPECT_EQ(decoded, Bytes(512, 0));
}

TEST(BytePairReader, BlocksOfTheMaximumSizeExpand) {
  // 9999 packed bytes that each stand for themselves.
  Bytes coded = {254, 127, 254, 255, 0x27, 0x0F};
  coded.insert(coded.end(), 9999, 7);
  Bytes decoded;
  DecodeBytePairBlocks(coded, decoded);
  EXPECT_EQ(decoded, Bytes(9999, 7));
}

struct DamagedCase {
  const char* name;
  Bytes coded;
  std::size_t offset;  // where the message must say the damage is
  const char* what;    // and a word of what it says
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

Bytes ValidBlock() { return {254, 127, 254, 1, 2, 0, 3, 255, 255, 255}; }

std::vector<DamagedCase> DamagedCases() {
  Bytes secondBlockCut = ValidBlock();
  secondBlockCut.push_back(254);
  // 5000 codes of a two-byte pair: one byte more than a block can ever have held.
  Bytes tooLong = {254, 127, 254, 1, 1, 5000 >> 8, 5000 & 0xFF};
  tooLong.insert(tooLong.end(), 5000, 255);
  Bytes exponential = ChainTable(/*doubling=*/true);
  const std::size_t exponentialPacked = exponential.size() + 2;
  exponential.insert(exponential.end(), {0, 1, 1});
  return {
      {"TableCutAfterItsFirstCountByte", {254}, 1, "pair table"},
      {"TableCutInsideAPairEntry", {254, 127, 254, 1}, 4, "pair table"},
      {"TableMissingAfterAValidBlock", secondBlockCut, 11, "pair table"},
      {"LiteralRunSkipsPastCode255", {255, 128, 255}, 2, "skips past code 255"},
      {"EntryRunGoesPastCode255", {254, 127, 200, 201, 60}, 4, "past code 255"},
      {"EntryRunEndsOnePastCode255", {254, 127, 128, 129, 126}, 4, "past code 255"},
      {"LengthMissing", {254, 127, 254, 255}, 4, "packed length"},
      {"LengthCutAfterOneByte", {254, 127, 254, 255, 0}, 5, "packed length"},
      {"LengthAbove9999", {254, 127, 254, 255, 0x27, 0x10}, 4, "10000"},
      {"PackedBytesCutShort", {254, 127, 254, 255, 0, 5, 1, 2, 3}, 6, "packed bytes"},
      {"CodeReferringToItself", {254, 127, 254, 1, 255, 0, 1, 255}, 0, "leads back to code 255"},
      {"TwoCodesReferringToEachOther", {254, 127, 253, 255, 1, 0, 254, 2, 0, 1, 254}, 0, "never end"},
      {"ExpansionOneByteAboveTheBlockMaximum", tooLong, 7, "expand to 10000"},
      {"NestingThatDoublesAtEveryLevel", exponential, exponentialPacked, "expand to"},
  };
}

class BytePairDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(BytePairDamaged, IsReportedWithItsOffset) {
  const DamagedCase& c = GetParam();
  Bytes decoded;
  try {
    DecodeBytePairBlocks(c.coded, decoded);
    ADD_FAILURE() << "damaged block was accepted";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kDamagedData);
    const std::string message = e.what();
    EXPECT_NE(message.find("offset " + std::to_string(c.offset) + ":"), std::string::npos) << message;
    EXPECT_NE(message.find(c.what), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, BytePairDamaged, ::testing::ValuesIn(DamagedCases()),
                         [](const auto& test) { return std::string(test.param.name); });

// Every prefix of a good chunk is either a whole number of blocks or reported as damaged.
TEST(BytePairReader, EveryTruncationIsReportedOrWhole) {
  const Bytes chunk = Text(3000, 10);
  const Coded coded = Encode(Encoder::kProduction, chunk, 3, 80);
  const auto blocks = coded.blocks();
  std::size_t wholeBlockEnds = 0;
  for (std::size_t n = 0; n < blocks.size(); ++n) {
    Bytes decoded;
    try {
      DecodeBytePairBlocks(blocks.first(n), decoded);
      ++wholeBlockEnds;
      EXPECT_EQ(Bytes(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(decoded.size())), decoded);
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::kDamagedData);
    }
  }
  EXPECT_EQ(wholeBlockEnds, SplitBlocks(blocks).size());  // the empty prefix and each block end but the last
}

}  // namespace
}  // namespace quor::test
