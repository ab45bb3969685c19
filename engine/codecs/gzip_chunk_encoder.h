// The chunk encoder of Type 2.0 and 2.X: one complete gzip member per chunk, then zero fill.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/codecs/deflate_backend.h"

namespace quor {

// Every member has the same ten header bytes (no name, no time stamp, XFL 0, OS 0) and ends
// with the CRC-32 and the length of the chunk, little-endian as gzip has them.
inline constexpr std::size_t kGzipHeaderSize = 10;
inline constexpr std::size_t kGzipTrailerSize = 8;

// Compresses `chunk` (at most 64 KiB) into one gzip member, written to `out` (resized as
// needed), followed by zero bytes so that the chunk's footprint in the data file ends on a
// sector boundary; for the Type 2.X codes the footprint includes the 2-byte length prefix that
// the writer puts in front. Gives L, the member's length without fill or prefix; when the
// member would not be shorter than the chunk, gives the chunk's length instead (the chunk is
// then stored) and `out` holds nothing of use. The member's framing does not depend on the
// backend. Throws quor::Error (kGzip) with a message beginning "Compress GZIP: ".
std::int32_t CompressChunkGzip(std::span<const std::uint8_t> chunk, std::vector<std::uint8_t>& out,
                               std::uint16_t typeCode, DeflateBackend& backend);

}  // namespace quor
