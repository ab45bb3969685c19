// Gzip members inflated behind a small interface, as the deflate backends compress them: zlib
// everywhere, libdeflate where the build has it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/codecs/compress_settings.h"

namespace quor {

// One decompressor: its state is reused from one member to the next. Not thread-safe; every
// worker owns its own.
class InflateBackend {
 public:
  virtual ~InflateBackend() = default;

  // Inflates `member`, one complete gzip member that must give exactly out.size() bytes, into
  // `out`, checking its header, CRC-32 and length. Throws quor::Error (kDamagedData) with the
  // reason when the member does not inflate, gives another length or has bytes after it.
  virtual void InflateMember(std::span<const std::uint8_t> member, std::span<std::uint8_t> out) = 0;
};

// An inflater of library `kind`. Throws quor::Error (kOther) when the build has no such library
// or it cannot start.
std::unique_ptr<InflateBackend> MakeInflateBackend(DeflateBackendKind kind);

// The fastest inflater of this build: libdeflate where there is one, zlib otherwise.
DeflateBackendKind FastestInflateBackend();

}  // namespace quor
