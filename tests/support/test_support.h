// Helpers shared by the test programs: temporary folders, whole-file I/O and test data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/text/path_text.h"

namespace quor::test {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // `name` is UTF-8, as every name in the tests.
  std::filesystem::path operator/(const std::string& name) const { return path_ / PathFromText(name); }

 private:
  std::filesystem::path path_;
};

Bytes ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const Bytes& bytes);

// A copy of `bytes` with `change` made to it: for tables of damaged variants of one file.
template <typename Change>
Bytes Changed(Bytes bytes, Change change) {
  change(bytes);
  return bytes;
}

// A copy of `bytes` with the byte at `at` XORed with `mask`.
inline Bytes Flipped(const Bytes& bytes, std::size_t at, std::uint8_t mask) {
  return Changed(bytes, [&](Bytes& b) { b[at] ^= mask; });
}

// Every file and folder below `folder` by relative path (with "/" between the names on every
// system), with its bytes (folders: none).
std::map<std::string, Bytes> Snapshot(const std::filesystem::path& folder);

// Reproducible data for round trips and identity checks.
Bytes RandomBytes(std::size_t n, std::uint32_t seed, unsigned alphabet = 256);
// Fixed-size sorted records with small ascending keys, like a map's index files.
Bytes IndexRecords(std::size_t n, std::uint32_t seed);
// Variable-length records of coordinates and attribute codes, like a map's road files.
Bytes RoadRecords(std::size_t n, std::uint32_t seed);
// Words of Latin and Cyrillic (UTF-8 and CP1251) text with place names.
Bytes Text(std::size_t n, std::uint32_t seed);
// An 8-bit image with smooth areas and edges.
Bytes Bitmap(std::size_t n, std::uint32_t seed);

}  // namespace quor::test
