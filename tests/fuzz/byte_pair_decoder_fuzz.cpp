// Fuzz target of the Type 1.0 block reader: the input is the coded blocks of a chunk. Damaged
// blocks give quor::Error, and no block expands to more than the 9999 bytes a block holds.
#include "engine/byte_pair_decoder.h"
#include "engine/byte_pair_encoder.h"
#include "engine/error.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using quor::fuzz::Require;
  std::vector<std::uint8_t> out;
  try {
    quor::DecodeBytePairBlocks({data, size}, out);
  } catch (const quor::Error& e) {
    Require(e.kind() == quor::ErrorKind::kDamagedData, "decoding fails with another error than damage");
  }
  // A block takes at least 5 bytes: 3 of its pair table (two skips over the codes with one
  // entry between them) and its 2-byte length.
  Require(out.size() <= size / 5 * std::size_t{quor::kPairBlockMaxBytes}, "blocks expand past what they can hold");
  return 0;
}
