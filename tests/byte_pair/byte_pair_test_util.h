// Helpers of the byte-pair tests: run either encoder, cut coded bytes into blocks.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace quor::test {

enum class Encoder { kProduction, kReference };
std::string EncoderName(Encoder which);
void PrintTo(Encoder which, std::ostream* os);  // for GoogleTest's messages

struct Coded {
  Bytes out;           // blocks and zero fill, as the job appends them to the data file
  std::int32_t length; // L, the blocks without the fill
  std::span<const std::uint8_t> blocks() const { return {out.data(), static_cast<std::size_t>(length)}; }
};

// Encodes with a fresh encoder object.
Coded Encode(Encoder which, const Bytes& chunk, int threshold = 3, int maxChars = 168);

// One block of coded data: its pair table, and the packed bytes after the 2-byte length.
struct BlockView {
  std::span<const std::uint8_t> whole;
  std::span<const std::uint8_t> table;
  std::span<const std::uint8_t> packed;
};

// Cuts well-formed blocks apart by walking each pair table; throws on anything else.
std::vector<BlockView> SplitBlocks(std::span<const std::uint8_t> blocks);

// Concatenation of byte lists, for writing expected blocks.
Bytes Join(std::initializer_list<Bytes> parts);

}  // namespace quor::test
