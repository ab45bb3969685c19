// The chunk encoder of Type 2.0 and 2.X: one complete gzip member per chunk, then zero fill.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/gz_writer.h"

namespace quor {

// The gzip mode suffix of a run: the level digit (none for zlib's default level), then "h"
// for Huffman-only. Built in this one place for the window and the command line alike.
// `level` is 1 to 9, or 0 for "no digit".
std::string MakeGzipMode(int level, bool huffmanOnly);

// Compresses `chunk` (at most 64 KiB) into one gzip member appended to `out` (empty on entry),
// followed by zero bytes so that the chunk's footprint in the data file ends on a sector
// boundary; for the Type 2.X codes the footprint includes the 2-byte length prefix that the
// job writes in front. Gives the member's length without fill or prefix.
// `gzipMode` is the run's suffix behind "w". `cache` keeps the job's deflate state between
// chunks. Throws quor::Error (kGzip) with a message beginning "Compress GZIP: ".
std::int32_t CompressChunkGzip(std::span<const std::uint8_t> chunk, std::vector<std::uint8_t>& out,
                               std::string_view gzipMode, std::uint16_t typeCode, gz::DeflateCache& cache);

}  // namespace quor
