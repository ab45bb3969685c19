// A second, deliberately plain rendering of the Type 2 data-file and header layout, written
// from the format's description with zlib called directly. Tests compare the engine's output
// with it byte for byte; deflate bytes come from the same system zlib on both sides.
#pragma once

#include <cstdint>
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

}  // namespace quor::test
