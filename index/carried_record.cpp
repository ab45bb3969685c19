// The check of a carried-over header record.
#include "index/carried_record.h"

#include <algorithm>

#include "engine/cmp_format.h"

namespace quor {

// Compares the record's first bytes with kHeaderMagic; the size test comes first so that
// std::equal never reads past a short record, which gets the warning too.
std::optional<std::string> CarriedRecordWarning(std::span<const std::uint8_t> record) {
  if (record.empty()) return std::nullopt;
  if (record.size() >= kHeaderMagic.size() && std::equal(kHeaderMagic.begin(), kHeaderMagic.end(), record.begin())) {
    return std::nullopt;
  }
  return "the header record does not begin with \"BCMP\"; carried over unchanged";
}

}  // namespace quor
