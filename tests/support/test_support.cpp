// Helpers shared by the test programs.
#include "tests/support/test_support.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <string_view>

namespace quor::test {

namespace fs = std::filesystem;

// Gives tests a private folder, whole-file reads and writes, and byte generators driven by a seed.
// Each generator makes its own mt19937, so they share no state and equal arguments give equal
// bytes within one build. IndexRecords, RoadRecords and Text append whole pieces until n is
// reached and then cut to n, so their last piece may be incomplete; RandomBytes and Bitmap fill a
// buffer of n bytes. Snapshot reads a tree through ReadFile so that two states of a folder can be
// compared.
TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = fs::temp_directory_path() / ("quor-test-" + std::to_string(rd()));
    // create_directory gives false when the folder is already there, so an existing one is not
    // adopted and another number is tried.
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary folder");
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ec);
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

Bytes RandomBytes(std::size_t n, std::uint32_t seed, unsigned alphabet) {
  std::mt19937 rng(seed);
  // alphabet must be at least 1; 4 gives the bytes 0 to 3, and above 256 the cast below folds
  // values together.
  std::uniform_int_distribution<unsigned> dist(0, alphabet - 1);
  Bytes out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(dist(rng));
  return out;
}

Bytes IndexRecords(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out;
  out.reserve(n + 16);
  std::uint32_t key = 1000;
  while (out.size() < n) {
    // Steps of 1 to 7 make each key larger than the last. Key 1001 has offset 37037, or 0x90AD, so
    // its record starts 00 00 03 E9 00 90 AD.
    key += 1 + static_cast<std::uint32_t>(rng() % 7);
    const std::uint32_t offset = key * 37;
    const std::uint8_t record[12] = {
        static_cast<std::uint8_t>(key >> 24), static_cast<std::uint8_t>(key >> 16),
        static_cast<std::uint8_t>(key >> 8),  static_cast<std::uint8_t>(key),
        static_cast<std::uint8_t>(offset >> 16), static_cast<std::uint8_t>(offset >> 8),
        static_cast<std::uint8_t>(offset),    static_cast<std::uint8_t>(rng() % 4),
        0, 0, static_cast<std::uint8_t>(rng() % 16), 0xFF};
    out.insert(out.end(), record, record + 12);
  }
  out.resize(n);
  return out;
}

Bytes RoadRecords(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out;
  // A record takes 4 + 8 * points bytes, at most 60 with 7 points, so the overshoot of the last
  // one fits in the reserve.
  out.reserve(n + 64);
  std::int32_t x = 500000, y = 300000;
  while (out.size() < n) {
    const auto points = static_cast<unsigned>(2 + rng() % 6);
    out.push_back(0x52);                                  // record mark
    out.push_back(static_cast<std::uint8_t>(rng() % 5));  // road class
    out.push_back(static_cast<std::uint8_t>(points));
    for (unsigned p = 0; p < points; ++p) {
      // The cast comes before the subtraction, so a step runs from -100 to 99 instead of wrapping
      // as unsigned.
      x += static_cast<std::int32_t>(rng() % 200) - 100;
      y += static_cast<std::int32_t>(rng() % 200) - 100;
      for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(x >> shift));
      for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(y >> shift));
    }
    out.push_back(static_cast<std::uint8_t>(rng() % 3 ? 0 : rng() % 60));  // speed limit, mostly none
  }
  out.resize(n);
  return out;
}

Bytes Text(std::size_t n, std::uint32_t seed) {
  static constexpr std::string_view kWords[] = {
      "Main Street ", "Avenue ", "Lexus ", "Coverage ", "North ", "Bridge ", "Exit 12 ",
      "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0 ",          // UTF-8
      "\xD1\x83\xD0\xBB\xD0\xB8\xD1\x86\xD0\xB0 ",                  // UTF-8
      "\xCC\xEE\xF1\xEA\xE2\xE0 ", "\xEF\xF0\xEE\xF1\xEF\xE5\xEA\xF2 ",  // CP1251
      "Tunnel\n", "Km 45 ", "Parking ", "Station\r\n"};
  std::mt19937 rng(seed);
  Bytes out;
  out.reserve(n + 32);
  while (out.size() < n) {
    const std::string_view w = kWords[rng() % std::size(kWords)];
    out.insert(out.end(), w.begin(), w.end());
  }
  out.resize(n);
  return out;
}

Bytes Bitmap(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes out(n);
  const std::size_t width = 256;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t x = i % width, y = i / width;
    // Squares of 32 by 32 pixels alternate: (40, 0) sums to 1 and gets 0xC0, (40, 40) sums to 2
    // and gets 0x20.
    std::uint8_t v = static_cast<std::uint8_t>((x / 32 + y / 32) % 2 ? 0xC0 : 0x20);
    if ((x + y) % 97 == 0) v = static_cast<std::uint8_t>(rng());
    out[i] = v;
  }
  return out;
}

std::map<std::string, Bytes> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, Bytes> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    files[GenericPathText(std::filesystem::relative(e.path(), folder))] = e.is_regular_file() ? ReadFile(e.path()) : Bytes{};
  }
  return files;
}

}  // namespace quor::test
