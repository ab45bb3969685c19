// The compression type of an opened index, which the type dialog marks for the next run.
#pragma once

#include <cstdint>

namespace quor {

// The index type of an index whose entries are of more than one type.
inline constexpr std::int32_t kMixedIndexType = -1;

// The index type once one more directory entry of `typeCode` has been read, starting from 0:
// the type of the compressed entries (1, 2, or 0x0102 for all three Type 2.X codes), or
// kMixedIndexType for two types, which then stays. Stored entries and codes outside the five
// compressed ones leave it unchanged.
std::int32_t TrackIndexType(std::int32_t indexType, std::uint16_t typeCode);

}  // namespace quor
