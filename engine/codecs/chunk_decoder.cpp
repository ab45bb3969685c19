// Decoding data files back into their sources.
#include "engine/codecs/chunk_decoder.h"

#include <algorithm>
#include <string>

#include "engine/codecs/byte_pair_decoder.h"
#include "engine/error.h"
#include "engine/format/byte_order.h"
#include "engine/format/cmp_format.h"
#include "engine/format/type2x_chunk.h"
#include "engine/storage/file_io.h"
#include "engine/text/path_text.h"

namespace quor {

namespace {

// Group-relative sector numbers are compared modulo this, so they start again at 0 after 65535.
constexpr std::uint64_t kSectorsPerGroupSpan = 65536;

void CheckZeroFill(std::span<const std::uint8_t> fill) {
  if (std::any_of(fill.begin(), fill.end(), [](std::uint8_t b) { return b != 0; })) {
    throw Error(ErrorKind::kDamagedData, "the fill after the chunk's data is not zero");
  }
}

// The buffers only grow: a resize that shrinks and grows again would zero-fill every chunk.
std::span<const std::uint8_t> Read(InputFile& data, std::uint64_t offset, std::size_t n, std::vector<std::uint8_t>& buffer) {
  // The buffer may be longer than this chunk and still hold bytes of an earlier one, so only the
  // returned view of n bytes counts. It is overwritten by the next Read into the same buffer.
  if (buffer.size() < n) buffer.resize(n);
  const std::span<std::uint8_t> bytes(buffer.data(), n);
  data.ReadAt(offset, bytes);
  return bytes;
}

void InflateInto(InflateBackend& inflater, std::span<const std::uint8_t> member, std::size_t length,
                 std::vector<std::uint8_t>& out) {
  // The expected length goes to the inflater as the size of its output, so it has to be set before
  // the call.
  out.resize(length);
  inflater.InflateMember(member, out);
}

}  // namespace

ChunkDecoder::ChunkDecoder(std::uint16_t typeCode, std::span<const std::uint8_t> headerRecord) : typeCode_(typeCode) {
  if (typeCode == kTypeStored) {
    // header_ is filled in only for the other types, which is why the walk tests for a stored
    // entry before it asks for the header.
    if (!headerRecord.empty()) throw Error(ErrorKind::kDamagedData, "a stored entry has a header record");
    return;
  }
  header_ = ParseHeaderRecord(typeCode, headerRecord);
}

// Replaces the contents of `out` with one chunk; nothing is appended. After an error `out` may
// hold part of a chunk.
void ChunkDecoder::DecodeChunk(const ChunkPlace& place, InputFile& data, DecodeWorkspace& workspace,
                               std::vector<std::uint8_t>& out) const {
  if (typeCode_ == kTypeStored) {
    const auto bytes = Read(data, place.offset, place.length, workspace.buffer);
    out.assign(bytes.begin(), bytes.end());
    return;
  }
  try {
    // The walk notes a misplaced chunk as text instead of throwing, so that the handler below can
    // add file, index and offset. This must come first: the walk returns such a place before it
    // has worked out its span.
    if (!place.misplaced.empty()) throw Error(ErrorKind::kDamagedData, place.misplaced);
    if (UsesLayoutA(typeCode_)) {
      DecodeLayoutAChunk(place, data, workspace, out);
    } else {
      DecodeType2XChunk(place, data, workspace, out);
    }
  } catch (const Error& e) {
    throw Error(ErrorKind::kDamagedData, PathText(data.path()),
                "chunk " + std::to_string(place.index) + " at offset " + std::to_string(place.offset) + ": " +
                    e.reason());
  }
}

void ChunkDecoder::DecodeLayoutAChunk(const ChunkPlace& place, InputFile& data, DecodeWorkspace& workspace,
                                      std::vector<std::uint8_t>& out) const {
  if (place.coded == 0) {
    const auto bytes = Read(data, place.offset, place.length, workspace.buffer);
    out.assign(bytes.begin(), bytes.end());
    return;
  }
  // The whole span is read, not just the coded bytes, so that the fill up to the sector's end can
  // be checked as well.
  const auto footprint = Read(data, place.offset, static_cast<std::size_t>(place.span), workspace.buffer);
  if (typeCode_ == kType1) {
    out.clear();
    DecodeBytePairBlocks(footprint.first(place.coded), out);
    // The block decoder is not told the expected length, so the result is measured afterwards.
    if (out.size() != place.length) {
      throw Error(ErrorKind::kDamagedData, "byte-pair blocks give " + std::to_string(out.size()) + " bytes, not " +
                                               std::to_string(place.length));
    }
  } else {
    InflateInto(*workspace.inflater, footprint.first(place.coded), place.length, out);
  }
  // When the coded length is a whole number of sectors, this part is empty and passes.
  CheckZeroFill(footprint.subspan(place.coded));
}

// Layout B has no lengths and no mark for stored chunks: a compressed chunk is a 2-byte
// length and a gzip member filling whole sectors up to where the next chunk starts; a
// stored one is exactly the chunk's bytes.
void ChunkDecoder::DecodeType2XChunk(const ChunkPlace& place, InputFile& data, DecodeWorkspace& workspace,
                                     std::vector<std::uint8_t>& out) const {
  bool compressed = false;
  std::size_t coded = 0;
  // A chunk this close to the file's end has too few bytes for the test below and is taken as
  // stored.
  if (data.size() - place.offset >= kType2XPrefixSize + 3) {
    std::uint8_t head[kType2XPrefixSize + 3];
    data.ReadAt(place.offset, head);
    coded = LoadBE16(head);
    compressed = LooksLikeCompressedType2XChunk(head, place.length, place.span);
  }
  if (compressed) {
    const auto footprint = Read(data, place.offset, static_cast<std::size_t>(place.span), workspace.buffer);
    try {
      // The prefix and the coded length together must fit in the span, as std::span does not check
      // the bounds of subspan.
      InflateInto(*workspace.inflater, footprint.subspan(kType2XPrefixSize, coded), place.length, out);
      CheckZeroFill(footprint.subspan(kType2XPrefixSize + coded));
      return;
    } catch (const Error&) {
      // Stored bytes can look like a prefix and a member; if the span fits a stored chunk, try that.
      if (place.span != place.length) throw;
    }
  }
  if (place.span != place.length) {
    throw Error(ErrorKind::kDamagedData, "spans " + std::to_string(place.span) +
                                             " bytes, which fits neither a stored chunk nor a length-prefixed gzip member");
  }
  const auto bytes = Read(data, place.offset, place.length, workspace.buffer);
  out.assign(bytes.begin(), bytes.end());
}

// The last group in list order that starts at or before chunk k wins, so groups must be in
// ascending order of firstChunk. With groups starting at chunks 0 and 100, chunk 99 uses the first
// and chunk 100 the second.
std::uint64_t ChunkDecoder::GroupBase(std::uint32_t k) const {
  std::uint64_t base = 0;
  for (const SectorGroup& g : header_.groups) {
    if (g.firstChunk <= k) base = g.baseSector;
  }
  return base;
}

// For layout B the last chunk's span runs to the file's end, so surplus bytes show up while that
// chunk is decoded. For layout A this is the test that finds them.
void ChunkDecoder::CheckEnd(std::uint64_t end, const InputFile& data) const {
  if (end != data.size()) {
    throw Error(ErrorKind::kDamagedData, PathText(data.path()),
                "at offset " + std::to_string(end) + ": " + std::to_string(data.size() - end) +
                    " bytes follow the last chunk");
  }
}

// The sink's view is into a buffer that the next chunk overwrites, so the sink must copy what it
// keeps. Chunks are handed over as they are decoded: an error in a later chunk, or at the end
// check, comes after the sink has had the earlier ones.
void ChunkDecoder::Decode(InputFile& data, DecodeWorkspace& workspace,
                          const std::function<void(std::span<const std::uint8_t>)>& sink) const {
  std::vector<std::uint8_t> decoded;
  decoded.reserve(kChunkSize);
  ChunkWalk walk(*this, data.size());
  while (!walk.AtEnd()) {
    DecodeChunk(walk.Next(), data, workspace, decoded);
    sink(decoded);
  }
  CheckEnd(walk.position(), data);
}

// A stored entry has no header to give a count, so the file size is divided by the chunk size and
// rounded up; an empty file has no chunks.
ChunkWalk::ChunkWalk(const ChunkDecoder& decoder, std::uint64_t fileSize)
    : decoder_(decoder),
      fileSize_(fileSize),
      chunkCount_(decoder.typeCode() == kTypeStored ? static_cast<std::uint32_t>((fileSize + kChunkSize - 1) / kChunkSize)
                                                    : decoder.header().chunkCount) {}

// Call only while AtEnd is false. Each call moves the position on by the chunk's span, so chunks
// can only be placed in order.
ChunkPlace ChunkWalk::Next() {
  ChunkPlace place;
  place.index = next_++;
  place.offset = position_;
  const std::uint64_t total = decoder_.typeCode() == kTypeStored ? fileSize_ : decoder_.header().sourceLength;
  // The last chunk gets what remains: a source of two full chunks and 10 bytes gives index 2 a
  // length of 10.
  place.length = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkSize, total - std::uint64_t{place.index} * kChunkSize));
  if (decoder_.typeCode() == kTypeStored) {
    place.span = place.length;
  } else if (UsesLayoutA(decoder_.typeCode())) {
    PlaceLayoutA(place);
  } else {
    PlaceType2X(place);
  }
  position_ += place.span;
  return place;
}

void ChunkWalk::PlaceLayoutA(ChunkPlace& place) const {
  const HeaderRecord& header = decoder_.header();
  // position_ is the sum of the spans so far, so a gap or an overlap between chunks shows as a
  // mismatch here.
  if (std::uint64_t{header.startSectors[place.index]} * kSectorSize != position_) {
    place.misplaced = "the header says sector " + std::to_string(header.startSectors[place.index]);
    return;
  }
  place.coded = header.lengths[place.index];
  // A coded length of 0 marks a chunk kept as it is; its span is not rounded up to a sector.
  if (place.coded == 0) {
    place.span = place.length;
  } else if (place.coded >= place.length) {
    place.misplaced = "compressed length " + std::to_string(place.coded) + " is not below the chunk's";
  } else {
    place.span = RoundUpToSector(place.coded);
  }
}

void ChunkWalk::PlaceType2X(ChunkPlace& place) const {
  const HeaderRecord& header = decoder_.header();
  const std::uint64_t sector = position_ / kSectorSize;
  // The subtraction is unsigned and may wrap, but 65536 divides 2^64, so the remainder stays
  // right. With base 10, sector 65550 gives 65540 % 65536 = 4.
  if (position_ % kSectorSize != 0 ||
      (sector - decoder_.GroupBase(place.index)) % kSectorsPerGroupSpan != header.relativeSectors[place.index]) {
    place.misplaced = "the header places it at relative sector " + std::to_string(header.relativeSectors[place.index]);
    return;
  }
  place.span = NextChunkStart(place.index) - position_;
}

// Where chunk k+1 starts (the file's end after the last chunk). The header keeps only 16
// bits of it relative to its group, but a chunk spans at most 33 sectors, which settles
// the rest.
std::uint64_t ChunkWalk::NextChunkStart(std::uint32_t k) const {
  if (k + 1 >= chunkCount_) return fileSize_;
  const HeaderRecord& header = decoder_.header();
  const std::uint64_t sector = position_ / kSectorSize;
  const std::uint64_t low = (decoder_.GroupBase(k + 1) + header.relativeSectors[k + 1]) % kSectorsPerGroupSpan;
  // The first sector after this one whose remainder is `low`. From sector 65530 with low 4: 65531
  // + (4 + 65536 - 65531) = 65540, and 65540 % 65536 is 4. Adding 65536 before subtracting keeps
  // the unsigned difference from wrapping.
  const std::uint64_t next =
      sector + 1 + (low + kSectorsPerGroupSpan - (sector + 1) % kSectorsPerGroupSpan) % kSectorsPerGroupSpan;
  return next * kSectorSize;
}

// Collects the whole source in memory; an error in any chunk throws, so no partial result is
// returned.
std::vector<std::uint8_t> DecodeDataFile(std::uint16_t typeCode, std::span<const std::uint8_t> headerRecord,
                                         const std::filesystem::path& path, DeflateBackendKind inflater) {
  const ChunkDecoder decoder(typeCode, headerRecord);
  InputFile data(path);
  DecodeWorkspace workspace(inflater);
  std::vector<std::uint8_t> out;
  decoder.Decode(data, workspace,
                 [&out](std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); });
  return out;
}

}  // namespace quor
