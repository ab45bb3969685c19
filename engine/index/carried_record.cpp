// The check of a carried-over header record.
#include "engine/index/carried_record.h"

#include <algorithm>

#include "engine/format/cmp_format.h"

namespace quor {

bool RecordLacksHeaderMagic(std::span<const std::uint8_t> record) {
  if (record.empty()) return false;
  return record.size() < kHeaderMagic.size() || !std::equal(kHeaderMagic.begin(), kHeaderMagic.end(), record.begin());
}

}  // namespace quor
