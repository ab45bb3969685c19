// How the chunks of a run are compressed, typed, with the program's one set of defaults. The
// window's settings panel and the command line's options both start from these values.
#pragma once

#include <cstdint>

#include "engine/format/cmp_format.h"

namespace quor {

// Which library makes the deflate streams inside the gzip members. zlib is the reference:
// its bytes are what the program has always written. libdeflate writes other, equally valid
// deflate streams, faster; the units read any valid stream.
enum class DeflateBackendKind { kZlib, kLibdeflate };

// Gzip parameters of Type 2.0 and 2.X.
struct GzipSettings {
  // 1 to MaxGzipLevel(backend), or kDefaultLevel for zlib's default level (the window's level
  // track bar at 5).
  int level = kDefaultLevel;
  bool huffmanOnly = false;
  DeflateBackendKind backend = DeflateBackendKind::kZlib;

  static constexpr int kDefaultLevel = 0;
  bool operator==(const GzipSettings&) const = default;
};

// The highest level of each library: libdeflate's 10 to 12 search harder than any zlib level,
// for the smallest output a card can hold.
constexpr int MaxGzipLevel(DeflateBackendKind backend) { return backend == DeflateBackendKind::kZlib ? 9 : 12; }

// The two settings of the Type 1.0 byte-pair encoder.
struct BytePairSettings {
  int maxChars = kDefaultMaxChars;    // distinct byte values per block
  int threshold = kDefaultThreshold;  // smallest count of a replaced pair

  static constexpr int kDefaultMaxChars = 168;
  static constexpr int kMinMaxChars = 80;
  static constexpr int kMaxMaxChars = 225;
  static constexpr int kDefaultThreshold = 3;
  static constexpr int kMinThreshold = 2;
  static constexpr int kMaxThreshold = 6;
  bool operator==(const BytePairSettings&) const = default;
};

// How a run compresses; the same for every new file of the run.
struct CompressSettings {
  std::uint16_t typeCode = kType2X;  // kType1, kType2 or kType2X; Type 2.X is refined per file
  GzipSettings gzip;
  BytePairSettings bytePair;
};

}  // namespace quor
