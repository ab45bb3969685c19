// A second, deliberately plain rendering of the Type 2 data-file and header layout, written
// from the format's description with zlib called directly. Tests compare the engine's output
// with it byte for byte; deflate bytes come from the same system zlib on both sides.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace quor::test {

struct OracleOutput {
  std::vector<std::uint8_t> dataFile;
  std::vector<std::uint8_t> header;  // empty for a stored file
  std::uint16_t typeCode = 0;
};

// `typeCode` is 2, 0x0102, 0x0202 or 0x0302; `level` -1 (zlib's default) or 0 to 9;
// `strategy` a zlib strategy.
OracleOutput OracleType2(const std::vector<std::uint8_t>& source, std::uint16_t typeCode, int level, int strategy);

// For the rules that turn on a member's exact length: a chunk of `from` to `to` - 1 bytes whose
// gzip member at zlib's default level has a length m with wanted(chunk length n, m). Chunks
// are cut from streams of random bytes over 200 values, shortest first, one stream after
// another. Such bytes deflate to about 95% of their length plus a fixed cost, so m - n falls
// slowly from positive to negative as the chunk grows, and one byte more mostly lengthens the
// member by 0 or 1: most lengths near n are met in each stream. Fails the test when no chunk
// qualifies.
std::vector<std::uint8_t> ChunkWithGzipMember(std::size_t from, std::size_t to,
                                              const std::function<bool(std::size_t n, std::size_t m)>& wanted);

}  // namespace quor::test
