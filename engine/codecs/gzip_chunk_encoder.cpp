// The chunk encoder of Type 2.0 and 2.X.
#include "engine/codecs/gzip_chunk_encoder.h"

#include <zlib.h>

#include <algorithm>

#include "engine/format/cmp_format.h"

namespace quor {

namespace {

constexpr std::uint8_t kMemberHeader[kGzipHeaderSize] = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 0};

void StoreLE32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

std::int32_t CompressChunkGzip(std::span<const std::uint8_t> chunk, std::vector<std::uint8_t>& out,
                               std::uint16_t typeCode, DeflateBackend& backend) {
  const std::size_t framing = kGzipHeaderSize + kGzipTrailerSize;
  const auto stored = static_cast<std::int32_t>(chunk.size());
  // A member that is not shorter than the chunk is of no use: give deflate only the room of
  // one that is, so that incompressible data stop early. One byte more than that, because
  // zlib reports a stream that fills its output exactly as unfinished.
  if (chunk.size() <= framing + 1) return stored;
  const std::size_t room = chunk.size() - framing - 1;
  out.resize(kGzipHeaderSize + room + 1 + kGzipTrailerSize + kSectorSize);

  std::copy(std::begin(kMemberHeader), std::end(kMemberHeader), out.begin());
  const std::size_t deflated = backend.Compress(chunk, std::span(out).subspan(kGzipHeaderSize, room + 1));
  if (deflated == 0 || deflated > room) return stored;

  std::uint8_t* trailer = out.data() + kGzipHeaderSize + deflated;
  StoreLE32(trailer, static_cast<std::uint32_t>(crc32_z(crc32(0L, Z_NULL, 0), chunk.data(), chunk.size())));
  StoreLE32(trailer + 4, static_cast<std::uint32_t>(chunk.size()));
  const std::size_t memberLength = kGzipHeaderSize + deflated + kGzipTrailerSize;

  const std::size_t footprint = memberLength + (IsType2X(typeCode) ? kType2XPrefixSize : 0);
  const std::size_t fill = RoundUpToSector(footprint) - footprint;
  out.resize(memberLength + fill);
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(memberLength), out.end(), std::uint8_t{0});
  return static_cast<std::int32_t>(memberLength);
}

}  // namespace quor
