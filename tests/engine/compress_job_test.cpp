// The compression job: exact data files and headers, round trips, the whole-file fallback,
// stopping, failures and carried-over entries.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <thread>

#include "engine/chunk_decoder.h"
#include "engine/cmp_format.h"
#include "engine/compress_job.h"
#include "engine/error.h"
#include "index/index_file.h"
#include "tests/support/format_oracle.h"
#include "tests/support/test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Fixture that gives each test its own folder, with sources under "in" and results under "out".
// The fixture doesn't make "out" itself, so tests that need something there first create it. A job
// is measured and typed in Create, takes its gzip mode before Start, and is read after WaitFor,
// because its type code and header can still change at the end: a source that didn't shrink ends
// as kTypeStored with an empty header.
class CompressJobTest : public ::testing::Test {
 protected:
  fs::path Source(const std::string& name, const Bytes& bytes) {
    const fs::path path = dir_ / "in" / name;
    test::WriteFile(path, bytes);
    return path;
  }
  fs::path Out() const { return dir_ / "out"; }

  // Runs one job to its end and checks that it counted every chunk.
  std::unique_ptr<TZD_CompressFileThread> Run(const fs::path& source, const std::string& entry, std::uint16_t type,
                                              const std::string& gzipMode = "") {
    // The order matters: the mode belongs to the job object, so it is set between Create and
    // Start. An empty mode stands for level 6 with the default strategy, as the exact cases below
    // show.
    auto job = TZD_CompressFileThread::Create(source, Out(), entry, type);
    job->SetGzipMode(gzipMode);
    job->Start();
    job->WaitFor();
    // The message is evaluated only when the expectation fails, so Failure() is dereferenced only
    // when it holds something.
    EXPECT_FALSE(job->Failure()) << job->Failure()->message;
    // WaitFor also returns for a job that failed. IsDone tells the two apart, since it stays false
    // unless every chunk was counted.
    EXPECT_TRUE(job->IsDone());
    return job;
  }

  test::TempDir dir_;
};

// One setting written twice: gzipMode goes to the job, while level and strategy go to the plain
// rendering. The pairs must agree, for example "1h" with level 1 and Z_HUFFMAN_ONLY, or "h" with
// level 6 because no digit was given.
struct ExactCase {
  const char* name;
  std::uint16_t type;
  const char* gzipMode;
  int level;
  int strategy;
};

class CompressJobExact : public CompressJobTest, public ::testing::WithParamInterface<ExactCase> {};

// Compared with a plain rendering of the layout on mixed data: compressible chunks, an
// incompressible one in the middle that is stored, and a short last chunk.
TEST_P(CompressJobExact, DataFileAndHeaderMatchThePlainRendering) {
  const ExactCase c = GetParam();
  // The parts add up to 196608 + 65536 + 20001 = 282145 bytes, which is five chunks: three of
  // index records, one of noise and a last one of 20001 bytes. Each part begins on a chunk
  // boundary, so the noise fills exactly the fourth chunk.
  Bytes source = test::IndexRecords(3 * 65536, 1);
  const Bytes noise = test::RandomBytes(65536, 2);
  source.insert(source.end(), noise.begin(), noise.end());
  const Bytes tail = test::Text(20001, 3);
  source.insert(source.end(), tail.begin(), tail.end());

  const auto job = Run(Source(c.name, source), c.name, c.type, c.gzipMode);
  // The rendering gets the job's type and not c.type, because Create may have refined it: ROAD.IDX
  // is asked for as kType2X but is written as kType2XIdx.
  const test::OracleOutput expected = test::OracleType2(source, job->TypeCode(), c.level, c.strategy);
  EXPECT_EQ(test::ReadFile(job->OutputPath()), expected.dataFile);
  EXPECT_EQ(Bytes(job->Header().begin(), job->Header().end()), expected.header);
  EXPECT_EQ(DecodeDataFile(job->TypeCode(), job->Header(), job->OutputPath()), source);
}

// Only the Type 2 family can be listed here, since the expected bytes come from OracleType2. Type
// 1 is covered by the round trips.
INSTANTIATE_TEST_SUITE_P(Type2, CompressJobExact,
                         ::testing::Values(ExactCase{"MAP.DAT", kType2, "", 6, Z_DEFAULT_STRATEGY},
                                           ExactCase{"MAP.DAT", kType2, "1h", 1, Z_HUFFMAN_ONLY},
                                           ExactCase{"MAP.DAT", kType2X, "9", 9, Z_DEFAULT_STRATEGY},
                                           ExactCase{"ROAD.IDX", kType2X, "", 6, Z_DEFAULT_STRATEGY},
                                           ExactCase{"LOGO.BMP", kType2X, "h", 6, Z_HUFFMAN_ONLY},
                                           ExactCase{"MAP.DAT", kType2X, "3", 3, Z_DEFAULT_STRATEGY}));

TEST_F(CompressJobTest, RoundTripsEveryTypeOnStructuredAndRandomData) {
  // The sizes aim at chunk edges: 131072 is exactly two chunks, 65536 * 2 + 1 leaves a last chunk
  // of one byte, 200000 leaves one of 3392, and ONE.DAT is a single byte.
  const std::pair<const char*, Bytes> sources[] = {
      {"INDEX.DAT", test::IndexRecords(200000, 4)}, {"ROADS.DAT", test::RoadRecords(131072, 5)},
      {"TEXT.DAT", test::Text(65536 * 2 + 1, 6)},   {"PIC.BMP", test::Bitmap(70000, 7)},
      {"NOISE.DAT", test::RandomBytes(100000, 8)},  {"ONE.DAT", Bytes(1, 'x')},
      {"EXACT.IDX", test::IndexRecords(2 * 65536, 9)}};
  for (const std::uint16_t type : {kType1, kType2, kType2X}) {
    for (const auto& [name, bytes] : sources) {
      const auto job = Run(Source(name, bytes), name, type);
      // Decoding goes by the type and header the job ended with, not by the type asked for,
      // because the noise comes back as a stored file. The output folder is kept between types, so
      // later jobs also have to replace data files of the same name.
      EXPECT_EQ(DecodeDataFile(job->TypeCode(), job->Header(), job->OutputPath()), bytes) << name << " type " << type;
    }
  }
}

struct RefineCase {
  const char* fileName;
  std::uint16_t chosen;
  std::uint16_t expected;
};

TEST_F(CompressJobTest, Type2XIsRefinedByTheSourcesExtensionInUpperCase) {
  // "IDX" has no dot and therefore no extension, so it isn't refined. The rows with kType1 and
  // kType2 show that only kType2X is.
  const RefineCase cases[] = {{"ROADS.idx", kType2X, kType2XIdx}, {"LOGO.BMP", kType2X, kType2XBmp},
                              {"logo.bmp", kType2X, kType2XBmp},  {"ROADS.idx", kType1, kType1},
                              {"ROADS.IDX", kType2, kType2},      {"MAP.DAT", kType2X, kType2X},
                              {"IDX", kType2X, kType2X}};
  for (const RefineCase& c : cases) {
    // The entry is named "X" throughout, so the refinement can only come from the source's name.
    // The jobs are never started: the type is already settled by Create.
    const auto job = TZD_CompressFileThread::Create(Source(c.fileName, test::Text(100, 1)), Out(), "X", c.chosen);
    EXPECT_EQ(job->TypeCode(), c.expected) << c.fileName;
  }
}

TEST_F(CompressJobTest, DataFileLiesInTheEntrysFolderUnderTheSourcesNameInUpperCase) {
  const fs::path source = Source("x.dat", test::Text(1000, 1));
  // A trailing separator on the output folder must not change the path. The second pass also finds
  // the entry's folders already made and has to accept them.
  for (const fs::path& out : {Out(), fs::path(Out().string() + "/")}) {
    const auto job = TZD_CompressFileThread::Create(source, out, "MAP/ROAD/X.DAT", kType2);
    EXPECT_TRUE(fs::is_directory(Out() / "MAP" / "ROAD")) << "folders are made at construction";
    // The job hasn't run, so the data file doesn't exist yet. weakly_canonical accepts that, where
    // canonical would throw.
    EXPECT_EQ(fs::weakly_canonical(job->OutputPath()), fs::weakly_canonical(Out() / "MAP" / "ROAD" / "X.DAT"));
  }
}

TEST_F(CompressJobTest, FileThatDoesNotShrinkIsStoredWholeWithTypeZero) {
  const Bytes noise = test::RandomBytes(3 * 65536 + 5, 3);
  for (const std::uint16_t type : {kType1, kType2, kType2X}) {
    const auto job = Run(Source("NOISE.DAT", noise), "NOISE.DAT", type);
    EXPECT_EQ(job->TypeCode(), kTypeStored);
    EXPECT_TRUE(job->Header().empty());
    EXPECT_EQ(test::ReadFile(job->OutputPath()), noise);
  }
}

TEST_F(CompressJobTest, EmptySourceIsDoneAtOnceAndEndsAsAnEmptyStoredFile) {
  // With no chunks, zero done of zero counts as done even before Start. The job still has to run,
  // because the empty data file checked below comes from running it.
  auto job = TZD_CompressFileThread::Create(Source("EMPTY.DAT", {}), Out(), "EMPTY.DAT", kType2);
  EXPECT_EQ(job->ChunkCount(), 0);
  EXPECT_TRUE(job->IsDone()) << "never started, nothing to wait for";
  job->Start();
  job->WaitFor();
  EXPECT_EQ(job->TypeCode(), kTypeStored);
  EXPECT_TRUE(job->Header().empty());
  EXPECT_TRUE(fs::exists(job->OutputPath()));
  EXPECT_EQ(fs::file_size(job->OutputPath()), 0u);
}

TEST_F(CompressJobTest, DictionaryEntryIsStoredWholeOnlyUnderType1AtTheTopLevel) {
  const Bytes text = test::Text(100000, 2);
  const fs::path source = Source("DICVCE56.KWI", text);
  struct Case {
    const char* entry;
    std::uint16_t type;
    bool stored;
  } cases[] = {{"DICVCE56.KWI", kType1, true}, {"MAP/DICVCE56.KWI", kType1, false}, {"DICVCE56.KWI", kType2, false},
               {"DICVCE56.KWI", kType2X, false}};
  for (const Case& c : cases) {
    // The same source serves all four cases, so the outcome hangs on entry name and type alone.
    // The text shrinks well, which means a stored result can't come from the whole-file fallback.
    const auto job = Run(source, c.entry, c.type);
    EXPECT_EQ(job->TypeCode() == kTypeStored, c.stored) << c.entry << " type " << c.type;
    // 100000 bytes are 65536 + 34464, hence two chunks, and they are counted even where the file
    // is stored without being encoded.
    EXPECT_EQ(job->ChunksDone(), 2) << "its progress runs through all chunks";
    EXPECT_EQ(DecodeDataFile(job->TypeCode(), job->Header(), job->OutputPath()), text);
  }
}

TEST_F(CompressJobTest, StopInMidFileDeletesThePartialOutput) {
  // Level 9 on many chunks takes long enough that the stop lands well before the end.
  const fs::path source = Source("BIG.DAT", test::RoadRecords(300 * 65536, 4));
  auto job = TZD_CompressFileThread::Create(source, Out(), "BIG.DAT", kType2);
  job->SetGzipMode("9");
  job->Start();
  while (job->ChunksDone() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // The checks below follow without a WaitFor, so they rely on this call returning only when the
  // job counts no more chunks and its file is gone.
  job->StopAndDeleteOutput();
  EXPECT_LT(job->ChunksDone(), job->ChunkCount());
  EXPECT_FALSE(job->IsDone());
  EXPECT_FALSE(fs::exists(job->OutputPath()));
  EXPECT_FALSE(job->Failure());
  EXPECT_EQ(job->Header().size(), 12u) << "no tables after a stop";
}

TEST_F(CompressJobTest, JobDestroyedBeforeItStartedCreatesNothingAndLeavesAnOldFileAlone) {
  const fs::path source = Source("A.DAT", test::Text(70000, 1));
  fs::create_directories(Out());
  test::WriteFile(Out() / "A.DAT", {1, 2, 3});
  {
    auto job = TZD_CompressFileThread::Create(source, Out(), "A.DAT", kType2);
    EXPECT_FALSE(job->Started());
  }
  EXPECT_EQ(test::ReadFile(Out() / "A.DAT"), (Bytes{1, 2, 3}));
  {
    auto job = TZD_CompressFileThread::Create(source, Out(), "B/A.DAT", kType2);
    // Create has already made the folder B, but a job deletes only a data file that it created
    // itself, and this one never started.
    job->StopAndDeleteOutput();  // a cancel before the start deletes nothing either
  }
  EXPECT_FALSE(fs::exists(Out() / "B" / "A.DAT"));
}

TEST_F(CompressJobTest, MissingSourceIsRefusedAtCreationNamingTheFile) {
  try {
    TZD_CompressFileThread::Create(dir_ / "nope.dat", Out(), "NOPE.DAT", kType2);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kOpenFailed);
    EXPECT_NE(std::string(e.what()).find("nope.dat"), std::string::npos);
  }
}

TEST_F(CompressJobTest, SourceOf4GiBIsRefusedAtCreation) {
  const fs::path source = dir_ / "huge.dat";
  test::WriteFile(source, {});
  // 2^32 bytes is one more than a 32-bit size can hold. The size one byte below it, tried at the
  // end, is the largest accepted: 65535 full chunks and one of 65535 bytes, so 65536 in all.
  fs::resize_file(source, std::uint64_t{1} << 32);  // sparse: takes no room
  try {
    TZD_CompressFileThread::Create(source, Out(), "HUGE.DAT", kType2);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kSourceTooLarge);
    EXPECT_NE(std::string(e.what()).find("huge.dat"), std::string::npos);
  }
  fs::resize_file(source, (std::uint64_t{1} << 32) - 1);
  EXPECT_EQ(TZD_CompressFileThread::Create(source, Out(), "HUGE.DAT", kType2)->ChunkCount(), 65536);
}

TEST_F(CompressJobTest, FailureInsideTheJobIsKeptWithTheFileNameAndTheJobIsNeverDone) {
  // The source changes after it was measured.
  const fs::path changed = Source("CHANGED.DAT", test::Text(200000, 1));
  auto job = TZD_CompressFileThread::Create(changed, Out(), "CHANGED.DAT", kType2);
  // This has to come between Create, which measured 200000 bytes and planned four chunks, and
  // Start, which then finds only 1000.
  test::WriteFile(changed, test::Text(1000, 1));
  job->Start();
  job->WaitFor();
  ASSERT_TRUE(job->Failure());
  EXPECT_NE(job->Failure()->message.find("CHANGED.DAT"), std::string::npos) << job->Failure()->message;
  EXPECT_LT(job->ChunksDone(), job->ChunkCount());
  EXPECT_FALSE(job->IsDone());

  // The data file cannot be created: a file stands where the entry's folder should be.
  fs::create_directories(Out());
  test::WriteFile(Out() / "BLOCKED", {1});
  // Create doesn't throw although the folder can't be made. The failure appears when the job runs,
  // unlike a missing source, which Create refuses.
  auto blocked = TZD_CompressFileThread::Create(Source("B.DAT", test::Text(1000, 1)), Out(), "BLOCKED/B.DAT", kType2);
  blocked->Start();
  blocked->WaitFor();
  ASSERT_TRUE(blocked->Failure());
  EXPECT_EQ(blocked->Failure()->kind, ErrorKind::kOpenFailed);
  EXPECT_NE(blocked->Failure()->message.find("B.DAT"), std::string::npos);
  EXPECT_FALSE(blocked->IsDone());
  blocked->StopAndDeleteOutput();
  EXPECT_EQ(test::ReadFile(Out() / "BLOCKED"), (Bytes{1})) << "nothing deleted that the job did not create";
}

TEST_F(CompressJobTest, Type1SettingsAreCopiedWhenTheJobIsCreated) {
  const fs::path source = Source("T.DAT", test::Text(1000, 1));
  TZD_CompressFileThread::SetType1Parameters(80, 6);
  const auto first = TZD_CompressFileThread::Create(source, Out(), "T.DAT", kType1);
  TZD_CompressFileThread::SetType1Parameters(168, 3);
  // The parameters are static and shared by all jobs. Both jobs are inspected only after the
  // second call, so a job that looked them up late would report 168 and 3 for the first one too.
  const auto second = TZD_CompressFileThread::Create(source, Out(), "T.DAT", kType1);
  EXPECT_EQ(first->MaxChars(), 80);
  EXPECT_EQ(first->Threshold(), 6);
  EXPECT_EQ(second->MaxChars(), 168);
  EXPECT_EQ(second->Threshold(), 3);
}

TEST_F(CompressJobTest, CarriedOverJobHoldsTheOldRecordAndNeverRuns) {
  const auto a = Run(Source("A.IDX", test::IndexRecords(150000, 1)), "IDX/A.IDX", kType2X);
  const auto s = Run(Source("S.DAT", test::RandomBytes(5000, 1)), "S.DAT", kType2X);
  ASSERT_EQ(a->TypeCode(), kType2XIdx);
  ASSERT_EQ(s->TypeCode(), kTypeStored);
  const fs::path index = Out() / "05.CMP";
  // Listed in the opposite order to the runs, and with one stored and one compressed entry, so
  // each position below must lead to its own record, including the empty one.
  WriteIndexFile(index, std::vector<IndexEntryToWrite>{{"S.DAT", s->TypeCode(), s->Header()},
                                                       {"IDX/A.IDX", a->TypeCode(), a->Header()}});
  IndexReader reader(index);
  const DirectoryListing listing = reader.ReadIndexDirectory();
  ASSERT_EQ(listing.entries.size(), 2u);

  auto stored = TZD_CompressFileThread::CreateCarriedOver(reader, listing.entries[0].position);
  auto carried = TZD_CompressFileThread::CreateCarriedOver(reader, listing.entries[1].position);
  EXPECT_TRUE(stored->Header().empty());
  EXPECT_EQ(stored->TypeCode(), kTypeStored);
  EXPECT_EQ(carried->EntryName(), "IDX/A.IDX");
  EXPECT_EQ(carried->TypeCode(), kType2XIdx);
  EXPECT_TRUE(std::equal(carried->Header().begin(), carried->Header().end(), a->Header().begin(), a->Header().end()));
  EXPECT_EQ(carried->ChunkCount(), 0);
  // With no chunks a carried-over job counts as done from the start, so code that waits for all
  // jobs need not start it.
  EXPECT_TRUE(carried->IsDone());
  EXPECT_FALSE(carried->Started());
}

}  // namespace
}  // namespace quor
