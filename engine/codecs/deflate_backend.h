// Raw deflate behind a small interface, so that the gzip member framing does not depend on
// the library that makes the deflate stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/codecs/compress_settings.h"

namespace quor {

// One compressor: its state is reused from one buffer to the next. Not thread-safe; every
// worker owns its own (as libdeflate asks for one compressor per thread).
class DeflateBackend {
 public:
  virtual ~DeflateBackend() = default;

  // Compresses all of `input` into one complete raw deflate stream in `output`. Gives its
  // length, or 0 when the stream does not fit in `output` (the caller then stores the input).
  // Throws quor::Error (kGzip) when the library fails.
  virtual std::size_t Compress(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) = 0;
};

// Why `settings` cannot be run, or nothing: a backend missing from this build, or a setting
// the backend has no form for (libdeflate has no Huffman-only coding, zlib no level above 9).
std::optional<std::string> DeflateSettingsProblem(const GzipSettings& settings);

// A compressor for `settings`. Throws quor::Error (kGzip) when DeflateSettingsProblem has a
// problem or the library cannot start.
std::unique_ptr<DeflateBackend> MakeDeflateBackend(const GzipSettings& settings);

}  // namespace quor
