// Reading back, next to baselines measured in the same run on the same data. Prints the figures
// and their ratios; checks nothing itself.
//
//   bench_read_back [--mib N] [--rounds N] [--threads N]
//
// A map-like set of files of N MiB (default 128) is compressed as Type 2.0 with zlib's default
// level. Then, each the best of `rounds`:
//   verify    `quor verify` of the folder on 1 and on `threads` workers (default: all cores),
//             the same check inside this process (the workers' scaling without a process's start),
//             against `bgzip -d -@ threads` of the same files compressed by bgzip, `gzip -t` of
//             the same gzip members, and a floor: libdeflate inflating those members in memory
//             on as many threads;
//   extract   `quor extract` of the folder against `bgzip -d -@ threads` writing the files;
//   levels    the bytes of libdeflate's levels 10, 11 and 12 against zlib's level 9, per kind
//             of data, with their speed on one thread.
// quor, bgzip and gzip are timed as whole processes, as a user runs them.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_support.h"
#include "engine/codecs/deflate_backend.h"
#include "engine/codecs/gzip_chunk_encoder.h"
#include "engine/format/byte_order.h"
#include "engine/format/cmp_format.h"
#include "engine/format/file_header.h"
#include "engine/index/index_file.h"
#include "engine/run/compress_run.h"
#include "engine/run/output_check.h"

#ifdef QUOR_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

namespace {

namespace fs = std::filesystem;
using quor::bench::Clock;
using quor::bench::Since;
using quor::test::Bytes;

using quor::bench::Options;

// The best time of `rounds` runs of a shell command; exits when it fails.
double TimeCommand(const std::string& command, int rounds) {
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) {
      std::fprintf(stderr, "bench_read_back: failed: %s\n", command.c_str());
      std::exit(1);
    }
    best = std::min(best, Since(start));
  }
  return best;
}

// The check `quor verify` makes, inside this process: the workers' scaling without a process's
// start, which a whole-process time at this size carries as a fixed cost.
double TimeCheck(const fs::path& folder, int workers, int rounds) {
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    const auto start = Clock::now();
    const quor::CheckResult result = quor::CheckOutputFolder(folder, quor::kDefaultCodePage, {}, workers);
    best = std::min(best, Since(start));
    if (!result.problems.empty()) {
      std::fprintf(stderr, "bench_read_back: the folder does not verify\n");
      std::exit(1);
    }
  }
  return best;
}

bool Installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The gzip members of every Type 2.0 data file of `folder`, as the index places them.
std::vector<Bytes> MembersOf(const fs::path& folder) {
  std::vector<Bytes> members;
  quor::IndexReader reader(folder / quor::kIndexFileName);
  const quor::WholeIndex index = reader.ReadWhole();
  for (std::size_t i = 0; i < index.entries.size(); ++i) {
    const quor::IndexEntry& entry = *index.entries[i];
    if (entry.typeCode != quor::kType2) continue;
    const quor::HeaderRecord header = quor::ParseHeaderRecord(entry.typeCode, entry.record);
    const Bytes data = quor::test::ReadFile(folder / std::string(entry.name.begin(), entry.name.end()));
    for (std::uint32_t k = 0; k < header.chunkCount; ++k) {
      if (header.lengths[k] == 0) continue;
      const auto start = data.begin() + static_cast<std::ptrdiff_t>(std::uint64_t{header.startSectors[k]} * quor::kSectorSize);
      members.emplace_back(start, start + header.lengths[k]);
    }
  }
  return members;
}

#ifdef QUOR_HAVE_LIBDEFLATE
// libdeflate inflating every member in memory on `threads` threads: what reading back cannot beat.
double InflateFloor(const std::vector<Bytes>& members, int threads, int rounds) {
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    std::atomic<std::size_t> next{0};
    const auto start = Clock::now();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
      pool.emplace_back([&] {
        libdeflate_decompressor* d = libdeflate_alloc_decompressor();
        Bytes out(quor::kChunkSize);
        for (std::size_t i; (i = next.fetch_add(1)) < members.size();) {
          std::size_t produced = 0;
          if (libdeflate_gzip_decompress(d, members[i].data(), members[i].size(), out.data(), out.size(), &produced) !=
              LIBDEFLATE_SUCCESS) {
            std::fprintf(stderr, "bench_read_back: a member does not inflate\n");
            std::exit(1);
          }
        }
        libdeflate_free_decompressor(d);
      });
    }
    for (std::thread& t : pool) t.join();
    best = std::min(best, Since(start));
  }
  return best;
}
#endif

void ReadBack(const Options& o, const fs::path& dir) {
  std::vector<fs::path> sources;
  quor::RunPlan plan{dir / "out", {}};
  const std::size_t total = o.mebibytes << 20;
  for (std::size_t i = 0, left = total; left > 0; ++i) {
    const std::size_t size = std::min(left, total / 4);
    const std::string name = "F" + std::to_string(i) + ".DAT";
    sources.push_back(dir / "in" / name);
    quor::test::WriteFile(sources.back(), quor::bench::MapLikeData(size, static_cast<std::uint32_t>(i * 7 + 1)));
    plan.entries.push_back(quor::PlannedEntry::NewFile(name, sources.back()));
    left -= size;
  }
  {
    quor::CompressRun run(plan, quor::CompressSettings{quor::kType2, {}, {}}, o.threads);
    run.Start();
    while (!run.WaitUntilFinished(std::chrono::seconds(1))) {
    }
    run.Commit();
  }
  const double mb = static_cast<double>(total) / 1e6;
  const std::string quor = Quoted(QUOR_BINARY);
  const std::string out = Quoted(plan.outputFolder);
  const std::string threads = std::to_string(o.threads);
  std::printf("== %zu files, %zu MiB, Type 2.0, %d thread(s)\n", sources.size(), o.mebibytes, o.threads);

  const double verifyOne = TimeCommand(quor + " verify -q -p 1 " + out, o.rounds);
  const double verify = TimeCommand(quor + " verify -q -p " + threads + " " + out, o.rounds);
  const double extract =
      TimeCommand("rm -rf " + Quoted(dir / "back") + " && " + quor + " extract -p " + threads + " -o " + Quoted(dir / "back") + " " + out, o.rounds);
  std::printf("quor verify, 1 worker     : %7.1f MB/s\n", mb / verifyOne);
  std::printf("quor verify, %2d workers   : %7.1f MB/s   %.2fx one worker (target >= 1.8 on 2)\n", o.threads,
              mb / verify, verifyOne / verify);
  std::printf("quor extract, %2d workers  : %7.1f MB/s\n", o.threads, mb / extract);
  const double checkOne = TimeCheck(plan.outputFolder, 1, o.rounds);
  const double check = TimeCheck(plan.outputFolder, o.threads, o.rounds);
  std::printf("the same check in process: %7.1f MB/s on 1 worker, %7.1f MB/s on %d, %.2fx\n", mb / checkOne,
              mb / check, o.threads, checkOne / check);

  const std::vector<Bytes> members = MembersOf(plan.outputFolder);
  Bytes concatenated;
  for (const Bytes& m : members) concatenated.insert(concatenated.end(), m.begin(), m.end());
  quor::test::WriteFile(dir / "members.gz", concatenated);
#ifdef QUOR_HAVE_LIBDEFLATE
  const double floor = InflateFloor(members, o.threads, o.rounds);
  std::printf("libdeflate in memory, %2d threads: %7.1f MB/s; verify / floor %.2f (target >= 0.85), in process %.2f\n",
              o.threads, mb / floor, floor / verify, floor / check);
#endif
  if (Installed("gzip")) {
    const double gzipTest = TimeCommand("gzip -t " + Quoted(dir / "members.gz"), o.rounds);
    std::printf("gzip -t of the same members: %7.1f MB/s; verify %.2fx faster\n", mb / gzipTest, gzipTest / verify);
  }
  if (!Installed("bgzip")) {
    std::printf("bgzip: not installed (Debian's tabix); skipped\n");
    return;
  }
  std::string bgzipIn, bgzipOut;
  for (const fs::path& s : sources) {
    const fs::path gz = dir / "bgzf" / (s.filename().string() + ".gz");
    fs::create_directories(gz.parent_path());
    TimeCommand("bgzip -@ " + threads + " -c " + Quoted(s) + " > " + Quoted(gz), 1);
    bgzipIn += "bgzip -d -@ " + threads + " -c " + Quoted(gz) + " > /dev/null && ";
    bgzipOut += "bgzip -d -@ " + threads + " -c " + Quoted(gz) + " > " + Quoted(dir / "bgzf" / s.filename()) + " && ";
  }
  const double bgzipTest = TimeCommand(bgzipIn + "true", o.rounds);
  const double bgzipWrite = TimeCommand(bgzipOut + "true", o.rounds);
  std::printf("bgzip -d -@ %d to /dev/null: %7.1f MB/s; verify %.2fx faster (target >= 2)\n", o.threads,
              mb / bgzipTest, bgzipTest / verify);
  std::printf("bgzip -d -@ %d to files    : %7.1f MB/s; extract %.2fx faster (target >= 1.5)\n", o.threads,
              mb / bgzipWrite, bgzipWrite / extract);
}

void Levels(const Options& o) {
  const std::size_t size = std::max<std::size_t>(1, o.mebibytes / 8) << 20;
  const struct {
    const char* kind;
    Bytes data;
  } kinds[] = {{"index records", quor::test::IndexRecords(size, 1)},
               {"road records", quor::test::RoadRecords(size, 2)},
               {"text", quor::test::Text(size, 3)},
               {"bitmaps", quor::test::Bitmap(size, 4)}};
  std::printf("== gzip bytes per level on 64 KiB chunks, %zu MiB of each kind, one thread\n", size >> 20);
  for (const auto& k : kinds) {
    // The bytes the data file gets for each setting, stored chunks counted whole, and the time.
    const auto measure = [&](quor::DeflateBackendKind backend, int level) {
      quor::GzipSettings settings;
      settings.backend = backend;
      settings.level = level;
      const auto deflate = quor::MakeDeflateBackend(settings);
      Bytes out;
      std::size_t bytes = 0;
      const auto start = Clock::now();
      for (std::size_t pos = 0; pos < k.data.size(); pos += quor::kChunkSize) {
        const std::span chunk(k.data.data() + pos, std::min(quor::kChunkSize, k.data.size() - pos));
        bytes += static_cast<std::size_t>(quor::CompressChunkGzip(chunk, out, quor::kType2, *deflate));
      }
      return std::pair{bytes, Since(start)};
    };
    const auto [zlibBytes, zlibTime] = measure(quor::DeflateBackendKind::kZlib, 9);
    const double mb = static_cast<double>(k.data.size()) / 1e6;
    std::printf("%-14s zlib 9      : %10zu bytes  %6.1f MB/s\n", k.kind, zlibBytes, mb / zlibTime);
    if (quor::DeflateSettingsProblem({12, false, quor::DeflateBackendKind::kLibdeflate})) continue;
    for (const int level : {10, 11, 12}) {
      const auto [bytes, time] = measure(quor::DeflateBackendKind::kLibdeflate, level);
      std::printf("%-14s libdeflate %d: %10zu bytes  %6.1f MB/s  %+.1f %% bytes against zlib 9\n", k.kind, level,
                  bytes, mb / time, 100.0 * (static_cast<double>(bytes) / static_cast<double>(zlibBytes) - 1));
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = quor::bench::ParseOptions(argc, argv, 128);
  const quor::test::TempDir dir;
  ReadBack(o, dir.path());
  Levels(o);
  return 0;
}
