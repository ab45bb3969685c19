// Helpers of the byte-pair tests.
#include "tests/byte_pair/byte_pair_test_util.h"

#include <memory>
#include <stdexcept>

#include "engine/codecs/byte_pair_encoder.h"
#include "tests/byte_pair/reference_byte_pair_encoder.h"

namespace quor::test {

std::string EncoderName(Encoder which) { return which == Encoder::kProduction ? "production" : "reference"; }

void PrintTo(Encoder which, std::ostream* os) { *os << EncoderName(which); }

// Builds a fresh encoder on each call, so no state carries over from an earlier chunk or setting.
Coded Encode(Encoder which, const Bytes& chunk, int threshold, int maxChars) {
  Coded coded;
  if (which == Encoder::kProduction) {
    auto encoder = std::make_unique<BytePairEncoder>();  // too big for a comfortable stack frame
    coded.length = encoder->EncodeChunkPairs(chunk, coded.out, threshold, maxChars);
  } else {
    auto encoder = std::make_unique<ReferenceBytePairEncoder>();
    coded.length = encoder->EncodeChunkPairs(chunk, coded.out, threshold, maxChars);
  }
  return coded;
}

// Finds the block bounds from counts and lengths alone, without expanding any code. Empty input
// gives an empty list; a cut block or overrun table throws.
std::vector<BlockView> SplitBlocks(std::span<const std::uint8_t> blocks) {
  std::vector<BlockView> views;
  std::size_t pos = 0;
  // Has to run before each advance of pos: past the end, the unsigned subtraction would wrap round
  // and let reads through.
  const auto need = [&](std::size_t n) {
    if (blocks.size() - pos < n) throw std::runtime_error("block cut short at " + std::to_string(pos));
  };
  while (pos < blocks.size()) {
    const std::size_t start = pos;
    // Count bytes of 128 and more skip literal codes, then one entry follows unless code 256
    // was reached; smaller count bytes announce count + 1 entries. A pair entry has 2 bytes.
    int code = 0;
    // A first byte equal to its own code marks a literal, which ends there.
    const auto entry = [&] {
      need(1);
      if (blocks[pos++] != code) {
        need(1);
        ++pos;
      }
      ++code;
    };
    while (code < 256) {
      need(1);
      const int count = blocks[pos++];
      if (count >= 128) {
        // With table 254 127 254 255, code goes from 0 to 127, to 128 after the entry, then to 255
        // and 256.
        code += count - 127;
        if (code < 256) entry();
      } else {
        for (int k = 0; k <= count; ++k) entry();
      }
    }
    // The loop also ends when a run overshoots: count byte 255 at code 200 gives 328.
    if (code != 256) throw std::runtime_error("pair table overruns code 255 in block at " + std::to_string(start));
    const std::size_t tableEnd = pos;
    need(2);
    const std::size_t packedLength = std::size_t{blocks[pos]} << 8 | blocks[pos + 1];
    pos += 2;
    need(packedLength);
    pos += packedLength;
    // Subspans copy nothing; they point into the caller's bytes.
    views.push_back({blocks.subspan(start, pos - start), blocks.subspan(start, tableEnd - start),
                     blocks.subspan(pos - packedLength, packedLength)});
  }
  return views;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace quor::test
