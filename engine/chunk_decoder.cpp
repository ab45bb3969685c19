// Decoding data files back into their sources.
#include "engine/chunk_decoder.h"

#include <zlib.h>

#include <algorithm>
#include <string>

#include "engine/byte_order.h"
#include "engine/byte_pair_decoder.h"
#include "engine/cmp_format.h"
#include "engine/error.h"
#include "engine/file_io.h"
#include "engine/path_text.h"
#include "engine/type2x_chunk.h"

namespace quor {

namespace {

// Rebuilds a source from its data file by walking the chunks front to back and passing each one's
// decoded bytes to a callback. ChunkDecoder parses the header record once. Decode then copies a
// stored file in pieces, or builds a DataFileWalk that picks a decoder per chunk by the type
// code's layout. The walk's position_ is the shared state: it moves on only once a chunk has
// passed its checks, so errors name that chunk's start and a failed attempt can be read again.
constexpr std::uint64_t kSectorsPerGroupSpan = 65536;

// Inflates one complete gzip member that must give exactly `expected` bytes; zlib checks the
// header, the CRC-32 and the length in the trailer.
void InflateMember(std::span<const std::uint8_t> member, std::size_t expected, std::vector<std::uint8_t>& out) {
  // Appends to `out`. On failure, bytes already inflated may stay there, so a caller that tries
  // something else must clear them first.
  z_stream s{};
  // Adding 16 to the window bits makes zlib accept only a gzip wrapper, not a raw or zlib stream.
  if (inflateInit2(&s, 16 + MAX_WBITS) != Z_OK) throw Error(ErrorKind::kOther, "cannot start inflate");
  const std::size_t start = out.size();
  out.resize(start + expected + 1);  // one byte more shows a member that is too long
  s.next_in = const_cast<Bytef*>(member.data());  // zlib's API predates const
  s.avail_in = static_cast<uInt>(member.size());
  s.next_out = out.data() + start;
  s.avail_out = static_cast<uInt>(expected + 1);
  const int status = inflate(&s, Z_FINISH);
  const std::size_t produced = expected + 1 - s.avail_out;
  const std::size_t unused = s.avail_in;
  const std::string message = s.msg ? s.msg : zError(status);
  // The checks wait until the inflate state is released, since each of them may throw. The counts
  // and the message are taken from `s` before that.
  inflateEnd(&s);
  // Drops the spare byte, so `out` never grows by more than `expected`, even for a member that is
  // too long.
  out.resize(start + std::min(produced, expected));
  if (status != Z_STREAM_END) throw Error(ErrorKind::kDamagedData, "gzip member does not inflate: " + message);
  // Inflate stops at the end of the first member, so a second one behind it shows up here as
  // unused input.
  if (unused != 0) throw Error(ErrorKind::kDamagedData, std::to_string(unused) + " bytes follow the gzip member");
  if (produced != expected) {
    throw Error(ErrorKind::kDamagedData, "gzip member gives " + std::to_string(produced) + " bytes, not " +
                                             std::to_string(expected));
  }
}

void CheckZeroFill(std::span<const std::uint8_t> fill) {
  if (std::any_of(fill.begin(), fill.end(), [](std::uint8_t b) { return b != 0; })) {
    throw Error(ErrorKind::kDamagedData, "the fill after the chunk's data is not zero");
  }
}

// Walks the chunks of one data file.
class DataFileWalk {
 public:
  // Keeps references only, so the header and the file must outlive the walk. position_ is never
  // reset, so one object serves one Run.
  DataFileWalk(std::uint16_t typeCode, const HeaderRecord& header, InputFile& data)
      : typeCode_(typeCode), header_(header), data_(data) {}

  void Run(const std::function<void(std::span<const std::uint8_t>)>& sink) {
    std::vector<std::uint8_t> decoded;
    decoded.reserve(kChunkSize);
    for (std::uint32_t k = 0; k < header_.chunkCount; ++k) {
      chunk_ = k;
      const std::size_t length = ChunkLength(k);
      // Both chunk decoders rely on an empty buffer; clearing it keeps the capacity for the next
      // chunk.
      decoded.clear();
      try {
        if (UsesLayoutA(typeCode_)) {
          DecodeLayoutAChunk(k, length, decoded);
        } else {
          DecodeType2XChunk(k, length, decoded);
        }
      } catch (const Error& e) {
        throw Fail(e.reason());
      }
      // The bytes are valid only during the call, as the next chunk reuses the buffer. The call
      // stands outside the try block so that an error thrown by the sink is not reported as a
      // damaged chunk.
      sink(decoded);
    }
    // Catches extra bytes after a Layout A file, or any bytes at all when there are no chunks. The
    // last Type 2.X chunk spans up to the file's end, so extra bytes there already fail its own
    // checks.
    if (position_ != data_.size()) {
      throw Fail(std::to_string(data_.size() - position_) + " bytes follow the last chunk", false);
    }
  }

 private:
  Error Fail(const std::string& what, bool inChunk = true) const {
    const std::string where = inChunk ? "chunk " + std::to_string(chunk_) + " at offset " + std::to_string(position_) + ": "
                                      : "at offset " + std::to_string(position_) + ": ";
    return Error(ErrorKind::kDamagedData, PathText(data_.path()), where + what);
  }

  std::size_t ChunkLength(std::uint32_t k) const {
    // Every chunk is full-sized except possibly the last: a source of two and a half chunks gives
    // half a chunk for k = 2. The product is taken in 64 bits so that large sources do not wrap.
    return static_cast<std::size_t>(std::min<std::uint64_t>(kChunkSize, header_.sourceLength - std::uint64_t{k} * kChunkSize));
  }

  // The returned view points into buffer_ and is overwritten by the next Read.
  std::span<const std::uint8_t> Read(std::size_t n) {
    buffer_.resize(n);
    data_.ReadAt(position_, buffer_);
    return buffer_;
  }

  void DecodeLayoutAChunk(std::uint32_t k, std::size_t length, std::vector<std::uint8_t>& out) {
    if (std::uint64_t{header_.startSectors[k]} * kSectorSize != position_) {
      throw Error(ErrorKind::kDamagedData, "the header says sector " + std::to_string(header_.startSectors[k]));
    }
    const std::size_t coded = header_.lengths[k];
    // A coded length of 0 marks a stored chunk. It has no fill, so the position moves by exactly
    // its length.
    if (coded == 0) {
      const auto bytes = Read(length);
      out.assign(bytes.begin(), bytes.end());
      position_ += length;
      return;
    }
    if (coded >= length) throw Error(ErrorKind::kDamagedData, "compressed length " + std::to_string(coded) + " is not below the chunk's");
    // Reads the fill along with the data: 5000 coded bytes take 6144 bytes, three sectors, of
    // which the last 1144 must be zero.
    const auto footprint = Read(RoundUpToSector(coded));
    if (typeCode_ == kType1) {
      DecodeBytePairBlocks(footprint.first(coded), out);
      // The block decoder knows nothing of the chunk's length, so it is compared here;
      // InflateMember checks it itself.
      if (out.size() != length) {
        throw Error(ErrorKind::kDamagedData, "byte-pair blocks give " + std::to_string(out.size()) + " bytes, not " +
                                                 std::to_string(length));
      }
    } else {
      InflateMember(footprint.first(coded), length, out);
    }
    CheckZeroFill(footprint.subspan(coded));
    position_ += footprint.size();
  }

  // Layout B has no lengths and no mark for stored chunks: a compressed chunk is a 2-byte
  // length and a gzip member filling whole sectors up to where the next chunk starts; a
  // stored one is exactly the chunk's bytes.
  void DecodeType2XChunk(std::uint32_t k, std::size_t length, std::vector<std::uint8_t>& out) {
    const std::uint64_t sector = position_ / kSectorSize;
    // A group base above the sector wraps the unsigned difference, but 65536 divides 2^64, so the
    // remainder is still right.
    if (position_ % kSectorSize != 0 || (sector - GroupBase(k)) % kSectorsPerGroupSpan != header_.relativeSectors[k]) {
      throw Error(ErrorKind::kDamagedData, "the header places it at relative sector " + std::to_string(header_.relativeSectors[k]));
    }
    const std::uint64_t span = NextChunkStart(k) - position_;
    bool compressed = false;
    std::size_t coded = 0;
    // With fewer bytes left than the test needs, the chunk can only be a stored one.
    if (data_.size() - position_ >= kType2XPrefixSize + 3) {
      std::uint8_t head[kType2XPrefixSize + 3];
      data_.ReadAt(position_, head);
      coded = LoadBE16(head);
      compressed = LooksLikeCompressedType2XChunk(head, length, span);
    }
    if (compressed) {
      const auto footprint = Read(static_cast<std::size_t>(span));
      try {
        InflateMember(footprint.subspan(kType2XPrefixSize, coded), length, out);
        CheckZeroFill(footprint.subspan(kType2XPrefixSize + coded));
        position_ += span;
        return;
      } catch (const Error&) {
        // Stored bytes can look like a prefix and a member; if the span fits a stored chunk, try that.
        if (span != length) throw;
        // Removes what the failed attempt left behind. position_ has not moved, so the stored read
        // below starts at the same place.
        out.clear();
      }
    }
    if (span != length) {
      throw Error(ErrorKind::kDamagedData, "spans " + std::to_string(span) +
                                               " bytes, which fits neither a stored chunk nor a length-prefixed gzip member");
    }
    const auto bytes = Read(length);
    out.assign(bytes.begin(), bytes.end());
    position_ += length;
  }

  std::uint64_t GroupBase(std::uint32_t k) const {
    std::uint64_t base = 0;
    for (const SectorGroup& g : header_.groups) {
      // The last match wins, so the groups must be in ascending order of firstChunk.
      if (g.firstChunk <= k) base = g.baseSector;
    }
    return base;
  }

  // Where chunk k+1 starts (the file's end after the last chunk). The header keeps only 16
  // bits of it relative to its group, but a chunk spans at most 33 sectors, which settles
  // the rest.
  std::uint64_t NextChunkStart(std::uint32_t k) const {
    if (k + 1 >= header_.chunkCount) return data_.size();
    const std::uint64_t sector = position_ / kSectorSize;
    const std::uint64_t low = (GroupBase(k + 1) + header_.relativeSectors[k + 1]) % kSectorsPerGroupSpan;
    // Picks the first sector after this one whose low 16 bits match. From sector 65530 with low =
    // 3, the distance from 65531 is (3 + 65536 - 65531) % 65536 = 8, giving sector 65539. Adding
    // 65536 first keeps the subtraction from going below zero.
    std::uint64_t next = sector + 1 + (low + kSectorsPerGroupSpan - (sector + 1) % kSectorsPerGroupSpan) % kSectorsPerGroupSpan;
    return next * kSectorSize;
  }

  std::uint16_t typeCode_;
  const HeaderRecord& header_;
  InputFile& data_;
  std::uint64_t position_ = 0;
  std::uint32_t chunk_ = 0;
  std::vector<std::uint8_t> buffer_;
};

}  // namespace

ChunkDecoder::ChunkDecoder(std::uint16_t typeCode, std::span<const std::uint8_t> headerRecord) : typeCode_(typeCode) {
  if (typeCode == kTypeStored) {
    if (!headerRecord.empty()) throw Error(ErrorKind::kDamagedData, "a stored entry has a header record");
    return;
  }
  header_ = ParseHeaderRecord(typeCode, headerRecord);
}

void ChunkDecoder::Decode(InputFile& data, const std::function<void(std::span<const std::uint8_t>)>& sink) const {
  if (typeCode_ == kTypeStored) {
    // A plain copy: hand it over in chunk-sized pieces.
    std::vector<std::uint8_t> piece(kChunkSize);
    data.Seek(0);
    // An empty file never calls the sink.
    for (std::uint64_t left = data.size(); left > 0;) {
      const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, kChunkSize));
      data.ReadExact(std::span(piece.data(), n));
      sink(std::span(piece.data(), n));
      left -= n;
    }
    return;
  }
  DataFileWalk(typeCode_, header_, data).Run(sink);
}

std::vector<std::uint8_t> DecodeDataFile(std::uint16_t typeCode, std::span<const std::uint8_t> headerRecord,
                                         const std::filesystem::path& path) {
  // Parsing comes before opening, so a bad header record is reported without touching the file.
  const ChunkDecoder decoder(typeCode, headerRecord);
  InputFile data(path);
  std::vector<std::uint8_t> out;
  decoder.Decode(data, [&out](std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); });
  return out;
}

}  // namespace quor
