// Map-like data for the benchmarks.
#include "bench/bench_support.h"

#include <cstdlib>
#include <thread>

#include "engine/format/cmp_format.h"

namespace quor::bench {

// Reads options as pairs of flag and value, and builds benchmark data by joining generated pieces
// whose kind follows a running seed.
Options ParseOptions(int argc, char** argv, std::size_t defaultMebibytes) {
  Options o;
  o.mebibytes = defaultMebibytes;
  // hardware_concurrency() gives 0 where the count is unknown, hence the floor of 1.
  o.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // A last flag without its value is ignored; an unknown flag is skipped together with its value.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--mib") o.mebibytes = std::strtoul(argv[i + 1], nullptr, 10);
    else if (flag == "--rounds") o.rounds = std::atoi(argv[i + 1]);
    else if (flag == "--threads") o.threads = std::atoi(argv[i + 1]);
    else if (flag == "--only") o.only = argv[i + 1];
  }
  return o;
}

test::Bytes MapLikeData(std::size_t bytes, std::uint32_t firstSeed) {
  test::Bytes data;
  data.reserve(bytes);
  // From seed 1 the order is roads, text, bitmap, index records.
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
  // Cuts what the last piece added beyond `bytes`.
  data.resize(bytes);
  return data;
}

}  // namespace quor::bench
