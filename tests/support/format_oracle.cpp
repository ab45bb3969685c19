// A plain rendering of the Type 2 layout for comparison.
#include "tests/support/format_oracle.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>

#include "tests/support/test_support.h"

namespace quor::test {

namespace {

// Cuts a source into chunks of 65536 bytes, compresses each with zlib and lays out the data file
// and header of the Type 2 family. OracleType2 places all chunks first, noting start sectors and
// member lengths, because the header tables depend on where they landed. ChunkWithGzipMember
// searches for input of a wanted compressed size with the same member builder, so its lengths are
// those OracleType2 gets at default level and strategy.
void PutBE(std::vector<std::uint8_t>& out, std::uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The gzip trailer is little-endian, unlike the header fields: 0x12345678 goes out as 78 56 34 12.
void PutLE32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// One gzip member: fixed 10-byte header, raw deflate of the whole chunk, CRC-32, length.
std::vector<std::uint8_t> GzipMember(const std::uint8_t* data, std::size_t n, int level, int strategy) {
  z_stream s{};
  // Negative window bits ask for raw deflate with a 32 KB window, as the gzip header and trailer
  // are added by hand below.
  if (deflateInit2(&s, level, Z_DEFLATED, -15, 8, strategy) != Z_OK) throw std::runtime_error("deflateInit2");
  // Room for the worst case lets one Z_FINISH call complete the stream; any other result throws.
  std::vector<std::uint8_t> body(deflateBound(&s, n) + 64);
  s.next_in = const_cast<Bytef*>(data);
  s.avail_in = static_cast<uInt>(n);
  s.next_out = body.data();
  s.avail_out = static_cast<uInt>(body.size());
  if (deflate(&s, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("deflate");
  body.resize(s.total_out);
  deflateEnd(&s);
  std::vector<std::uint8_t> member = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 0};
  member.reserve(member.size() + body.size() + 8);  // body and trailer, in one allocation
  member.insert(member.end(), body.begin(), body.end());
  PutLE32(member, static_cast<std::uint32_t>(crc32(0, data, static_cast<uInt>(n))));
  PutLE32(member, static_cast<std::uint32_t>(n));
  return member;
}

}  // namespace

std::vector<std::uint8_t> ChunkWithGzipMember(std::size_t from, std::size_t to,
                                              const std::function<bool(std::size_t n, std::size_t m)>& wanted) {
  constexpr std::uint32_t kStreams = 16;
  for (std::uint32_t seed = 1; seed <= kStreams; ++seed) {
    const Bytes stream = RandomBytes(to, seed, 200);
    // Each candidate is a prefix of the same stream, and the first that qualifies wins; length
    // `to` itself is not tried.
    for (std::size_t n = from; n < to; ++n) {
      const std::size_t m = GzipMember(stream.data(), n, Z_DEFAULT_COMPRESSION, Z_DEFAULT_STRATEGY).size();
      if (wanted(n, m)) return Bytes(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(n));
    }
  }
  ADD_FAILURE() << "no chunk of " << from << " to " << to - 1 << " bytes has the wanted gzip member";
  return {};
}

OracleOutput OracleType2(const std::vector<std::uint8_t>& source, std::uint16_t typeCode, int level, int strategy) {
  const bool prefixed = typeCode != 2;
  // Rounds up: 65536 bytes make one chunk, 65537 make two, and an empty source none.
  const std::size_t n = (source.size() + 65535) / 65536;
  OracleOutput out;
  out.typeCode = typeCode;
  std::vector<std::uint32_t> sectors;
  std::vector<std::uint16_t> lengths;
  for (std::size_t k = 0; k < n; ++k) {
    const std::size_t begin = k * 65536;
    const std::size_t len = std::min<std::size_t>(65536, source.size() - begin);
    // The division is exact, since compressed chunks are padded and a full stored chunk is 32
    // sectors; only the last chunk can end off a boundary.
    sectors.push_back(static_cast<std::uint32_t>(out.dataFile.size() / 2048));
    const auto member = GzipMember(source.data() + begin, len, level, strategy);
    // A member that saves nothing is dropped for the raw bytes, without prefix or padding, and
    // length 0 records that.
    if (member.size() >= len) {
      out.dataFile.insert(out.dataFile.end(), source.begin() + static_cast<std::ptrdiff_t>(begin),
                          source.begin() + static_cast<std::ptrdiff_t>(begin + len));
      lengths.push_back(0);
      continue;
    }
    // Padding counts from here, so the prefix is included: a 2046-byte member fills one sector, a
    // 2047-byte one takes two.
    const std::size_t chunkStart = out.dataFile.size();
    if (prefixed) PutBE(out.dataFile, member.size(), 2);
    out.dataFile.insert(out.dataFile.end(), member.begin(), member.end());
    while ((out.dataFile.size() - chunkStart) % 2048 != 0) out.dataFile.push_back(0);
    lengths.push_back(static_cast<std::uint16_t>(member.size()));
  }
  // Padding can undo the gain: 3000 bytes with a 2100-byte member need 4096, so the source is
  // stored. An empty source also ends here, so the header code has at least one chunk.
  if (out.dataFile.size() >= source.size()) {
    out.dataFile = source;
    out.typeCode = 0;
    return out;
  }
  out.header = {'B', 'C', 'M', 'P'};
  PutBE(out.header, n, 4);
  PutBE(out.header, source.size(), 4);
  if (!prefixed) {
    for (auto s : sectors) PutBE(out.header, s, 4);
    for (auto l : lengths) PutBE(out.header, l, 2);
    return out;
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> groups = {{0, 0}};
  for (std::size_t k = 0; k + 1 < n; ++k) {
    // The new group starts at the last chunk before the crossing. With sectors 65530 and 65540 it
    // is {k, 65530}, giving offsets 0 and 10.
    if (sectors[k] / 65536 != sectors[k + 1] / 65536) groups.push_back({static_cast<std::uint32_t>(k), sectors[k]});
  }
  PutBE(out.header, groups.size(), 4);
  for (auto [first, base] : groups) {
    PutBE(out.header, first, 4);
    PutBE(out.header, base, 4);
  }
  for (std::size_t k = 0; k < n; ++k) {
    std::uint32_t base = 0;
    for (auto [first, b] : groups) {
      // Groups ascend by first chunk, so the last match is the one in force.
      if (first <= k) base = b;
    }
    PutBE(out.header, (sectors[k] - base) % 65536, 2);
  }
  // An odd count of two-byte offsets is filled up to a multiple of four bytes: three offsets take
  // 6 bytes plus 2.
  if (n % 2) PutBE(out.header, 0, 2);
  return out;
}

}  // namespace quor::test
