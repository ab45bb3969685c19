// What a file was when it was read: which file, how long, when last written, and a digest of
// its bytes, so that a later look can tell whether it is still the same file with the same
// content. An extending run uses it to commit only onto the 05.CMP it read. The file layer
// takes it (InputFile::Examine, StampOf).
#pragma once

#include <cstdint>

#include "engine/storage/file_identity.h"

namespace quor {

struct FileStamp {
  FileIdentity identity;
  std::uint64_t size = 0;
  std::int64_t modified = 0;  // the system's last-write time, in its own units
  std::uint32_t digest = 0;   // CRC-32 of the bytes
  bool operator==(const FileStamp&) const = default;
};

}  // namespace quor
