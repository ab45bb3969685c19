// 05.CMP: the writer's exact layout, reading it back, and damaged or foreign files.
#include <gtest/gtest.h>

#include "engine/error.h"
#include "engine/format/byte_order.h"
#include "engine/format/file_header.h"
#include "engine/index/carried_record.h"
#include "engine/index/index_file.h"
#include "tests/support/test_support.h"

namespace quor {
namespace {

using test::Bytes;

// Makes a header record of 12 fixed bytes (magic, chunk count at offset 4, size) followed by
// tables. Codes 1 and 2 get layout A, 6 bytes a chunk, so 3 chunks take 12 + 18 = 30 bytes; other
// codes get layout B. Several offsets expected below follow from these lengths.
Bytes Record(std::uint16_t typeCode, std::uint32_t chunks) {
  Bytes h;
  AppendHeaderPrefix(h, chunks, chunks * 65536);
  std::vector<std::uint32_t> sectors(chunks);
  // Sectors rise by 2 for each chunk: 3 chunks give 0, 2, 4.
  for (std::uint32_t k = 0; k < chunks; ++k) sectors[k] = 2 * k;
  if (typeCode == 1 || typeCode == 2) {
    AppendLayoutATables(h, sectors, std::vector<std::uint16_t>(chunks, 100));
  } else {
    AppendLayoutBTables(h, sectors);
  }
  return h;
}

// Taking a vector lets the tests pass entries as brace lists. An entry with an empty header is a
// stored one, and `offsets`, when given, receives one record offset per entry.
Bytes Build(const std::vector<IndexEntryToWrite>& entries, std::vector<std::uint32_t>* offsets = nullptr) {
  return BuildIndexFile(entries, offsets);
}

// The layout byte by byte: a count of 4 bytes, then for the entry a record offset (4), a type code
// (2), a name length (2) and the name. The name ends at 17, one zero byte pads it to 18, and the
// record of 18 bytes fills the file to 36.
TEST(IndexFile, OneEntryWithAnOddNameAndAType1Record) {
  const Bytes record = Record(1, 1);
  ASSERT_EQ(record.size(), 18u);
  std::vector<std::uint32_t> offsets;
  const Bytes file = Build({{"A.KWI", 1, record}}, &offsets);
  ASSERT_EQ(file.size(), 36u);
  EXPECT_EQ(LoadBE32(&file[0]), 1u);
  EXPECT_EQ(LoadBE32(&file[4]), 18u);  // 4 + 8 + 5 = 17, made even
  EXPECT_EQ(LoadBE16(&file[8]), 1u);
  EXPECT_EQ(LoadBE16(&file[10]), 5u);
  EXPECT_EQ(std::string(file.begin() + 12, file.begin() + 17), "A.KWI");
  EXPECT_EQ(file[17], 0);
  EXPECT_EQ(Bytes(file.begin() + 18, file.end()), record);
  EXPECT_EQ(offsets, (std::vector<std::uint32_t>{18}));
}

// 4 + 8 + 6 = 18 is already even, so the record starts there without a pad.
TEST(IndexFile, FirstRecordFollowsTheDirectoryEvenWhenThatIsNotAMultipleOfFour) {
  std::vector<std::uint32_t> offsets;
  Build({{"AB.KWI", 2, Record(2, 1)}}, &offsets);
  EXPECT_EQ(offsets, (std::vector<std::uint32_t>{18}));
}

// Each odd name is padded by itself: 4 + 14 + 14 = 32, not 4 + 13 + 13 = 30. The first record ends
// at 50, and two zero bytes bring the second to 52.
TEST(IndexFile, LaterRecordsStartOnMultiplesOfFourWithZeroGaps) {
  std::vector<std::uint32_t> offsets;
  const Bytes file = Build({{"A.KWI", 1, Record(1, 1)}, {"B.KWI", 1, Record(1, 1)}}, &offsets);
  EXPECT_EQ(offsets, (std::vector<std::uint32_t>{32, 52}));
  EXPECT_EQ(file.size(), 70u);
  EXPECT_EQ(file[50], 0);
  EXPECT_EQ(file[51], 0);
}

TEST(IndexFile, StoredEntriesHaveOffsetAndTypeZeroAndTakeNoRoom) {
  std::vector<std::uint32_t> offsets;
  // The stored entry's type code 2 is not written: without a record the type is 0.
  const Bytes file = Build({{"A.KWI", 1, Record(1, 1)}, {"S.DAT", 2, {}}, {"B.KWI", 1, Record(1, 1)}}, &offsets);
  // The directory is 4 + 3 * 14 = 46 bytes long, and the first record follows it at once. That
  // record ends at 64, a multiple of four, so the next needs no gap. The stored entry begins at
  // 18, which puts its offset field at 18 and its type at 22.
  EXPECT_EQ(offsets, (std::vector<std::uint32_t>{46, 0, 64}));
  EXPECT_EQ(LoadBE32(&file[18]), 0u);
  EXPECT_EQ(LoadBE16(&file[22]), 0u);
}

// The pad after an odd name is written when something follows it. Here nothing does, so the file
// ends at 27 bytes.
TEST(IndexFile, AllStoredWithAnOddLastNameEndsRightAfterTheName) {
  const Bytes file = Build({{"AB", 0, {}}, {"C.KWI", 0, {}}});
  EXPECT_EQ(file.size(), 4u + 8 + 2 + 8 + 5);
  EXPECT_EQ(file.back(), 'I');
}

TEST(IndexFile, EmptyIndexIsFourZeroBytes) { EXPECT_EQ(Build({}), (Bytes{0, 0, 0, 0})); }

// The length field has 16 bits, and 65536 would be stored in it as 0.
TEST(IndexFile, RefusesNamesLongerThan65535Bytes) {
  const std::string name(65536, 'A');
  EXPECT_THROW(Build({{name, 0, {}}}), Error);
}

// Gives each written index a new numbered name in a temporary folder, so one test can write many
// files without overwriting an earlier one.
class IndexFileOnDisk : public ::testing::Test {
 protected:
  std::filesystem::path Write(const Bytes& bytes) {
    const auto path = dir_ / ("index" + std::to_string(++count_) + ".CMP");
    test::WriteFile(path, bytes);
    return path;
  }
  test::TempDir dir_;
  int count_ = 0;
};

// Every code is carried with its own length rule; 0x0302 keeps its code and an odd chunk
// count brings the two bytes of the pad along.
TEST_F(IndexFileOnDisk, ReadBackGivesEveryEntryAndItsRecordUnchanged) {
  const Bytes r1 = Record(1, 3), r2 = Record(2, 2), rb = Record(0x0302, 3), rc = Record(0x0202, 4);
  ASSERT_EQ(rb.size(), 16u + 8 + 8);
  const std::vector<IndexEntryToWrite> entries = {
      {"DICVCE56.KWI", 0, {}}, {"A.KWI", 1, r1}, {"IDX/ROAD.IDX", 0x0302, rb}, {"BMP/X.BMP", 0x0202, rc}, {"M/N.DAT", 2, r2}};
  IndexReader reader(Write(Build(entries)));
  const DirectoryListing listing = reader.ReadIndexDirectory();
  ASSERT_FALSE(listing.damage);
  ASSERT_EQ(listing.entries.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const DirectoryEntry& d = listing.entries[i];
    EXPECT_EQ(d.name, entries[i].name);
    EXPECT_EQ(d.typeCode, entries[i].header.empty() ? 0 : entries[i].typeCode);
    // The position is the offset of the entry in the directory, not of its record; the first entry
    // is at 4, right after the count.
    const IndexEntry e = reader.ReadIndexEntry(d.position);
    EXPECT_EQ(e.name, entries[i].name);
    EXPECT_EQ(e.typeCode, d.typeCode);
    EXPECT_EQ(e.record, Bytes(entries[i].header.begin(), entries[i].header.end())) << e.name;
    // The chunk count is taken from bytes 4 to 7 of the record, so an entry without a record has
    // 0.
    EXPECT_EQ(e.chunkCount, entries[i].header.empty() ? 0u : LoadBE32(entries[i].header.data() + 4));
  }
}

// A count with the top bit set, here 0x80000001, is treated like zero: no entries and no damage.
// ReadWhole is stricter and reports both kinds of count as problems.
TEST_F(IndexFileOnDisk, CountsOfZeroOrWithTheTopBitSetListNothing) {
  EXPECT_TRUE(IndexReader(Write({0, 0, 0, 0})).ReadIndexDirectory().entries.empty());
  const DirectoryListing negative = IndexReader(Write({0x80, 0, 0, 1, 0, 0, 0, 0})).ReadIndexDirectory();
  EXPECT_TRUE(negative.entries.empty());
  EXPECT_FALSE(negative.damage);
}

// Whatever length a valid index is cut to, the entries that lie wholly before the cut come
// out as written and the damage names an offset; nothing reads past the end.
TEST_F(IndexFileOnDisk, TruncatedDirectoryGivesTheEntriesBeforeTheCutThenTheDamage) {
  const Bytes full = Build({{"A.DAT", 0, {}}, {"BB.DAT", 0, {}}, {"C/D.DAT", 0, {}}});
  // The ends are 17, 32 and 47, without the pad bytes. A cut at 17 loses the pad of the first
  // name, yet that entry still counts as whole.
  const std::size_t entryEnds[] = {4 + 8 + 5, 4 + 14 + 8 + 6, full.size()};
  // The loop stops short of the full length, as the uncut index has no damage. Cuts of 0 to 3
  // bytes break the count itself.
  for (std::size_t cut = 0; cut < full.size(); ++cut) {
    const DirectoryListing listing = IndexReader(Write(Bytes(full.begin(), full.begin() + cut))).ReadIndexDirectory();
    const std::size_t whole = static_cast<std::size_t>(std::count_if(std::begin(entryEnds), std::end(entryEnds),
                                                                     [&](std::size_t end) { return end <= cut; }));
    ASSERT_EQ(listing.entries.size(), whole) << "cut at " << cut;
    ASSERT_TRUE(listing.damage) << "cut at " << cut;
    EXPECT_EQ(listing.damage->kind(), ErrorKind::kDamagedIndex);
    EXPECT_NE(std::string(listing.damage->what()).find("offset"), std::string::npos);
  }
}

// 0x7FFFFFFF is the largest count with the top bit clear. The 13 bytes hold one whole entry, which
// is still listed; the damage comes where the second should begin.
TEST_F(IndexFileOnDisk, HugeEntryCountInATinyFileIsDamageNotAnAllocation) {
  const DirectoryListing listing = IndexReader(Write({0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 1, 'A'})).ReadIndexDirectory();
  ASSERT_EQ(listing.entries.size(), 1u);
  EXPECT_EQ(listing.entries[0].name, "A");
  EXPECT_TRUE(listing.damage);
}

TEST_F(IndexFileOnDisk, RecordPastTheEndIsAnErrorNamingTheFileAndOffset) {
  Bytes file = Build({{"A.KWI", 1, Record(1, 4)}});
  // The record has 12 + 6 * 4 = 36 bytes, from 18 to 54, and the file now ends at 53. The
  // directory is untouched, so the error comes from reading the entry.
  file.resize(file.size() - 1);
  const auto path = Write(file);
  IndexReader reader(path);
  const DirectoryListing listing = reader.ReadIndexDirectory();
  ASSERT_EQ(listing.entries.size(), 1u);
  try {
    reader.ReadIndexEntry(listing.entries[0].position);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kDamagedIndex);
    EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("offset 18"), std::string::npos);
  }
}

TEST_F(IndexFileOnDisk, RecordWhoseCountsClaimGigabytesIsRefusedBeforeReading) {
  Bytes file = Build({{"A.KWI", 2, Record(2, 1)}});
  // The length must be worked out in more than 32 bits: 12 + 6 * 0xFFFFFFFF would wrap to 6 and
  // seem to fit the file.
  StoreBE32(&file[18 + 4], 0xFFFFFFFF);  // n: 12 + 6n bytes would be about 24 GiB
  IndexReader reader(Write(file));
  EXPECT_THROW(reader.ReadIndexEntry(4), Error);
  Bytes b = Build({{"A.IDX", 0x0302, Record(0x0302, 1)}});
  StoreBE32(&b[18 + 12], 0xFFFFFFFF);  // g
  EXPECT_THROW(IndexReader(Write(b)).ReadIndexEntry(4), Error);
}

// The length of a record follows from its type code, so code 7 gives no length to read by. The
// code itself is still handed back, although the entry's offset field points at 18.
TEST_F(IndexFileOnDisk, UnknownTypeCodeCarriesNoRecord) {
  Bytes file = Build({{"A.KWI", 1, Record(1, 1)}});
  StoreBE16(&file[8], 7);
  const IndexEntry e = IndexReader(Write(file)).ReadIndexEntry(4);
  EXPECT_EQ(e.typeCode, 7);
  EXPECT_TRUE(e.record.empty());
}

// Reading the directory must report damage in the listing rather than throw, since a throw there
// fails the test. Reading an entry may throw, but the error must be of the damaged index kind.
TEST_F(IndexFileOnDisk, ForeignFilesGiveDamageNotACrash) {
  for (const Bytes& foreign : {Bytes{}, Bytes{1, 2}, test::RandomBytes(3000, 5), test::Text(500, 2)}) {
    IndexReader reader(Write(foreign));
    const DirectoryListing listing = reader.ReadIndexDirectory();
    for (const DirectoryEntry& d : listing.entries) {
      try {
        reader.ReadIndexEntry(d.position);
      } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::kDamagedIndex);
      }
    }
  }
}

// Read whole, an index must be exactly what the writer makes of its entries; every part that
// does not add up is a problem, even where the directory alone reads cleanly.
TEST_F(IndexFileOnDisk, ReadWholeFindsEveryIndexThatDoesNotAddUp) {
  const Bytes r1 = Record(1, 3), rb = Record(0x0302, 3);
  // The directory ends at 4 + 14 + 14 + 18 = 50. The first record runs from 50 to 80 and the last
  // from 80 to 112, the end of the file.
  const Bytes good = Build({{"A.KWI", 1, r1}, {"B.DAT", 0, {}}, {"IDX/C.IDX", 0x0302, rb}});
  const WholeIndex whole = IndexReader(Write(good)).ReadWhole();
  EXPECT_TRUE(whole.problems.empty());
  ASSERT_EQ(whole.entries.size(), 3u);
  EXPECT_EQ(whole.entries[2]->record, rb);

  const auto changed = [&good](auto change) { return test::Changed(good, change); };
  // Each case changes one thing in the good index. With a count of 2 the directory would end at
  // 32, so the records at 50 and 80 are out of place; with code 9 the first entry has no record,
  // and the last one would belong at 50.
  const struct {
    const char* what;
    Bytes index;
    const char* problem;
  } cases[] = {
      {"top bit of the count", changed([](Bytes& b) { b[0] |= 0x80; }), "entry count at offset 0, 2147483651, lists no"},
      {"count of 0", changed([](Bytes& b) { b[3] = 0; }), "entry count at offset 0, 0, lists no entries"},
      {"count one short", changed([](Bytes& b) { b[3] = 2; }), "are not where"},
      {"a byte at the end", changed([](Bytes& b) { b.push_back(0); }), "goes on after offset 112"},
      {"a pad byte that is not zero", changed([](Bytes& b) { b[4 + 8 + 5] = 7; }), "offset 17"},
      {"a record moved by two bytes", changed([](Bytes& b) { b[7] += 2; }), "the header record of A.KWI"},
      {"an unknown type code", changed([](Bytes& b) { b[9] = 9; }), "are not where"},
  };
  for (const auto& c : cases) {
    const WholeIndex damaged = IndexReader(Write(c.index)).ReadWhole();
    // One fault must give one problem, not a string of others that follow from it.
    ASSERT_EQ(damaged.problems.size(), 1u) << c.what;
    EXPECT_EQ(damaged.problems[0].error.kind(), ErrorKind::kDamagedIndex);
    EXPECT_NE(std::string(damaged.problems[0].error.what()).find(c.problem), std::string::npos)
        << c.what << ": " << damaged.problems[0].error.what();
  }
  // A record past the end concerns its own entry; the entries before it are read.
  Bytes cut = good;
  cut.resize(cut.size() - 4);
  const WholeIndex short_ = IndexReader(Write(cut)).ReadWhole();
  ASSERT_EQ(short_.problems.size(), 1u);
  // The problem carries the index of its entry, and `entries` keeps an empty place for it, so the
  // indexes still match the directory.
  EXPECT_EQ(short_.problems[0].entry, std::optional<std::size_t>(2));
  EXPECT_TRUE(short_.entries[0] && short_.entries[1] && !short_.entries[2]);
}

// Both entries of the shared name get a problem, and each message gives both offsets: 4, and 4 +
// 14 + 14 = 32. B.DAT between them is still read.
TEST_F(IndexFileOnDisk, TwoEntriesOfOneNameAreDamageAndNeitherIsRead) {
  const Bytes r1 = Record(1, 3);
  const WholeIndex whole =
      IndexReader(Write(Build({{"A.DAT", 1, r1}, {"B.DAT", 0, {}}, {"A.DAT", 1, r1}}))).ReadWhole();
  ASSERT_EQ(whole.entries.size(), 3u);
  EXPECT_TRUE(!whole.entries[0] && whole.entries[1] && !whole.entries[2]);
  ASSERT_EQ(whole.problems.size(), 2u);
  for (const IndexProblem& p : whole.problems) {
    EXPECT_EQ(p.error.kind(), ErrorKind::kDamagedIndex);
    EXPECT_NE(std::string(p.error.what()).find("the entries at offsets 4 and 32 have the same name"), std::string::npos)
        << p.error.what();
  }
}

TEST_F(IndexFileOnDisk, WriteIndexFileReplacesAnOldFile) {
  const auto path = dir_ / "05.CMP";
  // The old file is far longer than the new one of 36 bytes, so any part of it left behind would
  // show in the comparison.
  test::WriteFile(path, test::RandomBytes(5000, 1));
  WriteIndexFile(path, std::vector<IndexEntryToWrite>{{"A.KWI", 1, Record(1, 1)}});
  EXPECT_EQ(test::ReadFile(path), Build({{"A.KWI", 1, Record(1, 1)}}));
}

// The reader copies records without looking at their magic, so a foreign record comes out of
// the index whole, and only the warning tells it from a job's.
TEST_F(IndexFileOnDisk, CarriedOverRecordsWithoutTheMagicAreWarnedOf) {
  Bytes foreign = Record(1, 2);
  // Changing just the magic leaves the chunk count intact, so the reader still finds the record's
  // length.
  foreign[0] = 'X';
  Bytes lowerCase = Record(0x0302, 3);
  // The magic is compared with regard to case, so "bcmp" does not pass for it.
  std::copy_n("bcmp", 4, lowerCase.begin());
  const Bytes file = Build({{"GOOD1.DAT", 1, Record(1, 2)}, {"GOOD2.IDX", 0x0302, Record(0x0302, 3)},
                            {"STORED.DAT", 0, {}}, {"FOREIGN.DAT", 1, foreign}, {"LOWER.IDX", 0x0302, lowerCase}});
  IndexReader reader(Write(file));
  std::vector<std::string> warned;
  for (const DirectoryEntry& d : reader.ReadIndexDirectory().entries) {
    const IndexEntry e = reader.ReadIndexEntry(d.position);
    // A stored entry has an empty record and must not be warned of, whereas a record of two bytes,
    // as checked at the end, does lack the magic.
    if (RecordLacksHeaderMagic(e.record)) warned.push_back(e.name);
  }
  EXPECT_EQ(warned, (std::vector<std::string>{"FOREIGN.DAT", "LOWER.IDX"}));
  EXPECT_TRUE(RecordLacksHeaderMagic(Bytes{'B', 'C'}));  // shorter than the magic
}

}  // namespace
}  // namespace quor
