// Benchmark of the Type 1.0 byte-pair encoder: the production encoder against the plain
// step-by-step rendering, on the same map-like data in the same run, one thread.
//
//   bench_byte_pair [--mib N] [--threshold N] [--max-chars N] [--encoder plain|production|none] [--kind NAME]
//
// For each kind of data it encodes N MiB (default 2) in 64 KiB chunks with both encoders,
// checks that they wrote the same bytes, and prints MB/s (10^6 bytes of input per second of
// processor time, so per core) of each and the ratio production / plain. The two take turns
// over several rounds (the plain one a pass per round, the production one passes for about
// a third of a second) and each one's best pass counts, so that a machine busy with other
// work, or drifting in speed, distorts the ratio least.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/codecs/byte_pair_encoder.h"
#include "tests/byte_pair/reference_byte_pair_encoder.h"
#include "tests/support/test_support.h"

namespace {

using quor::test::Bytes;

constexpr std::size_t kChunkSize = 65536;

struct Kind {
  const char* name;
  std::function<Bytes(std::size_t, std::uint32_t)> make;
};

struct Options {
  std::size_t mib = 2;
  int threshold = 3;
  int maxChars = 168;
  // With --encoder, only that encoder runs, once per kind, without comparing: for timing the
  // two renderings as whole processes side by side ("none" only makes the data, the part of
  // such a process that is not encoding).
  std::string encoder;
  std::string kind;  // with --kind, only the kind whose name starts with it
};

struct Pass {
  double seconds = 0;
  std::vector<Bytes> outputs;  // one per chunk
  std::size_t coded = 0;       // sum of L
};

template <typename Encoder>
Pass EncodeAll(Encoder& encoder, const std::vector<Bytes>& chunks, const Options& options, bool keep) {
  Pass pass;
  Bytes out;
  out.reserve(2 * kChunkSize);
  const std::clock_t start = std::clock();  // processor time: waiting for a core does not count
  for (const Bytes& chunk : chunks) {
    out.clear();
    pass.coded += static_cast<std::size_t>(encoder.EncodeChunkPairs(chunk, out, options.threshold, options.maxChars));
    if (keep) pass.outputs.push_back(out);
  }
  pass.seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  return pass;
}

// Best time of further passes: at most `runs`, stopping once `budget` seconds are spent.
template <typename Encoder>
double BestOf(Encoder& encoder, const std::vector<Bytes>& chunks, const Options& options, int runs, double budget) {
  double best = 1e30, spent = 0;
  for (int run = 0; run < runs && (run == 0 || spent < budget); ++run) {
    const double seconds = EncodeAll(encoder, chunks, options, /*keep=*/false).seconds;
    best = std::min(best, seconds);
    spent += seconds;
  }
  return best;
}

bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (std::strcmp(argv[i], "--mib") == 0 && hasValue) {
      options->mib = static_cast<std::size_t>(std::max(1, std::atoi(argv[++i])));
    } else if (std::strcmp(argv[i], "--threshold") == 0 && hasValue) {
      options->threshold = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--max-chars") == 0 && hasValue) {
      options->maxChars = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--encoder") == 0 && hasValue &&
               (std::strcmp(argv[i + 1], "plain") == 0 || std::strcmp(argv[i + 1], "production") == 0 ||
                std::strcmp(argv[i + 1], "none") == 0)) {
      options->encoder = argv[++i];
    } else if (std::strcmp(argv[i], "--kind") == 0 && hasValue) {
      options->kind = argv[++i];
    } else {
      std::fprintf(stderr,
                   "usage: %s [--mib N] [--threshold N] [--max-chars N] [--encoder plain|production|none] "
                   "[--kind NAME]\n",
                   argv[0]);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) return 2;

  const Kind kinds[] = {
      {"index records", quor::test::IndexRecords},
      {"road records", quor::test::RoadRecords},
      {"text", quor::test::Text},
      {"bitmap", quor::test::Bitmap},
      {"random", [](std::size_t n, std::uint32_t seed) { return quor::test::RandomBytes(n, seed, 256); }},
      // Not map-like, but where the production encoder gains least: each step replaces half of
      // a long block, and every count update hits the same few pairs. It shows the margin of
      // "never slower".
      {"one value", [](std::size_t n, std::uint32_t) { return Bytes(n, 0x20); }},
  };

  auto production = std::make_unique<quor::BytePairEncoder>();
  auto reference = std::make_unique<quor::test::ReferenceBytePairEncoder>();

  std::printf("Type 1.0 byte-pair encoder, %zu MiB per kind in 64 KiB chunks, Threshold %d, MaxChars %d\n",
              options.mib, options.threshold, options.maxChars);
  std::printf("%-14s %8s %12s %17s %8s\n", "data", "L/input", "plain MB/s", "production MB/s", "ratio");
  bool identical = true;
  for (const Kind& kind : kinds) {
    if (std::string_view(kind.name).substr(0, options.kind.size()) != options.kind) continue;
    const Bytes data = kind.make(options.mib << 20, 42);
    std::vector<Bytes> chunks;
    for (std::size_t at = 0; at < data.size(); at += kChunkSize) {
      chunks.emplace_back(data.begin() + static_cast<std::ptrdiff_t>(at),
                          data.begin() + static_cast<std::ptrdiff_t>(std::min(at + kChunkSize, data.size())));
    }
    if (options.encoder == "none") {
      std::printf("%-14s %zu bytes made\n", kind.name, data.size());
      continue;
    }
    if (!options.encoder.empty()) {
      const Pass pass = options.encoder == "plain" ? EncodeAll(*reference, chunks, options, false)
                                                   : EncodeAll(*production, chunks, options, false);
      std::printf("%-14s %s %.1f MB/s\n", kind.name, options.encoder.c_str(),
                  static_cast<double>(data.size()) / 1e6 / pass.seconds);
      continue;
    }

    const Pass plain = EncodeAll(*reference, chunks, options, /*keep=*/true);
    const Pass checked = EncodeAll(*production, chunks, options, /*keep=*/true);
    if (checked.outputs != plain.outputs) {
      std::printf("%-14s production output DIFFERS from the plain rendering\n", kind.name);
      identical = false;
      continue;
    }
    double plainBest = plain.seconds;
    double best = checked.seconds;
    for (int round = 0; round < 3; ++round) {
      plainBest = std::min(plainBest, BestOf(*reference, chunks, options, 1, 0.0));
      best = std::min(best, BestOf(*production, chunks, options, 20, 0.3));
    }

    const double megabytes = static_cast<double>(data.size()) / 1e6;
    std::printf("%-14s %8.3f %12.1f %17.1f %7.1fx\n", kind.name,
                static_cast<double>(plain.coded) / static_cast<double>(data.size()), megabytes / plainBest,
                megabytes / best, plainBest / best);
  }
  return identical ? 0 : 1;
}
