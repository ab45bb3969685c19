// The Type 2 chunk encoder and the deflate backends: member framing, settings, fill, the
// stored-chunk boundary and errors.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "engine/codecs/deflate_backend.h"
#include "engine/codecs/gzip_chunk_encoder.h"
#include "engine/error.h"
#include "engine/format/cmp_format.h"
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

Bytes Encode(const Bytes& chunk, const GzipSettings& settings, std::uint16_t typeCode,
             std::int32_t* memberLength = nullptr) {
  const auto backend = MakeDeflateBackend(settings);
  Bytes out;
  const std::int32_t length = CompressChunkGzip(chunk, out, typeCode, *backend);
  if (memberLength) *memberLength = length;
  if (static_cast<std::size_t>(length) < chunk.size()) {
    EXPECT_GE(out.size(), static_cast<std::size_t>(length));
  }
  return out;
}

// A backend that "compresses" any input into `length` bytes of 0xAB: for hitting exact
// member lengths and the stored-chunk boundary.
class FixedLengthBackend final : public DeflateBackend {
 public:
  explicit FixedLengthBackend(std::size_t length) : length_(length) {}
  std::size_t Compress(std::span<const std::uint8_t>, std::span<std::uint8_t> output) override {
    if (length_ > output.size()) return 0;
    std::fill_n(output.begin(), length_, std::uint8_t{0xAB});
    return length_;
  }

 private:
  std::size_t length_;
};

TEST(GzipChunkEncoder, MemberHasFixedHeaderTrailerAndInflatesAlone) {
  const Bytes chunk = test::Text(65536, 1);
  std::int32_t length = 0;
  const Bytes out = Encode(chunk, {}, kType2, &length);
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

struct SettingsCase {
  GzipSettings settings;
  int level;
  int strategy;
};

class GzipSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

// The zlib backend's bytes are zlib's own with the settings' level and strategy: what the
// units' files have always held. (They depend on the zlib release; both sides use the system's.)
TEST_P(GzipSettingsTest, ZlibBodyMatchesZlibWithTheSettingsParameters) {
  const SettingsCase c = GetParam();
  const Bytes chunk = test::RoadRecords(65536, 7);
  std::int32_t length = 0;
  const Bytes out = Encode(chunk, c.settings, kType2, &length);
  const Bytes body(out.begin() + 10, out.begin() + length - 8);
  EXPECT_EQ(body, RawDeflate(chunk, c.level, c.strategy)) << "level " << c.settings.level;
}

INSTANTIATE_TEST_SUITE_P(Settings, GzipSettingsTest,
                         ::testing::Values(SettingsCase{{}, 6, Z_DEFAULT_STRATEGY},
                                           SettingsCase{{6, false}, 6, Z_DEFAULT_STRATEGY},
                                           SettingsCase{{1, false}, 1, Z_DEFAULT_STRATEGY},
                                           SettingsCase{{9, false}, 9, Z_DEFAULT_STRATEGY},
                                           SettingsCase{{0, true}, 6, Z_HUFFMAN_ONLY},
                                           SettingsCase{{1, true}, 1, Z_HUFFMAN_ONLY},
                                           SettingsCase{{9, true}, 9, Z_HUFFMAN_ONLY}));

// Member lengths are framing (18 bytes) plus what the backend gives.
struct FillCase {
  std::uint16_t typeCode;
  std::size_t memberLength;
  std::size_t outputLength;  // member and fill
};

class GzipFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(GzipFill, FillEndsTheFootprintOnASector) {
  const FillCase c = GetParam();
  const Bytes chunk = test::RandomBytes(65536, 3);
  FixedLengthBackend backend(c.memberLength - 18);
  Bytes out;
  const std::int32_t length = CompressChunkGzip(chunk, out, c.typeCode, backend);
  ASSERT_EQ(static_cast<std::size_t>(length), c.memberLength);
  EXPECT_EQ(out.size(), c.outputLength);
  EXPECT_TRUE(std::all_of(out.begin() + length, out.end(), [](std::uint8_t b) { return b == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Footprints, GzipFill,
                         ::testing::Values(FillCase{kType2, 4096, 4096},     // exactly on a sector: no fill
                                           FillCase{kType2, 4097, 6144},     // one byte over: a whole sector more
                                           FillCase{kType2X, 2046, 2046},    // with the 2-byte prefix: 2048
                                           FillCase{kType2X, 2047, 4094},    // prefix pushes it over: 2047 zeros
                                           FillCase{kType2X, 2048, 4094},    // 2046 zeros
                                           FillCase{kType2XIdx, 2046, 2046},  // every Type 2.X code counts the prefix
                                           FillCase{kType2XBmp, 2048, 4094}));

// A member not shorter than its chunk is of no use: the encoder says "store" by giving the
// chunk's own length, exactly at the boundary too.
TEST(GzipChunkEncoder, MemberAsLongAsTheChunkOrLongerMeansStore) {
  const Bytes chunk = test::RandomBytes(5000, 4);
  const struct {
    std::size_t memberLength;
    std::int32_t expected;
  } cases[] = {{4999, 4999}, {5000, 5000}, {5001, 5000}, {70000, 5000}};
  for (const auto& c : cases) {
    FixedLengthBackend backend(c.memberLength - 18);
    Bytes out;
    EXPECT_EQ(CompressChunkGzip(chunk, out, kType2, backend), c.expected) << c.memberLength;
  }
  Bytes out;
  EXPECT_EQ(CompressChunkGzip(test::RandomBytes(65536, 11), out, kType2, *MakeDeflateBackend({})), 65536)
      << "random bytes do not shrink";
}

TEST(GzipChunkEncoder, LibdeflateBackendMakesValidMembersOrSaysWhyNot) {
  GzipSettings fast;
  fast.backend = DeflateBackendKind::kLibdeflate;
  if (const auto problem = DeflateSettingsProblem(fast)) {
    EXPECT_THROW(MakeDeflateBackend(fast), Error) << *problem;
    GTEST_SKIP() << *problem;
  }
  for (const int level : {0, 1, 9}) {
    fast.level = level;
    const Bytes chunk = test::IndexRecords(65536, static_cast<std::uint32_t>(level));
    std::int32_t length = 0;
    const Bytes out = Encode(chunk, fast, kType2X, &length);
    ASSERT_LT(length, 65536);
    EXPECT_EQ((length + 2 + out.size() - static_cast<std::size_t>(length)) % kSectorSize, 0u);
    EXPECT_EQ(InflateGzip(Bytes(out.begin(), out.begin() + length)), chunk);
  }
  // No level given means the level zlib's default stands for.
  const Bytes chunk = test::RoadRecords(65536, 5);
  fast.level = GzipSettings::kDefaultLevel;
  const Bytes byDefault = Encode(chunk, fast, kType2);
  fast.level = 6;
  EXPECT_EQ(byDefault, Encode(chunk, fast, kType2));
  fast.level = 5;
  EXPECT_NE(byDefault, Encode(chunk, fast, kType2)) << "the data cannot tell the levels apart";
  fast.huffmanOnly = true;
  ASSERT_TRUE(DeflateSettingsProblem(fast));
  try {
    MakeDeflateBackend(fast);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kGzip);
    EXPECT_NE(std::string(e.what()).find("Compress GZIP: libdeflate has no Huffman-only"), std::string::npos);
  }
}

}  // namespace
}  // namespace quor
