// Reader of Type 1.0 chunks: expands byte-pair blocks back into the chunk's bytes.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quor {

// Expands the blocks in `coded` (back to back, without the zero fill) and appends the bytes
// to `out`. Throws quor::Error (kDamagedData) naming the offset when a block is damaged.
void DecodeBytePairBlocks(std::span<const std::uint8_t> coded, std::vector<std::uint8_t>& out);

}  // namespace quor
