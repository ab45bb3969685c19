// A worker's chunk encoder.
#include "engine/codecs/chunk_encoder.h"

#include "engine/codecs/gzip_chunk_encoder.h"
#include "engine/format/cmp_format.h"

namespace quor {

void ChunkEncoder::Encode(std::span<const std::uint8_t> chunk, std::uint16_t typeCode, EncodedChunk& result) {
  result.bytes.clear();
  if (typeCode == kType1) {
    // Chunks this short (only a last chunk can be) are not worth a pair table: store them.
    if (chunk.size() <= kType1StoreLimit) {
      result.codedLength = static_cast<std::int32_t>(chunk.size());
      return;
    }
    if (!bytePair_) bytePair_ = std::make_unique<BytePairEncoder>();
    result.codedLength =
        bytePair_->EncodeChunkPairs(chunk, result.bytes, settings_.bytePair.threshold, settings_.bytePair.maxChars);
    return;
  }
  if (!deflate_) deflate_ = MakeDeflateBackend(settings_.gzip);
  result.codedLength = CompressChunkGzip(chunk, result.bytes, typeCode, *deflate_);
}

}  // namespace quor
