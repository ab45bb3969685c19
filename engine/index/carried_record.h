// A header record carried over from an opened 05.CMP goes into the new index exactly as it
// stands: the index moves records as opaque bytes, and the entry keeps its data file. A record
// that does not begin with "BCMP" was not written by a compression job (it comes from another
// program's index, or the index is damaged) and no unit can use it, so a run says so.
#pragma once

#include <cstdint>
#include <span>

namespace quor {

// True when `record` is not empty (an entry stored unchanged has none) and does not begin
// with "BCMP".
bool RecordLacksHeaderMagic(std::span<const std::uint8_t> record);

}  // namespace quor
