// The chunk encoder of Type 2.0 and 2.X.
#include "engine/gzip_chunk_encoder.h"

#include <exception>
#include <stdexcept>

#include "engine/cmp_format.h"
#include "engine/error.h"

namespace quor {

// Compresses one chunk into a gzip member through gzopen, gzwrite and gzclose, then zero-fills it
// up to a sector boundary. The suffix built here goes behind "w", so level 6 with Huffman-only
// opens the writer with "w6h". The DeflateCache handed down by the caller carries the deflate
// state from one chunk to the next.
std::string MakeGzipMode(int level, bool huffmanOnly) {
  std::string mode;
  if (level >= 1 && level <= 9) mode += static_cast<char>('0' + level);
  if (huffmanOnly) mode += 'h';
  return mode;
}

namespace {

std::int32_t DeflateIntoMember(std::span<const std::uint8_t> chunk, std::vector<std::uint8_t>& out,
                               std::string_view gzipMode, gz::DeflateCache& cache) {
  std::string mode(1, 'w');
  mode += gzipMode;
  gz::TGzWriter* writer = gz::gzopen(&out, mode, false, &cache);
  if (writer == nullptr) throw std::runtime_error("can't gzopen");

  const auto length = static_cast<std::uint32_t>(chunk.size());
  std::string writeError;
  try {
    if (gz::gzwrite(writer, chunk.data(), length) != static_cast<std::int32_t>(length)) {
      int code = 0;
      // The text has to be fetched now, because gzclose frees the writer that holds it.
      writeError = "gzwrite error: " + gz::gzerrmsg(writer, &code);
    }
  } catch (...) {
    gz::gzabandon(writer);
    throw;
  }
  // The writer is closed whether the write fell short or not; a failed close wins.
  if (gz::gzclose(writer) != 0) throw std::runtime_error("gzclose error");
  if (!writeError.empty()) throw std::runtime_error(writeError);
  // The buffer's size is the member's length only because `out` came in empty.
  return static_cast<std::int32_t>(out.size());
}

}  // namespace

std::int32_t CompressChunkGzip(std::span<const std::uint8_t> chunk, std::vector<std::uint8_t>& out,
                               std::string_view gzipMode, std::uint16_t typeCode, gz::DeflateCache& cache) {
  try {
    const std::int32_t memberLength = DeflateIntoMember(chunk, out, gzipMode, cache);
    // A Type 2.X member of 2047 bytes counts as 2049 with its prefix and gets 2047 zeros to reach
    // 4096; under Type 2.0 the same member gets a single zero.
    const std::size_t footprint = static_cast<std::size_t>(memberLength) + (IsType2X(typeCode) ? kType2XPrefixSize : 0);
    out.resize(out.size() + (RoundUpToSector(footprint) - footprint), 0);
    return memberLength;
  } catch (const std::exception& e) {
    throw Error(ErrorKind::kGzip, std::string("Compress GZIP: ") + e.what());
  }
}

}  // namespace quor
