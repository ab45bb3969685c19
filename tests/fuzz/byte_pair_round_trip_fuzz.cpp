// Fuzz target of the Type 1.0 byte-pair encoder: the input's first byte picks the threshold
// and the distinct byte values per block, the rest (up to 64 KiB) is the chunk. The blocks the
// encoder writes decode back to the chunk, their zero fill ends on a sector boundary, and
// they are byte for byte those of the plain step-by-step rendering kept with the tests.
#include <algorithm>
#include <memory>

#include "engine/codecs/byte_pair_decoder.h"
#include "engine/codecs/byte_pair_encoder.h"
#include "engine/format/cmp_format.h"
#include "tests/byte_pair/reference_byte_pair_encoder.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using quor::fuzz::Require;
  if (size == 0) return 0;
  // Threshold 2 to 6 and 80 to 225 distinct values, the ranges the settings allow.
  const int threshold = 2 + data[0] % 5;
  const int maxChars = 80 + data[0] / 5 % 146;
  const std::span<const std::uint8_t> chunk(data + 1, std::min(size - 1, quor::kChunkSize));

  // One encoder for every input, as one job encodes chunk after chunk: what a chunk leaves in
  // the work area must not change the next one's blocks.
  static const auto encoder = std::make_unique<quor::BytePairEncoder>();
  std::vector<std::uint8_t> coded;
  const std::int32_t length = encoder->EncodeChunkPairs(chunk, coded, threshold, maxChars);
  Require(length >= 0 && static_cast<std::size_t>(length) <= coded.size(), "the blocks' length is not within the output");
  Require(coded.size() == quor::RoundUpToSector(static_cast<std::size_t>(length)),
          "the zero fill does not end on the first sector boundary after the blocks");
  Require(std::all_of(coded.begin() + length, coded.end(), [](std::uint8_t b) { return b == 0; }),
          "the fill after the blocks is not zero");

  std::vector<std::uint8_t> decoded;
  quor::DecodeBytePairBlocks(std::span(coded).first(static_cast<std::size_t>(length)), decoded);
  Require(std::equal(decoded.begin(), decoded.end(), chunk.begin(), chunk.end()), "the blocks do not decode to the chunk");

  static const auto reference = std::make_unique<quor::test::ReferenceBytePairEncoder>();
  std::vector<std::uint8_t> expected;
  const std::int32_t expectedLength = reference->EncodeChunkPairs(chunk, expected, threshold, maxChars);
  Require(length == expectedLength && coded == expected, "the blocks differ from the plain rendering's");
  return 0;
}
