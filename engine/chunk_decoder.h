// Turns a data file, with its type code and header record, back into the source's bytes:
// stored chunks, byte-pair blocks, gzip members and Type 2.X length prefixes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "engine/file_header.h"

namespace quor {

class InputFile;

class ChunkDecoder {
 public:
  // Parses the header record (empty for type code 0, a plain copy). Throws quor::Error
  // (kDamagedData) for a record that does not fit its type code.
  ChunkDecoder(std::uint16_t typeCode, std::span<const std::uint8_t> headerRecord);

  std::uint16_t typeCode() const { return typeCode_; }
  const HeaderRecord& header() const { return header_; }

  // Decodes every chunk of `data` in order and hands each chunk's bytes to `sink`. Checks on
  // the way that each chunk starts where the header says, on a sector boundary, right after
  // the previous one, that its zero fill is zero and that the file ends after the last chunk.
  // Throws quor::Error (kDamagedData) naming the data file, the chunk and the offset.
  void Decode(InputFile& data, const std::function<void(std::span<const std::uint8_t>)>& sink) const;

 private:
  std::uint16_t typeCode_;
  HeaderRecord header_;
};

// Decodes the whole data file at `path` into memory.
std::vector<std::uint8_t> DecodeDataFile(std::uint16_t typeCode, std::span<const std::uint8_t> headerRecord,
                                         const std::filesystem::path& path);

}  // namespace quor
