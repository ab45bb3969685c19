// Map-like data for the benchmarks.
#include "bench/bench_support.h"

#include "engine/cmp_format.h"

namespace quor::bench {

test::Bytes MapLikeData(std::size_t bytes, std::uint32_t firstSeed) {
  test::Bytes data;
  data.reserve(bytes);
  for (std::uint32_t seed = firstSeed; data.size() < bytes; ++seed) {
    const std::size_t piece = 4 * kChunkSize;
    test::Bytes part;
    switch (seed % 4) {
      case 0: part = test::IndexRecords(piece, seed); break;
      case 1: part = test::RoadRecords(piece, seed); break;
      case 2: part = test::Text(piece, seed); break;
      default: part = test::Bitmap(piece, seed); break;
    }
    data.insert(data.end(), part.begin(), part.end());
  }
  data.resize(bytes);
  return data;
}

}  // namespace quor::bench
