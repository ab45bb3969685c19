// The gzip writer and the Type 2 chunk encoder: member framing, modes, fill and errors.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "engine/cmp_format.h"
#include "engine/error.h"
#include "engine/gz_writer.h"
#include "engine/gzip_chunk_encoder.h"
#include "tests/support/test_support.h"

namespace quor {
namespace {

using test::Bytes;

Bytes InflateGzip(const Bytes& member) {
  z_stream s{};
  EXPECT_EQ(inflateInit2(&s, 16 + MAX_WBITS), Z_OK);
  Bytes out(1 << 20);
  s.next_in = const_cast<Bytef*>(member.data());
  s.avail_in = static_cast<uInt>(member.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&s, Z_FINISH), Z_STREAM_END);
  EXPECT_EQ(s.avail_in, 0u) << "bytes after the member";
  out.resize(s.total_out);
  inflateEnd(&s);
  return out;
}

// Deflates with zlib directly, for comparing the deflate body of a member.
Bytes RawDeflate(const Bytes& data, int level, int strategy) {
  z_stream s{};
  EXPECT_EQ(deflateInit2(&s, level, Z_DEFLATED, -15, 8, strategy), Z_OK);
  Bytes out(deflateBound(&s, data.size()));
  s.next_in = const_cast<Bytef*>(data.data());
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

Bytes Encode(const Bytes& chunk, const std::string& mode, std::uint16_t typeCode, std::int32_t* memberLength = nullptr) {
  gz::DeflateCache cache;
  Bytes out;
  const std::int32_t length = CompressChunkGzip(chunk, out, mode, typeCode, cache);
  if (memberLength) *memberLength = length;
  return out;
}

TEST(GzipChunkEncoder, MemberHasFixedHeaderTrailerAndInflatesAlone) {
  const Bytes chunk = test::Text(65536, 1);
  std::int32_t length = 0;
  const Bytes out = Encode(chunk, "", kType2, &length);
  const Bytes member(out.begin(), out.begin() + length);
  const Bytes header = {0x1F, 0x8B, 0x08, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_TRUE(std::equal(header.begin(), header.end(), member.begin()));
  // The trailer holds the CRC-32 and the length, least significant byte first: 00 00 01 00 for 64 KiB.
  const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, chunk.data(), static_cast<uInt>(chunk.size())));
  const std::uint8_t* trailer = member.data() + member.size() - 8;
  EXPECT_EQ(trailer[0] | trailer[1] << 8 | trailer[2] << 16 | static_cast<std::uint32_t>(trailer[3]) << 24, crc);
  EXPECT_EQ(Bytes(trailer + 4, trailer + 8), (Bytes{0x00, 0x00, 0x01, 0x00}));
  EXPECT_EQ(InflateGzip(member), chunk);
}

struct ModeCase {
  const char* mode;
  int level;
  int strategy;
};

class GzipModes : public ::testing::TestWithParam<ModeCase> {};

// The mode's digit is the level (none: zlib's default, level 6); "f" and "h" choose the
// strategy, the later one winning; other characters are ignored.
TEST_P(GzipModes, DeflateBodyMatchesZlibWithTheModesParameters) {
  const ModeCase c = GetParam();
  const Bytes chunk = test::RoadRecords(65536, 7);
  std::int32_t length = 0;
  const Bytes out = Encode(chunk, c.mode, kType2, &length);
  const Bytes body(out.begin() + 10, out.begin() + length - 8);
  EXPECT_EQ(body, RawDeflate(chunk, c.level, c.strategy)) << "mode w" << c.mode;
}

INSTANTIATE_TEST_SUITE_P(Modes, GzipModes,
                         ::testing::Values(ModeCase{"", 6, Z_DEFAULT_STRATEGY}, ModeCase{"6", 6, Z_DEFAULT_STRATEGY},
                                           ModeCase{"1", 1, Z_DEFAULT_STRATEGY}, ModeCase{"9", 9, Z_DEFAULT_STRATEGY},
                                           ModeCase{"h", 6, Z_HUFFMAN_ONLY}, ModeCase{"1h", 1, Z_HUFFMAN_ONLY},
                                           ModeCase{"9h", 9, Z_HUFFMAN_ONLY}, ModeCase{"f", 6, Z_FILTERED},
                                           ModeCase{"hf", 6, Z_FILTERED}, ModeCase{"fh", 6, Z_HUFFMAN_ONLY},
                                           ModeCase{"37", 7, Z_DEFAULT_STRATEGY}, ModeCase{"x2", 2, Z_DEFAULT_STRATEGY}));

TEST(GzipChunkEncoder, MakeGzipModeLeavesTheDigitOutForTheDefaultLevel) {
  EXPECT_EQ(MakeGzipMode(0, false), "");
  EXPECT_EQ(MakeGzipMode(0, true), "h");
  EXPECT_EQ(MakeGzipMode(1, true), "1h");
  EXPECT_EQ(MakeGzipMode(9, false), "9");
}

// With level 0 deflate stores the chunk, so the member length is the chunk length + 23
// (10 header, 5 stored-block header, 8 trailer): that lets us hit exact member lengths.
struct FillCase {
  std::uint16_t typeCode;
  std::size_t memberLength;
  std::size_t outputLength;  // member and fill
};

class GzipFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(GzipFill, FillEndsTheFootprintOnASector) {
  const FillCase c = GetParam();
  const Bytes chunk = test::RandomBytes(c.memberLength - 23, 3);
  std::int32_t length = 0;
  const Bytes out = Encode(chunk, "0", c.typeCode, &length);
  ASSERT_EQ(static_cast<std::size_t>(length), c.memberLength);
  EXPECT_EQ(out.size(), c.outputLength);
  EXPECT_TRUE(std::all_of(out.begin() + length, out.end(), [](std::uint8_t b) { return b == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Footprints, GzipFill,
                         ::testing::Values(FillCase{kType2, 4096, 4096},     // exactly on a sector: no fill
                                           FillCase{kType2, 4097, 6144},     // one byte over: a whole sector more
                                           FillCase{kType2X, 2046, 2046},    // with the 2-byte prefix: 2048
                                           FillCase{kType2X, 2048, 4094},    // prefix pushes it over: 2046 zeros
                                           FillCase{kType2XIdx, 2046, 2046},  // every Type 2.X code counts the prefix
                                           FillCase{kType2XBmp, 2048, 4094}));

TEST(GzipChunkEncoder, IncompressibleChunkStillGivesTheWholeMemberLength) {
  const Bytes chunk = test::RandomBytes(65536, 11);
  std::int32_t length = 0;
  const Bytes out = Encode(chunk, "", kType2, &length);
  EXPECT_GT(length, 65536);
  EXPECT_EQ(out.size() % kSectorSize, 0u);
  EXPECT_EQ(InflateGzip(Bytes(out.begin(), out.begin() + length)), chunk);
}

// Reusing one deflate state with deflateReset must give the bytes of a fresh state per chunk,
// also when the mode changes between chunks.
TEST(GzipChunkEncoder, KeptDeflateStateGivesTheSameBytesAsAFreshOne) {
  gz::DeflateCache kept;
  const std::string modes[] = {"", "", "9", "h", "", "1h", "1h"};
  for (std::uint32_t i = 0; i < std::size(modes); ++i) {
    const Bytes chunk = i % 2 ? test::IndexRecords(65536, i) : test::Text(40000 + i, i);
    Bytes withKept, withFresh;
    gz::DeflateCache fresh;
    CompressChunkGzip(chunk, withKept, modes[i], kType2, kept);
    CompressChunkGzip(chunk, withFresh, modes[i], kType2, fresh);
    EXPECT_EQ(withKept, withFresh) << "chunk " << i << " mode w" << modes[i];
  }
}

TEST(GzipChunkEncoder, FailuresCarryThePrefix) {
  gz::DeflateCache cache;
  Bytes out;
  const Bytes chunk = test::Text(1000, 5);
  CompressChunkGzip(chunk, out, "", kType2, cache);
  deflateEnd(&cache.stream);  // a kept state that can no longer be reset makes the next open fail
  out.clear();
  try {
    CompressChunkGzip(chunk, out, "", kType2, cache);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kGzip);
    EXPECT_STREQ(e.what(), "Compress GZIP: can't gzopen");
  }
  // The broken state was dropped: the next chunk starts a new one.
  out.clear();
  EXPECT_GT(CompressChunkGzip(chunk, out, "", kType2, cache), 0);
}

TEST(GzWriter, OpenRefusesMissingTargetEmptyModeAndModeWithoutW) {
  gz::Target target;
  EXPECT_EQ(gz::gzopen(nullptr, "w", false), nullptr);
  EXPECT_EQ(gz::gzopen(&target, "", false), nullptr);
  EXPECT_EQ(gz::gzopen(&target, "r9", false), nullptr);
  EXPECT_TRUE(target.empty()) << "a refused open leaves the target untouched";
}

TEST(GzWriter, CallsWithoutAWriterGiveStreamError) {
  const std::uint8_t byte = 0;
  EXPECT_EQ(gz::gzwrite(nullptr, &byte, 1), -2);
  EXPECT_EQ(gz::gzclose(nullptr), -2);
}

TEST(GzWriter, OwnedTargetIsFreedWithTheWriter) {
  auto* target = new gz::Target;
  gz::TGzWriter* w = gz::gzopen(target, "w", true);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(target->size(), 10u);
  EXPECT_EQ(gz::gzclose(w), 0);  // LeakSanitizer reports the target if it was not freed
}

TEST(GzWriter, ErrorMessagesUseZlibTextsBehindStream) {
  gz::Target target;
  gz::TGzWriter* w = gz::gzopen(&target, "w", false);
  ASSERT_NE(w, nullptr);
  int code = 99;
  EXPECT_EQ(gz::gzerrmsg(w, &code), "");
  EXPECT_EQ(code, 0);

  w->error = Z_STREAM_ERROR;
  EXPECT_EQ(gz::gzerrmsg(w, &code), "Stream: stream error");
  EXPECT_EQ(code, Z_STREAM_ERROR);
  w->error = Z_BUF_ERROR;
  EXPECT_EQ(gz::gzerrmsg(w, &code), "Stream: buffer error");

  char longMessage[200];
  std::memset(longMessage, 'x', sizeof longMessage - 1);
  longMessage[sizeof longMessage - 1] = 0;
  w->stream->msg = longMessage;
  const std::string text = gz::gzerrmsg(w, &code);
  EXPECT_EQ(text.size(), 79u);
  EXPECT_EQ(text.substr(0, 9), "Stream: x");
  w->stream->msg = nullptr;
  w->error = 0;
  EXPECT_EQ(gz::gzclose(w), 0);
}

TEST(GzWriter, CloseAfterADeflateFailureReportsItAndWritesNoTrailer) {
  gz::Target target;
  gz::TGzWriter* w = gz::gzopen(&target, "w", false);
  ASSERT_NE(w, nullptr);
  // A stream whose state was torn down makes every deflate call fail with Z_STREAM_ERROR.
  deflateEnd(w->stream);
  const std::uint8_t data[100] = {};
  EXPECT_EQ(gz::gzwrite(w, data, sizeof data), 0);
  int code = 0;
  EXPECT_EQ(gz::gzerrmsg(w, &code), "Stream: stream error");
  EXPECT_LT(gz::gzclose(w), 0);
  EXPECT_EQ(target.size(), 10u) << "no trailer after a failed finish";
}

}  // namespace
}  // namespace quor
