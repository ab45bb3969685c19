// Fuzz target of the Type 1.0 block reader: the input is the coded blocks of a chunk. Damaged
// blocks give quor::Error. Blocks that decode are also cut apart by the tests' own walk of the
// pair tables: each decodes on its own to at most the 9999 bytes a block holds, and together
// they give what the whole input gave.
#include "engine/codecs/byte_pair_decoder.h"
#include "engine/codecs/byte_pair_encoder.h"
#include "engine/error.h"
#include "tests/byte_pair/byte_pair_test_util.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using quor::fuzz::Require;
  std::vector<std::uint8_t> out;
  try {
    quor::DecodeBytePairBlocks({data, size}, out);
  } catch (const quor::Error& e) {
    Require(e.kind() == quor::ErrorKind::kDamagedData, "decoding fails with another error than damage");
    return 0;
  }
  std::vector<std::uint8_t> joined;
  for (const quor::test::BlockView& block : quor::test::SplitBlocks({data, size})) {
    std::vector<std::uint8_t> bytes;
    quor::DecodeBytePairBlocks(block.whole, bytes);
    Require(bytes.size() <= quor::kPairBlockMaxBytes, "a block expands past the bytes it can hold");
    joined.insert(joined.end(), bytes.begin(), bytes.end());
  }
  Require(joined == out, "the blocks decoded one by one differ from the whole");
  return 0;
}
