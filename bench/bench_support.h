// What the benchmark programs share: the clock, map-like data, and alternating best-of timing.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include "tests/support/test_support.h"

namespace quor::bench {

using Clock = std::chrono::steady_clock;

inline double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The options every benchmark program takes: --mib N, --rounds N, --threads N, --only PART.
struct Options {
  std::size_t mebibytes = 0;
  int rounds = 3;
  int threads = 1;  // all cores unless given
  std::string only;
};
Options ParseOptions(int argc, char** argv, std::size_t defaultMebibytes);

// Index records, road records, text and bitmaps in turn, a few chunks of each.
test::Bytes MapLikeData(std::size_t bytes, std::uint32_t firstSeed);

// The best of `rounds` for each of two alternating measurements, so that drift hits both alike.
template <typename A, typename B>
std::pair<double, double> BestOf(int rounds, A a, B b) {
  double bestA = 1e30, bestB = 1e30;
  for (int r = 0; r < rounds; ++r) {
    bestA = std::min(bestA, a());
    bestB = std::min(bestB, b());
  }
  return {bestA, bestB};
}

}  // namespace quor::bench
