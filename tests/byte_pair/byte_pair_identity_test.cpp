// The production encoder against the plain rendering: the same bytes on every kind of data
// and at every extreme of MaxChars and Threshold. Its indexes (slots per pair and per
// position, occurrence lists, group bounds, the per-step tables of the new code's pairs) are
// only allowed to be faster, never to choose differently.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/codecs/byte_pair_decoder.h"
#include "engine/codecs/byte_pair_encoder.h"
#include "tests/byte_pair/byte_pair_test_util.h"

namespace quor::test {
namespace {

struct Settings {
  int threshold;
  int maxChars;
};

// The default settings and the four corners of the allowed ranges.
constexpr Settings kDefault{3, 168};
constexpr Settings kCorners[] = {{2, 80}, {6, 80}, {2, 225}, {6, 225}};

struct DataKind {
  std::string name;
  Bytes chunk;
  bool allSettings;  // run at the corners too, not only at the default settings
};

// Long runs of a few values: counts of (v, v) saturate at 255 and later decrements start
// from the cap, where a wrong order of raise and lower shows.
Bytes Runs(std::size_t n, std::uint32_t seed) {
  const Bytes lengths = RandomBytes(n, seed, 256);
  const Bytes values = RandomBytes(n, seed + 1, 3);
  Bytes out;
  for (std::size_t i = 0; out.size() < n; ++i) out.insert(out.end(), lengths[i] + 1u, values[i]);
  out.resize(n);
  return out;
}

// 1 2 1 2 ...: both pairs occur far more than 255 times.
Bytes Alternating(std::size_t n) {
  Bytes out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(1 + i % 2);
  return out;
}

// Runs of one value, of every length from 1 to 40, each ended by another value: the chosen
// pair (a, a) overlaps itself, so that many of its listed positions are not taken; odd runs
// keep a trailing a next to a code; and the counts of (code, a) are raised and lowered in
// turn down to the floor of 1, where a count outlives an occurrence.
Bytes RunsOfEveryLength(std::size_t n) {
  Bytes out;
  for (std::size_t k = 0; out.size() < n; ++k) {
    out.insert(out.end(), 1 + k % 40, 'a');
    out.push_back(static_cast<std::uint8_t>('b' + k % 3));
  }
  out.resize(n);
  return out;
}

// One short random word repeated: codes are made of codes, up to the last free code, and
// every occurrence has codes as neighbours.
Bytes RepeatedWord(std::size_t n, std::size_t wordLength, std::uint32_t seed) {
  const Bytes word = RandomBytes(wordLength, seed, 100);
  Bytes out;
  while (out.size() < n) out.insert(out.end(), word.begin(), word.end());
  out.resize(n);
  return out;
}

// A repeated word, then random bytes over 200 values: read as one block (MaxChars 225), they
// leave a few hundred slots free, which the first replacements of the word's pairs take;
// after that the pairs that replacements make find no free slot.
Bytes WordThenFullTable(std::uint32_t seed) {
  return Join({RepeatedWord(1000, 10, seed), RandomBytes(8999, seed + 1, 200)});
}

// A chunk whose last byte is the MaxChars-th distinct value of its block: two full blocks of
// 4 values, then 100 more bytes of them and the values 4 .. maxChars - 1.
Bytes EndsOnMaxChars(int maxChars, std::uint32_t seed) {
  Bytes out = RandomBytes(2 * 9999 + 100, seed, 4);
  for (int v = 4; v < maxChars; ++v) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

std::vector<DataKind> Kinds() {
  constexpr std::size_t kChunk = 65536;
  constexpr std::size_t kSmall = 24 * 1024;  // for the kinds run at every setting
  return {
      {"IndexRecords", IndexRecords(kChunk, 1), false},
      {"IndexRecordsSmall", IndexRecords(kSmall, 2), true},
      {"RoadRecords", RoadRecords(kChunk, 3), false},
      {"RoadRecordsSmall", RoadRecords(kSmall, 4), true},
      {"Text", Text(kChunk, 5), false},
      {"TextSmall", Text(kSmall, 6), true},
      {"Bitmap", Bitmap(kChunk, 7), false},
      {"BitmapSmall", Bitmap(kSmall, 8), true},
      {"RandomOver2Values", RandomBytes(kSmall, 9, 2), true},
      {"RandomOver16Values", RandomBytes(kSmall, 10, 16), true},
      {"RandomOver64Values", RandomBytes(kSmall, 11, 64), true},
      // ~8100 distinct pairs when read: the table runs full during the replacement steps.
      {"RandomOver150Values", RandomBytes(kSmall, 12, 150), true},
      // more than 8192 distinct pairs: the table runs full while the block is read.
      {"RandomOver200Values", RandomBytes(kSmall, 13, 200), true},
      {"RandomOver256Values", RandomBytes(kChunk, 14, 256), true},
      {"RunOfOneByte", Bytes(kChunk, 0x41), true},
      {"AlternatingPairSaturatesCounts", Alternating(kChunk), true},
      {"RunsOfFewValues", Runs(kSmall, 16), true},
      {"TextThenRandom", Join({Text(kSmall / 2, 17), RandomBytes(kSmall / 2, 18, 256)}), true},
      {"RunsOfEveryLength", RunsOfEveryLength(kSmall), true},
      {"RepeatedWord7", RepeatedWord(kSmall, 7, 23), true},
      {"RepeatedWord61", RepeatedWord(kChunk, 61, 24), false},
      {"WordThenFullTable", WordThenFullTable(25), true},
      {"Exactly9999Bytes", RandomBytes(9999, 19, 5), true},
      {"Exactly19998Bytes", RandomBytes(19998, 20, 5), true},
      {"ChunkOf513Bytes", Text(513, 21), true},
      // The value 253 in a block that gets every other code from 255 down to 127: the run of
      // pair entries from code 128 reaches 253 with 125 entries and still takes it in, the
      // last place where a run may.
      {"PairRunTakesInALiteralAtItsLimit", Join({RandomBytes(9998, 7, 8), {253}}), false},
  };
}

struct IdentityCase {
  std::string name;
  Bytes chunk;
  Settings settings;
};
void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name << " (" << c.chunk.size() << " bytes)"; }

std::vector<IdentityCase> IdentityCases() {
  std::vector<IdentityCase> cases;
  const auto add = [&](const std::string& name, const Bytes& chunk, Settings s) {
    cases.push_back({name + "_Threshold" + std::to_string(s.threshold) + "_MaxChars" + std::to_string(s.maxChars),
                     chunk, s});
  };
  for (const DataKind& kind : Kinds()) {
    add(kind.name, kind.chunk, kDefault);
    if (kind.allSettings) {
      for (const Settings s : kCorners) add(kind.name, kind.chunk, s);
    }
  }
  for (const int maxChars : {80, 168, 225}) add("EndsOnMaxChars", EndsOnMaxChars(maxChars, 22), {3, maxChars});
  return cases;
}

class BytePairIdentity : public ::testing::TestWithParam<IdentityCase> {
 protected:
  // One production encoder for every case, as a job reuses its own for every chunk: state
  // left over from an earlier chunk or setting must not change a later one.
  static void SetUpTestSuite() { encoder_ = std::make_unique<BytePairEncoder>(); }
  static void TearDownTestSuite() { encoder_.reset(); }
  static std::unique_ptr<BytePairEncoder> encoder_;
};

std::unique_ptr<BytePairEncoder> BytePairIdentity::encoder_;

TEST_P(BytePairIdentity, ProductionMatchesPlainRendering) {
  const IdentityCase& c = GetParam();
  const Coded expected = Encode(Encoder::kReference, c.chunk, c.settings.threshold, c.settings.maxChars);

  Coded actual;
  actual.length = encoder_->EncodeChunkPairs(c.chunk, actual.out, c.settings.threshold, c.settings.maxChars);

  ASSERT_EQ(actual.length, expected.length);
  ASSERT_EQ(actual.out.size(), expected.out.size());
  const auto mismatch = std::mismatch(actual.out.begin(), actual.out.end(), expected.out.begin());
  ASSERT_TRUE(mismatch.first == actual.out.end())
      << "first difference at offset " << (mismatch.first - actual.out.begin()) << ": "
      << int{*mismatch.first} << " instead of " << int{*mismatch.second};

  Bytes decoded;
  DecodeBytePairBlocks(actual.blocks(), decoded);
  EXPECT_TRUE(decoded == c.chunk) << "blocks do not expand to the chunk";
}

INSTANTIATE_TEST_SUITE_P(Data, BytePairIdentity, ::testing::ValuesIn(IdentityCases()),
                         [](const auto& test) { return test.param.name; });

}  // namespace
}  // namespace quor::test
