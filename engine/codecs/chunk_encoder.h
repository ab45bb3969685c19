// A worker's chunk encoder: the encoder state of one thread, for any type and any file of a run.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/codecs/byte_pair_encoder.h"
#include "engine/codecs/compress_settings.h"
#include "engine/codecs/deflate_backend.h"

namespace quor {

// A chunk as the encoder leaves it for the data file's writer.
struct EncodedChunk {
  // L: the coded length without fill. When it is not below the chunk's length the chunk is
  // stored unchanged and `bytes` is of no use.
  std::int32_t codedLength = 0;
  // The coded bytes followed by the zero fill that ends the chunk's footprint on a sector.
  std::vector<std::uint8_t> bytes;
};

// Not thread-safe: every worker owns one. The byte-pair work area (a few hundred KB) and the
// deflate state are made on first use and kept for the following chunks.
class ChunkEncoder {
 public:
  explicit ChunkEncoder(const CompressSettings& settings) : settings_(settings) {}

  // Encodes `chunk` under `typeCode` (1, 2 or a Type 2.X code) into `result`, whose buffer
  // is reused. Throws quor::Error (kGzip) when the gzip encoder fails.
  void Encode(std::span<const std::uint8_t> chunk, std::uint16_t typeCode, EncodedChunk& result);

 private:
  CompressSettings settings_;
  std::unique_ptr<BytePairEncoder> bytePair_;
  std::unique_ptr<DeflateBackend> deflate_;
};

}  // namespace quor
