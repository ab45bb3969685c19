// The compression type of an opened index.
#include "list/index_type.h"

#include "engine/format/cmp_format.h"

namespace quor {

std::int32_t TrackIndexType(std::int32_t indexType, std::uint16_t typeCode) {
  if (!IsKnownCompressedType(typeCode)) return indexType;
  // The type dialog offers one Type 2.X; the BMP and IDX codes are what it chose per file.
  const std::int32_t type = IsType2X(typeCode) ? std::int32_t{kType2X} : std::int32_t{typeCode};
  if (indexType == 0) return type;
  return indexType == type ? indexType : kMixedIndexType;
}

}  // namespace quor
