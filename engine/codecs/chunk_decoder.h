// Turns a data file, with its type code and header record, back into the source's bytes:
// stored chunks, byte-pair blocks, gzip members and Type 2.X length prefixes.
//
// Decoding is cut in two so that chunks can be decoded on several threads: a ChunkWalk finds
// where every chunk lies from the header alone, in order and without reading the file; then
// any worker decodes any chunk with its own DecodeWorkspace. The chunks of one file are
// handed on in order (see read_back.h); ChunkDecoder::Decode does the same on one thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/codecs/inflate_backend.h"
#include "engine/format/file_header.h"

namespace quor {

class InputFile;

// Where one chunk lies in its data file, as the header and the chunks before it place it.
struct ChunkPlace {
  std::uint32_t index = 0;
  std::uint64_t offset = 0;  // where the chunk starts
  std::uint64_t span = 0;    // bytes from there to where the next chunk starts
  std::size_t length = 0;    // source bytes the chunk gives
  std::size_t coded = 0;     // layout A: the coded length, 0 for a stored chunk; unused otherwise
  std::string misplaced;     // when not empty, why the header contradicts this place: the chunk is damaged
};

// What one worker keeps from chunk to chunk: its inflater and its read buffer. Not
// thread-safe; every worker owns one.
struct DecodeWorkspace {
  explicit DecodeWorkspace(DeflateBackendKind library = FastestInflateBackend())
      : inflater(MakeInflateBackend(library)) {}

  std::unique_ptr<InflateBackend> inflater;
  std::vector<std::uint8_t> buffer;
};

class ChunkDecoder {
 public:
  // Parses the header record (empty for type code 0, a plain copy). Throws quor::Error
  // (kDamagedData) for a record that does not fit its type code.
  ChunkDecoder(std::uint16_t typeCode, std::span<const std::uint8_t> headerRecord);

  std::uint16_t typeCode() const { return typeCode_; }
  const HeaderRecord& header() const { return header_; }

  // Decodes the chunk at `place` of `data` into `out` (replacing what it held). Checks that
  // the chunk starts where the header says, on a sector boundary, right after the previous
  // one, and that its zero fill is zero. Throws quor::Error (kDamagedData) naming the data
  // file, the chunk and the offset. Safe on several threads at once, each with its own
  // workspace and `out`.
  void DecodeChunk(const ChunkPlace& place, InputFile& data, DecodeWorkspace& workspace,
                   std::vector<std::uint8_t>& out) const;

  // After the last chunk, which ended at `end`: throws quor::Error (kDamagedData) when the
  // data file goes on.
  void CheckEnd(std::uint64_t end, const InputFile& data) const;

  // Decodes every chunk of `data` in order on the calling thread and hands each chunk's bytes
  // to `sink`; then checks that the file ends after the last chunk. Throws as DecodeChunk and
  // CheckEnd do.
  void Decode(InputFile& data, DecodeWorkspace& workspace,
              const std::function<void(std::span<const std::uint8_t>)>& sink) const;

 private:
  friend class ChunkWalk;
  void DecodeLayoutAChunk(const ChunkPlace& place, InputFile& data, DecodeWorkspace& workspace,
                          std::vector<std::uint8_t>& out) const;
  void DecodeType2XChunk(const ChunkPlace& place, InputFile& data, DecodeWorkspace& workspace,
                         std::vector<std::uint8_t>& out) const;
  std::uint64_t GroupBase(std::uint32_t k) const;

  std::uint16_t typeCode_;
  HeaderRecord header_;
};

// The places of a data file's chunks, one after the other, from the header alone (for a plain
// copy, from the file's size).
class ChunkWalk {
 public:
  // `decoder` must outlive the walk.
  ChunkWalk(const ChunkDecoder& decoder, std::uint64_t fileSize);

  std::uint32_t chunkCount() const { return chunkCount_; }
  bool AtEnd() const { return next_ == chunkCount_; }
  // The place of the next chunk. Only while !AtEnd().
  ChunkPlace Next();
  // Where the chunks taken so far end.
  std::uint64_t position() const { return position_; }

 private:
  void PlaceLayoutA(ChunkPlace& place) const;
  void PlaceType2X(ChunkPlace& place) const;
  std::uint64_t NextChunkStart(std::uint32_t k) const;

  const ChunkDecoder& decoder_;
  std::uint64_t fileSize_;
  std::uint32_t chunkCount_;
  std::uint32_t next_ = 0;
  std::uint64_t position_ = 0;
};

// Decodes the whole data file at `path` into memory with an inflater of `inflater`.
std::vector<std::uint8_t> DecodeDataFile(std::uint16_t typeCode, std::span<const std::uint8_t> headerRecord,
                                         const std::filesystem::path& path,
                                         DeflateBackendKind inflater = FastestInflateBackend());

}  // namespace quor
