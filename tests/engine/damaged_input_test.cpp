// Hostile input is normal input: damaged indexes, header records and data files must give
// quor::Error and never a wild read (this program also runs under AddressSanitizer).
#include <gtest/gtest.h>

#include <random>

#include "engine/codecs/chunk_decoder.h"
#include "engine/error.h"
#include "engine/format/cmp_format.h"
#include "engine/index/index_file.h"
#include "tests/support/run_support.h"
#include "tests/support/test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Flips a few bytes, cuts the file, or both.
Bytes Damage(const Bytes& original, std::mt19937& rng) {
  Bytes b = original;
  // 0 flips bytes only, 1 cuts only, and 2 flips first and then cuts.
  const auto kind = static_cast<unsigned>(rng() % 3);
  if (kind != 1 && !b.empty()) {
    // The XOR value lies in 1 to 255, never 0, so each flip really changes its byte, though two
    // flips may hit the same one.
    for (auto flips = static_cast<unsigned>(1 + rng() % 4); flips > 0; --flips) b[rng() % b.size()] ^= static_cast<std::uint8_t>(1 + rng() % 255);
  }
  // The new size is at most one less than the old, and it can be 0, so an empty file is among the
  // inputs.
  if (kind != 0 && !b.empty()) b.resize(rng() % b.size());
  return b;
}

class DamagedInput : public ::testing::Test {
 protected:
  // A real output: one job per type code over mixed data, and their index.
  void SetUp() override {
    const Bytes source = [] {
      Bytes s = test::RoadRecords(2 * 65536, 1);
      const Bytes t = test::Text(30000, 2);
      s.insert(s.end(), t.begin(), t.end());
      return s;
    }();
    test::WriteFile(dir_ / "in" / "MAP.DAT", source);
    std::vector<IndexEntryToWrite> entries;
    for (const std::uint16_t type : {kType1, kType2, kType2X}) {
      const std::string name = "T" + std::to_string(type) + "/MAP.DAT";
      const fs::path out = dir_ / ("out" + std::to_string(type));
      test::CompressedEntry entry = test::CompressOne(dir_ / "in" / "MAP.DAT", name, out, test::SettingsFor(type));
      // The undamaged output must decode to its source first, so that later errors can be put down
      // to the damage. This has to come before the next line moves the record away.
      ASSERT_EQ(DecodeDataFile(entry.typeCode, entry.record, out / name), source);
      jobs_.push_back({name, entry.typeCode, std::move(entry.record), std::move(entry.data)});
    }
    for (const auto& j : jobs_) entries.push_back({j.name, j.typeCode, j.header});
    index_ = BuildIndexFile(entries);
  }

  struct Output {
    std::string name;
    std::uint16_t typeCode;
    Bytes header;
    Bytes data;
  };
  test::TempDir dir_;
  std::vector<Output> jobs_;
  Bytes index_;
};

TEST_F(DamagedInput, DamagedIndexesGiveErrorsOnly) {
  std::mt19937 rng(1);
  const fs::path path = dir_ / "05.CMP";
  for (int round = 0; round < 400; ++round) {
    test::WriteFile(path, Damage(index_, rng));
    // Opening the reader and listing the directory stand outside the try: an error thrown here
    // fails the test, so a damaged directory has to come back as a listing, possibly with fewer or
    // odd entries.
    IndexReader reader(path);
    const DirectoryListing listing = reader.ReadIndexDirectory();
    for (const DirectoryEntry& d : listing.entries) {
      try {
        const IndexEntry e = reader.ReadIndexEntry(d.position);
        // Damage never lengthens a file, so a record larger than the whole intact index could not
        // have come from it.
        EXPECT_LE(e.record.size(), index_.size());
      } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::kDamagedIndex);
      }
    }
  }
}

TEST_F(DamagedInput, DamagedHeadersAndDataFilesGiveErrorsOnly) {
  std::mt19937 rng(2);
  const fs::path path = dir_ / "damaged.dat";
  for (int round = 0; round < 300; ++round) {
    // Three outputs against two kinds of damage repeat every six rounds: round 0 damages the
    // header of output 0, round 3 its data. Over 300 rounds each pairing gets 50 tries.
    const Output& o = jobs_[round % jobs_.size()];
    const bool damageHeader = round % 2 == 0;
    const Bytes header = damageHeader ? Damage(o.header, rng) : o.header;
    test::WriteFile(path, damageHeader ? o.data : Damage(o.data, rng));
    try {
      const Bytes decoded = DecodeDataFile(o.typeCode, header, path);
      // Damage may go unnoticed and still decode, so success is allowed and only the size is
      // bounded, at 196608 bytes.
      EXPECT_LE(decoded.size(), std::size_t{3} * 65536);
    } catch (const Error& e) {
      EXPECT_TRUE(e.kind() == ErrorKind::kDamagedData || e.kind() == ErrorKind::kReadFailed) << e.what();
    }
  }
}

}  // namespace
}  // namespace quor
