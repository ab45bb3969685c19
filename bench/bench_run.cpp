// Throughput of whole runs of the run core, each next to a baseline measured in the same
// process and on the same data. Prints the figures and their ratios; checks nothing itself.
//
//   bench_run [--mib N] [--rounds N] [--threads N] [--only scaling|corpus|small]
//
//   scaling  one map-like file of N MiB (default 48), Type 2.0, 1..threads workers: each
//            against one worker.
//   corpus   a map-like set of files on `threads` workers (default: all cores): the zlib
//            backend against raw zlib deflate of the same 64 KiB chunks on as many threads;
//            the libdeflate backend against raw libdeflate the same way, and against
//            `bgzip -@ threads` over the same files where bgzip is installed.
//   small    1000 files of 4 KiB against one file holding the same bytes.
//
// A run's time is from its start to its commit, the commit included (it flushes the folder
// to disk, which costs the same whatever was compressed); the compression alone is printed
// beside it.
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "engine/codecs/deflate_backend.h"
#include "engine/format/cmp_format.h"
#include "engine/run/compress_run.h"
#include "tests/support/test_support.h"

#ifdef QUOR_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace {

namespace fs = std::filesystem;
using quor::bench::BestOf;
using quor::bench::Clock;
using quor::bench::MapLikeData;
using quor::bench::Since;
using quor::test::Bytes;

struct RunTimes {
  double compress = 0;  // start to finished
  double total = 0;     // start to committed
};

RunTimes TimeRun(const quor::RunPlan& plan, const quor::CompressSettings& settings, int workers) {
  fs::remove_all(plan.outputFolder);
  const auto start = Clock::now();
  quor::CompressRun run(plan, settings, workers);
  run.Start();
  while (!run.WaitUntilFinished(std::chrono::seconds(1))) {
  }
  RunTimes times;
  times.compress = Since(start);
  if (run.Snapshot().failures > 0) {
    std::fprintf(stderr, "bench_run: a file failed\n");
    std::exit(1);
  }
  run.Commit();
  times.total = Since(start);
  return times;
}

// Compresses every 64 KiB chunk of `files` on `threads` threads with `compress`, one
// compressor per thread, chunks handed out in order: the floor a run is measured against.
using RawCompressor = std::function<std::size_t(const std::uint8_t*, std::size_t, std::uint8_t*, std::size_t)>;
double TimeRaw(const std::vector<Bytes>& files, int threads, const std::function<RawCompressor()>& makeCompressor) {
  struct Chunk {
    const std::uint8_t* data;
    std::size_t length;
  };
  std::vector<Chunk> chunks;
  for (const Bytes& f : files) {
    for (std::size_t pos = 0; pos < f.size(); pos += quor::kChunkSize) {
      chunks.push_back({f.data() + pos, std::min(quor::kChunkSize, f.size() - pos)});
    }
  }
  std::atomic<std::size_t> next{0};
  const auto start = Clock::now();
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      RawCompressor compress = makeCompressor();
      Bytes out(2 * quor::kChunkSize);
      for (std::size_t i; (i = next.fetch_add(1)) < chunks.size();) {
        compress(chunks[i].data, chunks[i].length, out.data(), out.size());
      }
    });
  }
  for (std::thread& t : pool) t.join();
  return Since(start);
}

RawCompressor RawZlib() {
  auto stream = std::make_shared<z_stream>();
  deflateInit2(stream.get(), Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  return [stream](const std::uint8_t* in, std::size_t n, std::uint8_t* out, std::size_t room) {
    deflateReset(stream.get());
    stream->next_in = const_cast<Bytef*>(in);
    stream->avail_in = static_cast<uInt>(n);
    stream->next_out = out;
    stream->avail_out = static_cast<uInt>(room);
    deflate(stream.get(), Z_FINISH);
    return static_cast<std::size_t>(stream->total_out);
  };
}

#ifdef QUOR_HAVE_LIBDEFLATE
RawCompressor RawLibdeflate() {
  std::shared_ptr<libdeflate_compressor> c(libdeflate_alloc_compressor(6), libdeflate_free_compressor);
  return [c](const std::uint8_t* in, std::size_t n, std::uint8_t* out, std::size_t room) {
    return libdeflate_deflate_compress(c.get(), in, n, out, room);
  };
}
#endif

using quor::bench::Options;

// Times a run against its raw baseline, alternating, and prints both and their ratio. Gives
// the run's best time.
template <typename Raw, typename Run>
double CompareWithRaw(const char* library, double target, double mb, int rounds, Raw raw, Run run) {
  double compressAlone = 1e30;
  const auto [rawTime, runTime] = BestOf(rounds, raw, [&] {
    const RunTimes t = run();
    compressAlone = std::min(compressAlone, t.compress);
    return t.total;
  });
  std::printf("raw %-10s             : %7.1f MB/s\n", library, mb / rawTime);
  std::printf("run, %-10s backend    : %7.1f MB/s (compression alone %7.1f MB/s)\n", library, mb / runTime,
              mb / compressAlone);
  std::printf("ratio run / raw %-10s : %7.3f (compression alone %.3f; target >= %.2f)\n", library,
              rawTime / runTime, rawTime / compressAlone, target);
  return runTime;
}

void Scaling(const Options& o, const fs::path& dir) {
  const Bytes data = MapLikeData(o.mebibytes << 20, 1);
  quor::test::WriteFile(dir / "in" / "MAP.DAT", data);
  const quor::RunPlan plan{dir / "out", {quor::PlannedEntry::NewFile("MAP.DAT", dir / "in" / "MAP.DAT")}};
  const quor::CompressSettings settings{quor::kType2, {}, {}};
  const double mb = static_cast<double>(data.size()) / 1e6;
  std::printf("== one file of %zu MiB, Type 2.0, zlib\n", o.mebibytes);
  double one = 0;
  for (int workers = 1; workers <= o.threads; ++workers) {
    double best = 1e30, bestCompress = 1e30;
    for (int r = 0; r < o.rounds; ++r) {
      const RunTimes t = TimeRun(plan, settings, workers);
      best = std::min(best, t.total);
      bestCompress = std::min(bestCompress, t.compress);
    }
    if (workers == 1) one = best;
    std::printf("%2d worker(s): %7.1f MB/s (compression alone %7.1f MB/s)   %.2fx one worker%s\n", workers,
                mb / best, mb / bestCompress, one / best, workers == 2 ? "   (target >= 1.8)" : "");
  }
}

void Corpus(const Options& o, const fs::path& dir) {
  // A map set: a few large files, some medium ones and many small ones, of every kind.
  std::vector<Bytes> files;
  quor::RunPlan plan{dir / "out", {}};
  const std::size_t total = o.mebibytes << 20;
  std::vector<std::size_t> sizes = {total / 3, total / 6, total / 8};
  for (std::size_t left = total - total / 3 - total / 6 - total / 8, s = 3; left > 4096; ++s) {
    const std::size_t size = std::min(left, std::size_t{4096} << (s % 10));
    sizes.push_back(size);
    left -= size;
  }
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    files.push_back(MapLikeData(sizes[i], static_cast<std::uint32_t>(i * 7 + 1)));
    const std::string name = "F" + std::to_string(i) + ".DAT";
    quor::test::WriteFile(dir / "in" / name, files.back());
    plan.entries.push_back(quor::PlannedEntry::NewFile(name, dir / "in" / name));
    paths.push_back((dir / "in" / name).string());
  }
  const double mb = static_cast<double>(total) / 1e6;
  std::printf("== corpus: %zu files, %zu MiB, %d thread(s)\n", files.size(), o.mebibytes, o.threads);

  quor::CompressSettings zlib{quor::kType2, {}, {}};
  CompareWithRaw("zlib", 0.95, mb, o.rounds, [&] { return TimeRaw(files, o.threads, RawZlib); },
                 [&] { return TimeRun(plan, zlib, o.threads); });

#ifdef QUOR_HAVE_LIBDEFLATE
  quor::CompressSettings fast = zlib;
  fast.gzip.backend = quor::DeflateBackendKind::kLibdeflate;
  const double oursFast =
      CompareWithRaw("libdeflate", 0.9, mb, o.rounds, [&] { return TimeRaw(files, o.threads, RawLibdeflate); },
                     [&] { return TimeRun(plan, fast, o.threads); });

  if (std::system("command -v bgzip >/dev/null 2>&1") != 0) {
    std::printf("bgzip: not installed (Debian's tabix); skipped\n");
    return;
  }
  std::string command = "bgzip -@ " + std::to_string(o.threads) + " -c";
  double bgzip = 1e30;
  for (int r = 0; r < o.rounds; ++r) {
    const auto start = Clock::now();
    for (const std::string& p : paths) {
      if (std::system((command + " '" + p + "' > /dev/null").c_str()) != 0) {
        std::printf("bgzip failed; skipped\n");
        return;
      }
    }
    bgzip = std::min(bgzip, Since(start));
  }
  std::printf("bgzip -@ %d               : %7.1f MB/s\n", o.threads, mb / bgzip);
  std::printf("ratio run (libdeflate) / bgzip: %.2fx faster (target > 1)\n", bgzip / oursFast);
#else
  std::printf("libdeflate: not in this build; skipped\n");
#endif
}

void SmallFiles(const Options& o, const fs::path& dir) {
  constexpr int kFiles = 1000;
  constexpr std::size_t kSize = 4096;
  const Bytes all = MapLikeData(kFiles * kSize, 3);
  quor::RunPlan many{dir / "many", {}};
  for (int i = 0; i < kFiles; ++i) {
    const std::string name = "S" + std::to_string(i) + ".DAT";
    quor::test::WriteFile(dir / "small" / name, Bytes(all.begin() + i * kSize, all.begin() + (i + 1) * kSize));
    many.entries.push_back(quor::PlannedEntry::NewFile(name, dir / "small" / name));
  }
  quor::test::WriteFile(dir / "small" / "ALL.DAT", all);
  const quor::RunPlan one{dir / "one", {quor::PlannedEntry::NewFile("ALL.DAT", dir / "small" / "ALL.DAT")}};
  const quor::CompressSettings settings{quor::kType2X, {}, {}};
  std::printf("== %d files of 4 KiB against one file of the same bytes, %d thread(s)\n", kFiles, o.threads);
  for (const int workers : {1, o.threads}) {
    const auto [manyTime, oneTime] = BestOf(
        o.rounds, [&] { return TimeRun(many, settings, workers).total; },
        [&] { return TimeRun(one, settings, workers).total; });
    std::printf("%2d worker(s): %d files %.3f s, one file %.3f s, ratio %.2f (target <= 3)\n", workers, kFiles,
                manyTime, oneTime, manyTime / oneTime);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = quor::bench::ParseOptions(argc, argv, 48);
  const quor::test::TempDir dir;
  if (o.only.empty() || o.only == "scaling") Scaling(o, dir.path() / "scaling");
  if (o.only.empty() || o.only == "corpus") Corpus(o, dir.path() / "corpus");
  if (o.only.empty() || o.only == "small") SmallFiles(o, dir.path() / "small");
  return 0;
}
