// Stamps of open files.
#include "engine/storage/file_stamp.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "engine/storage/file_io.h"

namespace quor {

FileStamp StampOf(InputFile& file) {
  FileStamp stamp = file.Examine();
  std::vector<std::uint8_t> buffer(1 << 16);
  uLong crc = crc32(0, nullptr, 0);
  // The bytes the file had when it was opened; a file changed in place since shows in the size
  // or the time.
  for (std::uint64_t offset = 0; offset < file.size();) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), file.size() - offset));
    file.ReadAt(offset, std::span(buffer.data(), n));
    crc = crc32(crc, buffer.data(), static_cast<uInt>(n));
    offset += n;
  }
  stamp.digest = static_cast<std::uint32_t>(crc);
  return stamp;
}

}  // namespace quor
