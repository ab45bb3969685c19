// A header record carried over from an opened 05.CMP goes into the new index exactly as it
// stands: the index moves records as opaque bytes, and the entry keeps its data file. A record
// that does not begin with "BCMP" was not written by a compression job (it comes from another
// program's index, or the index is damaged) and no unit can use it, so the front ends say so.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quor {

// The warning for the record of a carried-over entry ("ENTRY: warning" once printed), or
// nullopt when the record begins with "BCMP" or is empty (an entry stored unchanged).
std::optional<std::string> CarriedRecordWarning(std::span<const std::uint8_t> record);

}  // namespace quor
