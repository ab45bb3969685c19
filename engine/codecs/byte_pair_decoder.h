// Reader of Type 1.0 chunks: expands byte-pair blocks back into the chunk's bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quor {

// Expands the blocks in `coded` (back to back, without the zero fill) and appends the bytes
// to `out`. Throws quor::Error (kDamagedData) naming the offset within `coded` when a block is
// damaged: cut short, a pair table past code 255, a packed length above 9999, pair codes that
// lead back to themselves, or packed bytes that expand to more than the 9999 bytes a block
// can hold. Nesting is expanded without recursion, so no input can exhaust the stack, and
// memory use is bounded by the 9999 bytes per block. Bytes of the blocks before the damaged
// one may already have been appended.
void DecodeBytePairBlocks(std::span<const std::uint8_t> coded, std::vector<std::uint8_t>& out);

}  // namespace quor
