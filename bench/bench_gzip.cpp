// Throughput of the Type 2.0 path (one job over a file: read, deflate each 64 KiB chunk into a
// gzip member, write the data file and header) next to raw zlib deflate of the same chunks,
// measured in the same run. Prints MB/s of both and their ratio.
//
//   bench_gzip [MiB of map-like data, default 48] [rounds, default 3]
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/cmp_format.h"
#include "engine/compress_job.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Index records, road records, text and bitmaps in turn, a few chunks of each.
std::vector<std::uint8_t> MapLikeData(std::size_t bytes) {
  std::vector<std::uint8_t> data;
  data.reserve(bytes);
  for (std::uint32_t seed = 1; data.size() < bytes; ++seed) {
    const std::size_t piece = 4 * quor::kChunkSize;
    std::vector<std::uint8_t> part;
    switch (seed % 4) {
      case 0: part = quor::test::IndexRecords(piece, seed); break;
      case 1: part = quor::test::RoadRecords(piece, seed); break;
      case 2: part = quor::test::Text(piece, seed); break;
      default: part = quor::test::Bitmap(piece, seed); break;
    }
    data.insert(data.end(), part.begin(), part.end());
  }
  data.resize(bytes);
  return data;
}

double RawZlibSeconds(const std::vector<std::uint8_t>& data, std::size_t& compressed) {
  z_stream s{};
  deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  std::vector<std::uint8_t> out(deflateBound(&s, quor::kChunkSize));
  compressed = 0;
  const auto start = Clock::now();
  for (std::size_t pos = 0; pos < data.size(); pos += quor::kChunkSize) {
    const std::size_t n = std::min(quor::kChunkSize, data.size() - pos);
    deflateReset(&s);
    s.next_in = const_cast<Bytef*>(data.data() + pos);
    s.avail_in = static_cast<uInt>(n);
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    compressed += s.total_out;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  deflateEnd(&s);
  return seconds;
}

double JobSeconds(const fs::path& source, const fs::path& outputFolder) {
  const auto start = Clock::now();
  auto job = quor::TZD_CompressFileThread::Create(source, outputFolder, "MAP.DAT", quor::kType2);
  job->Start();
  job->WaitFor();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (job->Failure() || !job->IsDone()) {
    std::fprintf(stderr, "bench_gzip: the job failed: %s\n", job->Failure() ? job->Failure()->message.c_str() : "?");
    std::exit(1);
  }
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t mebibytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 48;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  const std::vector<std::uint8_t> data = MapLikeData(mebibytes << 20);

  const quor::test::TempDir dir;
  const fs::path source = dir / "map.dat";
  quor::test::WriteFile(source, data);

  double bestRaw = 1e30, bestJob = 1e30;
  std::size_t compressed = 0;
  for (int round = 0; round < rounds; ++round) {  // alternate, so that drift hits both alike
    bestRaw = std::min(bestRaw, RawZlibSeconds(data, compressed));
    bestJob = std::min(bestJob, JobSeconds(source, dir.path() / "out"));
  }
  const double mb = static_cast<double>(data.size()) / 1e6;
  std::printf("data: %zu MiB of map-like records, text and bitmaps; deflate ratio %.3f\n", mebibytes,
              static_cast<double>(compressed) / static_cast<double>(data.size()));
  std::printf("raw zlib deflate, 64 KiB chunks : %8.1f MB/s\n", mb / bestRaw);
  std::printf("Type 2.0 job (file to file)     : %8.1f MB/s\n", mb / bestJob);
  std::printf("ratio job / raw zlib            : %8.3f (target >= 0.95)\n", bestRaw / bestJob);
  return 0;
}
