// How a Type 2.X chunk is told apart from a stored one. Layout B marks neither stored chunks
// nor lengths, so a reader takes a chunk for compressed when it begins with a 2-byte length
// shorter than the chunk and a gzip header, and the prefixed member fills the sectors up to
// where the next chunk starts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/format/byte_order.h"
#include "engine/format/cmp_format.h"

namespace quor {

// Whether `head` (the first bytes of a chunk's place in the data file, at least 5 of them)
// reads as a compressed Type 2.X chunk of `chunkLength` source bytes taking `span` bytes.
inline bool LooksLikeCompressedType2XChunk(std::span<const std::uint8_t> head, std::size_t chunkLength,
                                           std::uint64_t span) {
  if (head.size() < kType2XPrefixSize + 3) return false;
  const std::size_t coded = LoadBE16(head.data());
  return coded < chunkLength && head[2] == 0x1F && head[3] == 0x8B && head[4] == 8 &&
         RoundUpToSector(coded + kType2XPrefixSize) == span;
}

}  // namespace quor
