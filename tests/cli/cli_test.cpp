// quor compress driven as a user drives it: exit status, messages and output folders.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <zlib.h>

#include <algorithm>
#include <memory>

#include "engine/codecs/byte_pair_encoder.h"
#include "engine/format/cmp_format.h"
#include "engine/index/index_file.h"
#include "tests/cli/cli_harness.h"
#include "tests/support/format_oracle.h"
#include "tests/support/test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

class QuorCli : public test::CliTest {
 protected:
  std::vector<std::pair<std::string, Bytes>> Decoded() { return CliTest::Decoded(Out()); }
};

TEST_F(QuorCli, UsageErrorsExitWith2HelpAndVersionWith0) {
  const std::string file = Source("a.dat", test::Text(100, 1));
  const std::vector<std::string> bad[] = {
      {},
      {"compress"},
      {"compress", "--type", "3.0", "-o", Out(), file},
      {"compress", "--type", "2.0", file},
      {"compress", "--type", "2.0", "-o", Out()},
      {"compress", "--type", "2.0", "-o", Out(), "--jobs", "0", file},
      {"compress", "--type", "2.0", "-o", Out(), "--jobs", "33", file},
      {"compress", "--type", "2.0", "-o", Out(), "--level", "10", file},
      {"compress", "--type", "2.0", "-o", Out(), "--level", "13", "--deflate", "libdeflate", file},
      {"verify", Out(), "--jobs", "0"},
      {"extract", Out(), "-o", Out(), "--jobs", "33"},
      {"compress", "--type", "1.0", "-o", Out(), "--max-chars", "79", file},
      {"compress", "--type", "1.0", "-o", Out(), "--threshold", "7", file},
      {"frobnicate"},
  };
  for (const auto& args : bad) {
    const test::CliResult r = Quor(args);
    EXPECT_EQ(r.status, 2) << (args.empty() ? "(no arguments)" : args[0]) << " " << r.err;
    EXPECT_FALSE(r.err.empty());
  }
  EXPECT_FALSE(fs::exists(Out())) << "a usage error touches nothing";
  EXPECT_EQ(Quor({"--help"}).status, 0);
  EXPECT_EQ(Quor({"compress", "--help"}).status, 0);
  const test::CliResult version = Quor({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("quor"), std::string::npos);
}

struct OutputCase {
  const char* type;
  std::vector<std::string> flags;
  std::uint16_t typeCode;
  int level;
  int strategy;
};

// The whole output folder against a plain rendering of the layout: data files, records,
// entry order and the index itself.
TEST_F(QuorCli, Type2OutputMatchesThePlainRenderingByteForByte) {
  const OutputCase cases[] = {{"2.0", {}, 2, 6, Z_DEFAULT_STRATEGY},
                              {"2.0", {"--level", "1", "--huffman"}, 2, 1, Z_HUFFMAN_ONLY},
                              {"2.x", {"--level", "9"}, 0x0102, 9, Z_DEFAULT_STRATEGY},
                              {"2.X", {"--huffman"}, 0x0102, 6, Z_HUFFMAN_ONLY}};
  const std::pair<const char*, Bytes> files[] = {{"z.dat", test::RoadRecords(200000, 1)},
                                                 {"Road.idx", test::IndexRecords(140000, 2)},
                                                 {"1.dat", test::Text(65536, 3)},
                                                 {"logo.bmp", test::Bitmap(66000, 4)},
                                                 {"noise.dat", test::RandomBytes(10000, 5)}};
  std::vector<std::string> paths;
  for (const auto& [name, bytes] : files) paths.push_back(Source(name, bytes));

  for (const OutputCase& c : cases) {
    fs::remove_all(Out());
    std::vector<std::string> args = {"compress", "--type", c.type, "-o", Out(), "--jobs", "3"};
    args.insert(args.end(), c.flags.begin(), c.flags.end());
    args.insert(args.end(), paths.begin(), paths.end());
    const test::CliResult r = Quor(args);
    ASSERT_EQ(r.status, 0) << r.err;

    // Top-level entries first, then folders, each in locale order.
    const std::vector<std::pair<const char*, std::size_t>> expectedOrder = {
        {"1.DAT", 2}, {"NOISE.DAT", 4}, {"Z.DAT", 0}, {"BMP/LOGO.BMP", 3}, {"IDX/ROAD.IDX", 1}};
    std::vector<test::OracleOutput> oracles;
    std::vector<IndexEntryToWrite> expectedIndex;
    for (const auto& [entry, i] : expectedOrder) {
      std::uint16_t code = c.typeCode;
      if (code == 0x0102 && std::string(entry).ends_with(".IDX")) code = 0x0302;
      if (code == 0x0102 && std::string(entry).ends_with(".BMP")) code = 0x0202;
      oracles.push_back(test::OracleType2(files[i].second, code, c.level, c.strategy));
    }
    for (std::size_t k = 0; k < expectedOrder.size(); ++k) {
      expectedIndex.push_back({expectedOrder[k].first, oracles[k].typeCode, oracles[k].header});
      EXPECT_EQ(test::ReadFile(PathFromText(Out()) / expectedOrder[k].first), oracles[k].dataFile)
          << c.type << " " << expectedOrder[k].first;
    }
    EXPECT_EQ(test::ReadFile(PathFromText(Out()) / "05.CMP"), BuildIndexFile(expectedIndex)) << c.type;
  }
}

TEST_F(QuorCli, Type1RoundTripsWithItsSettings) {
  const Bytes road = test::RoadRecords(150000, 1), text = test::Text(70000, 2);
  const std::string a = Source("road.dat", road), b = Source("dicvce56.kwi", text);
  for (const std::vector<std::string>& flags : {std::vector<std::string>{}, {"--max-chars", "80", "--threshold", "6"}}) {
    fs::remove_all(Out());
    std::vector<std::string> args = {"compress", "--type", "1.0", "-o", Out(), a, b};
    args.insert(args.end(), flags.begin(), flags.end());
    const test::CliResult r = Quor(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto entries = Decoded();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].first, "DICVCE56.KWI");
    EXPECT_EQ(entries[0].second, text);
    EXPECT_EQ(entries[1].second, road);
  }
  IndexReader reader(PathFromText(Out()) / "05.CMP");
  const auto listing = reader.ReadIndexDirectory();
  EXPECT_EQ(listing.entries[0].typeCode, 0) << "the dictionary is stored whole under Type 1.0";
  EXPECT_EQ(listing.entries[1].typeCode, 1);
}

// Bytes in which no adjacent pair occurs twice: a b a b' ... for every a of one set of values
// and b of another.
Bytes NoRepeatedPair() {
  Bytes out;
  for (std::uint8_t a = 0; a < 20; ++a) {
    for (std::uint8_t b = 20; b < 50; ++b) out.insert(out.end(), {a, b});
  }
  return out;
}

// A chunk whose only repeated pair, (100, 101), occurs `times` times, each time followed by a
// byte of its own, so that it is the block's one pair code. A block without pair codes is 6
// bytes longer than its data; the code costs one byte of pair table and saves one byte per
// occurrence, so 7 occurrences give blocks exactly as long as the chunk.
Bytes ChunkWithOnePairCode(int times) {
  Bytes chunk = NoRepeatedPair();
  for (int i = 0; i < times; ++i) chunk.insert(chunk.end(), {100, 101, static_cast<std::uint8_t>(60 + i)});
  const auto encoder = std::make_unique<BytePairEncoder>();
  Bytes coded;
  EXPECT_EQ(encoder->EncodeChunkPairs(chunk, coded, 3, 168), static_cast<std::int32_t>(chunk.size()) + 7 - times)
      << "the chunk no longer has the blocks it was made for";
  return chunk;
}

// A stored last chunk is its bytes unchanged from a sector boundary to the end of the data
// file; a coded one ends in zero fill on a sector boundary.
bool EndsWithStoredChunk(const Bytes& data, const Bytes& chunk) {
  return data.size() >= chunk.size() && (data.size() - chunk.size()) % kSectorSize == 0 &&
         std::equal(chunk.begin(), chunk.end(), data.end() - static_cast<std::ptrdiff_t>(chunk.size()));
}

// A chunk is stored unless its coding is shorter than the chunk, and under Type 1.0 a chunk of
// 512 bytes or less is stored without coding. The last chunk of each source is the case; the
// first compresses well, so that the file as a whole is not stored.
TEST_F(QuorCli, ChunkIsStoredUnlessItsCodingIsShorter) {
  const Bytes memberAsLong =
      test::ChunkWithGzipMember(1, 4096, [](std::size_t n, std::size_t m) { return m == n; });
  const Bytes memberShorter =
      test::ChunkWithGzipMember(1, 4096, [](std::size_t n, std::size_t m) { return m + 1 == n; });
  const struct {
    const char* what;
    const char* type;
    Bytes lastChunk;
    bool stored;
  } cases[] = {
      {"gzip member as long as the chunk", "2.0", memberAsLong, true},
      {"gzip member as long as the chunk", "2.x", memberAsLong, true},
      {"gzip member one byte shorter", "2.0", memberShorter, false},
      {"gzip member one byte shorter", "2.x", memberShorter, false},
      {"byte-pair blocks as long as the chunk", "1.0", ChunkWithOnePairCode(7), true},
      {"byte-pair blocks one byte shorter", "1.0", ChunkWithOnePairCode(8), false},
      {"512 bytes, too short to be given to the byte-pair encoder", "1.0", test::Text(512, 2), true},
      {"513 bytes of text", "1.0", test::Text(513, 2), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", type " + c.type);
    fs::remove_all(Out());
    Bytes source = test::Text(65536, 1);
    source.insert(source.end(), c.lastChunk.begin(), c.lastChunk.end());
    ASSERT_EQ(Quor({"compress", "-t", c.type, "-o", Out(), "-q", Source("edge.dat", source)}).status, 0);
    IndexReader reader(PathFromText(Out()) / "05.CMP");
    const DirectoryListing listing = reader.ReadIndexDirectory();
    ASSERT_EQ(listing.entries.size(), 1u);
    EXPECT_NE(listing.entries[0].typeCode, 0) << "stored as a whole file";
    EXPECT_EQ(EndsWithStoredChunk(test::ReadFile(PathFromText(Out()) / "EDGE.DAT"), c.lastChunk), c.stored);
  }
}

// A pipe, device or socket never ends or cannot be read twice: no command waits on one.
// (Windows has no FIFOs in its file system.)
#ifndef _WIN32
TEST_F(QuorCli, ItemsThatAreNotRegularFilesAreRefusedByEveryCommand) {
  const std::string good = Source("a.dat", test::Text(1000, 1));
  const std::string fifo = (dir_ / "in" / "feed.dat").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const test::CliResult r = Quor({"compress", "--type", "2.0", "-o", Out(), (dir_ / "in").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(fifo + ": not a regular file but a FIFO; not added"), std::string::npos) << r.err;
  ASSERT_EQ(Decoded().size(), 1u) << "the regular file is compressed";

  const std::string fifoIndex = (dir_ / "in" / "05.CMP").string();
  ASSERT_EQ(mkfifo(fifoIndex.c_str(), 0600), 0);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"list", fifoIndex},
        std::vector<std::string>{"compress", "-t", "2.0", "-o", Out(), "-f", "--open", fifoIndex, good}}) {
    const test::CliResult refused = Quor(args);
    EXPECT_EQ(refused.status, 1) << args[0];
    EXPECT_NE(refused.err.find("is not a regular file"), std::string::npos) << refused.err;
  }
}

#endif

// A carried-over record that is no "BCMP" record was not made by this tool; it is carried over
// unchanged, as the format requires, but said.
TEST_F(QuorCli, CarriedOverRecordWithoutItsMagicIsCarriedOverWithAWarning) {
  const std::vector<std::uint8_t> foreign = {'X', 'C', 'M', 'P', 0, 0, 0, 0, 0, 0, 0, 0};
  fs::create_directories(Out());
  WriteIndexFile(fs::path(Out()) / "05.CMP", std::vector<IndexEntryToWrite>{{"OLD.DAT", kType2, foreign}});
  test::WriteFile(fs::path(Out()) / "OLD.DAT", {});
  const test::CliResult r = Quor({"compress", "-t", "2.0", "-o", Out(), "-q", "--open", Out() + "/05.CMP",
                                  Source("new.dat", test::Text(1000, 1))});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("warning: OLD.DAT: the header record does not begin with \"BCMP\""), std::string::npos) << r.err;
  IndexReader reader(fs::path(Out()) / "05.CMP");
  const DirectoryListing listing = reader.ReadIndexDirectory();
  ASSERT_EQ(listing.entries.size(), 2u);
  EXPECT_EQ(reader.ReadIndexEntry(listing.entries[1].position).record, foreign);
}

// A run never goes ahead without a file the user named: every named source that cannot be
// taken is said, and nothing is written.
TEST_F(QuorCli, NamedSourcesThatCannotBeTakenRefuseTheWholeRun) {
  const std::string good = Source("a.dat", test::Text(1000, 1));
  const std::string missing = PathText(dir_ / "in" / "missing.dat");
  const std::string alsoMissing = PathText(dir_ / "in" / "gone" / "b.dat");
  const std::string listed = good + "\n" + missing + "\n";
  test::WriteFile(dir_ / "list.txt", test::Bytes(listed.begin(), listed.end()));
  struct Case {
    const char* what;
    std::vector<std::string> sources;  // after the options
    std::vector<std::string> named;    // the refused ones, each said with its reason
  };
  std::vector<Case> cases = {
      {"missing among good ones", {good, missing}, {missing + ": no such file or folder"}},
      {"every one named", {missing, good, alsoMissing},
       {missing + ": no such file or folder", alsoMissing + ": no such file or folder"}},
      {"missing in --files-from", {"--files-from", PathText(dir_ / "list.txt")}, {missing + ": no such file or folder"}},
  };
#ifndef _WIN32
  const std::string fifo = PathText(dir_ / "feed.dat");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  cases.push_back({"a FIFO named", {good, fifo}, {fifo + ": not a regular file but a FIFO"}});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"compress", "--type", "2.0", "-o", Out()};
    args.insert(args.end(), c.sources.begin(), c.sources.end());
    const test::CliResult r = Quor(args);
    EXPECT_EQ(r.status, 1);
    for (const std::string& said : c.named) EXPECT_NE(r.err.find("quor: " + said + "\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("nothing was compressed; the output folder is as it was"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(PathFromText(Out()))) << "nothing written";
  }
}

TEST_F(QuorCli, FailedJobStopsTheRunRemovesItsDataFilesAndWritesNoIndex) {
  fs::create_directories(Out());
  test::WriteFile(PathFromText(Out()) / "IDX", {1});  // a file where the IDX folder must go
  const test::CliResult r = Quor({"compress", "--type", "2.x", "-o", Out(), Source("a.dat", test::Text(300000, 1)),
                         Source("road.idx", test::IndexRecords(1000, 2))});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ROAD.IDX"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("as it was"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(PathFromText(Out()) / "05.CMP"));
  EXPECT_FALSE(fs::exists(PathFromText(Out()) / "A.DAT"));
}

TEST_F(QuorCli, FailedCommitLeavesTheFolderExactlyAsItWas) {
  const std::string a = Source("a.dat", test::Text(70000, 1)), b = Source("b.dat", test::Text(70000, 2));
  ASSERT_EQ(Quor({"compress", "--type", "2.0", "-o", Out(), "-q", b}).status, 0);
  // A folder stands where the new A.DAT must be moved, so the run fails only once it commits.
  test::WriteFile(PathFromText(Out()) / "A.DAT" / "KEEP", {1});
  const auto before = test::Snapshot(Out());
  const test::CliResult r = Quor({"compress", "--type", "2.0", "-o", Out(), "-q", "-f", a, b});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("A.DAT"), std::string::npos) << r.err;
  EXPECT_EQ(test::Snapshot(Out()), before) << "the old index, its data files and nothing of the run";
}

TEST_F(QuorCli, AFileGivenTwiceIsListedOnceWithANote) {
  const std::string good = Source("a.dat", test::Text(1000, 1));
  const test::CliResult r = Quor({"compress", "--type", "2.0", "-o", Out(), "-q", good, good});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "quor: note: " + good + ": given more than once; listed once\n");
  const auto entries = Decoded();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].first, "A.DAT");
}

// Replacing a card with -f never leaves it without a file the user named: whatever keeps a
// named source from being taken, the old card stays byte for byte, and each such file is
// named with its reason.
TEST_F(QuorCli, ANamedSourceThatCannotBeTakenLeavesTheOldCardAsItWas) {
  const std::string road = Source("src/road.dat", test::Text(90000, 1));
  Source("src/a.dat", test::Text(1000, 2));
  ASSERT_EQ(Quor({"compress", "-q", "-t", "2.x", "-o", Out(), Path("in/src")}).status, 0);
  const auto before = test::Snapshot(Out());
  struct Case {
    const char* what;
    std::string source;
    std::string said;  // after "quor: SOURCE: "
  };
  std::vector<Case> cases = {
      {"a name the code page cannot hold", Source("cp/\xd0\x94\xd0\x9e\xd0\xa0\xd0\x9e\xd0\x93\xd0\x90.dat", {1}),
       "the file name holds \"\xd0\x94\" (U+0414), which code page 1252 cannot hold"},
      {"the forbidden name", Source("cp/LOADING.KWI", {1}), "forbidden file name"},
      {"the index's own name", Source("cp/05.cmp", {1}), "forbidden file name"},
      {"a missing file", Path("in/cp/gone.dat"), "no such file or folder"},
      {"a control character", road + "\t", "the path holds the control character 0x09, which no entry name may hold"},
  };
#ifndef _WIN32  // no Windows file system holds these names
  cases.push_back({"a name that is not UTF-8", Source("cp/\xff.dat", {1}),
                   "the file name holds the byte 0xFF, which is not UTF-8"});
  cases.push_back({"a drive separator in the name", Source("cp/a:b.dat", {1}),
                   "the file name holds \":\", which the units read as a drive separator"});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without the file that cannot be taken, the run would write a 05.CMP of ROAD.DAT alone.
    const test::CliResult r = Quor({"compress", "-t", "2.x", "-o", Out(), "-f", road, c.source});
    EXPECT_EQ(r.status, 1);
    std::string shown = c.source;  // as a terminal is given it
    if (shown.back() == '\t') shown.replace(shown.size() - 1, 1, "\\x09");
    if (const std::size_t at = shown.find('\xff'); at != std::string::npos) shown.replace(at, 1, "\\xFF");
    EXPECT_EQ(r.err, "quor: " + shown + ": " + c.said +
                         "\nquor: nothing was compressed; the output folder is as it was\n");
    EXPECT_EQ(test::Snapshot(Out()), before);
  }
}

// A run with nothing to compress names what was given empty, never the output folder.
TEST_F(QuorCli, AnEmptySourceIsNamedNotTheOutputFolder) {
  fs::create_directories(dir_ / "empty");
  test::WriteFile(dir_ / "none.txt", {});
  Source("only/loading.kwi", {1});
  const struct {
    std::vector<std::string> sources;
    std::string err;
  } cases[] = {
      {{Path("empty")}, "quor: " + Path("empty") + ": holds no file to compress\n"},
      {{"--files-from", Path("none.txt")}, "quor: " + Path("none.txt") + ": names no file to compress\n"},
      {{Path("in/only")},
       "quor: " + Path("in/only") + static_cast<char>(fs::path::preferred_separator) + "loading.kwi: forbidden file name; not added\n"
       "quor: no file to compress: every file given was passed over\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"compress", "-t", "2.0", "-o", Path("o1")};
    args.insert(args.end(), c.sources.begin(), c.sources.end());
    const test::CliResult r = Quor(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_FALSE(fs::exists(dir_ / "o1"));
  }
}

}  // namespace
}  // namespace quor
