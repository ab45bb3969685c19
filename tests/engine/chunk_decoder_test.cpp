// The chunk decoder on data files written by the plain rendering of the layout.
#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/codecs/chunk_decoder.h"
#include "engine/format/cmp_format.h"
#include "tests/support/format_oracle.h"
#include "tests/support/test_support.h"

namespace quor {
namespace {

using test::Bytes;

// A Type 2.X chunk is its 2-byte length, the member and fill up to a sector boundary. A member
// of 2046 bytes (modulo 2048) ends on the boundary only with its prefix; members of 2047 and
// 2048 bytes spill into one sector more because of it.
TEST(ChunkDecoder, Type2XMembersThatEndNextToASectorBoundaryDecode) {
  test::TempDir dir;
  for (const std::size_t remainder : {std::size_t{2046}, std::size_t{2047}, std::size_t{0}}) {
    SCOPED_TRACE(remainder);
    const auto wanted = [remainder](std::size_t n, std::size_t m) { return m < n && m % kSectorSize == remainder; };
    const Bytes lastChunk = test::ChunkWithGzipMember(kSectorSize, kSectorSize + 256, wanted);
    Bytes source = test::Text(65536, 1);
    source.insert(source.end(), lastChunk.begin(), lastChunk.end());
    const test::OracleOutput output = test::OracleType2(source, kType2X, Z_DEFAULT_COMPRESSION, Z_DEFAULT_STRATEGY);
    ASSERT_EQ(output.typeCode, kType2X) << "stored as a whole file";
    test::WriteFile(dir / "MAP.DAT", output.dataFile);
    EXPECT_EQ(DecodeDataFile(kType2X, output.header, dir / "MAP.DAT"), source);
  }
}

}  // namespace
}  // namespace quor
