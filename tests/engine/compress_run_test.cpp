// The run core: exact data files and headers, round trips, the whole-file fallback, output
// that does not depend on the number of workers, failures, stopping, and what a run refuses.
#include <gtest/gtest.h>
#include <zlib.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/codecs/chunk_decoder.h"
#include "engine/codecs/deflate_backend.h"
#include "engine/error.h"
#include "engine/format/cmp_format.h"
#include "engine/index/index_file.h"
#include "engine/run/compress_run.h"
#include "engine/storage/folder_lock.h"
#include "tests/support/format_oracle.h"
#include "tests/support/run_support.h"
#include "tests/support/test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Fixture with a folder of its own for each test, sources under "in" and results under "out". A
// CompressRun measures its sources and takes the output folder in its constructor, compresses
// after Start, and puts its files in place only in Commit; Cancel or a refused Commit undoes what
// it wrote. Loops that run more than once remove Out() in between, so nothing left by the previous
// run can pass for a result of the next.
class CompressRunTest : public ::testing::Test {
 protected:
  fs::path Source(const std::string& name, const Bytes& bytes) {
    const fs::path path = dir_ / "in" / name;
    test::WriteFile(path, bytes);
    return path;
  }
  fs::path Out() const { return dir_ / "out"; }

  // Carries a single entry through a whole run with the settings for the type, and returns what
  // the run ended with. The type code can therefore differ from the one passed in, by refinement
  // or by the fallback to kTypeStored.
  test::CompressedEntry One(const fs::path& source, const std::string& entry, std::uint16_t type) {
    return test::CompressOne(source, entry, Out(), test::SettingsFor(type));
  }

  // Waits for the end of a started run.
  static RunSnapshot Finish(CompressRun& run) {
    // The second is only the length of one wait: a false result means the time ran out, not that
    // the run failed. The snapshot is taken after the loop so that its counts are final. Nothing
    // is committed here.
    while (!run.WaitUntilFinished(std::chrono::seconds(1))) {
    }
    return run.Snapshot();
  }

  test::TempDir dir_;
};

// The gzip settings go to the run and the zlib values to the plain rendering, so the two must
// describe the same thing. A level of 0 means the default, which is why {0, true} is paired with
// level 6 and Z_HUFFMAN_ONLY.
struct ExactCase {
  const char* name;
  std::uint16_t type;
  GzipSettings gzip;
  int zlibLevel;
  int zlibStrategy;
};

class CompressRunExact : public CompressRunTest, public ::testing::WithParamInterface<ExactCase> {};

// Compared with a plain rendering of the layout on mixed data: compressible chunks, an
// incompressible one in the middle that is stored, and a short last chunk.
TEST_P(CompressRunExact, DataFileAndHeaderMatchThePlainRendering) {
  const ExactCase c = GetParam();
  // Whole chunks come first so that the noise starts at 3 * 65536 and fills the fourth chunk
  // alone. Were it shifted, two chunks would hold a mix and neither need be stored. With the tail
  // the source has 282145 bytes in five chunks.
  Bytes source = test::IndexRecords(3 * 65536, 1);
  const Bytes noise = test::RandomBytes(65536, 2);
  source.insert(source.end(), noise.begin(), noise.end());
  const Bytes tail = test::Text(20001, 3);
  source.insert(source.end(), tail.begin(), tail.end());

  CompressSettings settings = test::SettingsFor(c.type);
  settings.gzip = c.gzip;
  const test::CompressedEntry out = test::CompressOne(Source(c.name, source), c.name, Out(), settings);
  // Uses the type the run ended with. LOGO.BMP, for instance, is asked for as kType2X but laid out
  // as kType2XBmp, and the rendering has to follow.
  const test::OracleOutput expected = test::OracleType2(source, out.typeCode, c.zlibLevel, c.zlibStrategy);
  EXPECT_EQ(out.data, expected.dataFile);
  EXPECT_EQ(out.record, expected.header);
}

INSTANTIATE_TEST_SUITE_P(
    Type2, CompressRunExact,
    ::testing::Values(ExactCase{"MAP.DAT", kType2, {}, 6, Z_DEFAULT_STRATEGY},
                      ExactCase{"MAP.DAT", kType2, {1, true}, 1, Z_HUFFMAN_ONLY},
                      ExactCase{"MAP.DAT", kType2X, {9, false}, 9, Z_DEFAULT_STRATEGY},
                      ExactCase{"ROAD.IDX", kType2X, {}, 6, Z_DEFAULT_STRATEGY},
                      ExactCase{"LOGO.BMP", kType2X, {0, true}, 6, Z_HUFFMAN_ONLY},
                      ExactCase{"MAP.DAT", kType2X, {3, false}, 3, Z_DEFAULT_STRATEGY}));

TEST_F(CompressRunTest, RoundTripsEveryTypeAndBackendOnStructuredAndRandomData) {
  // Lengths around the chunk size of 65536: exact multiples (131072, twice), one byte over two
  // chunks, a single byte, and lengths that end somewhere inside a chunk.
  const std::pair<const char*, Bytes> sources[] = {
      {"INDEX.DAT", test::IndexRecords(200000, 4)}, {"ROADS.DAT", test::RoadRecords(131072, 5)},
      {"TEXT.DAT", test::Text(65536 * 2 + 1, 6)},   {"PIC.BMP", test::Bitmap(70000, 7)},
      {"NOISE.DAT", test::RandomBytes(100000, 8)},  {"ONE.DAT", Bytes(1, 'x')},
      {"EXACT.IDX", test::IndexRecords(2 * 65536, 9)}};
  std::vector<CompressSettings> settings = {test::SettingsFor(kType1), test::SettingsFor(kType2),
                                            test::SettingsFor(kType2X)};
  for (const std::uint16_t type : {kType2, kType2X}) {
    CompressSettings fast = test::SettingsFor(type);
    fast.gzip.backend = DeflateBackendKind::kLibdeflate;
    // The second backend joins only where its settings are accepted, so the test still passes with
    // three settings where it can't be used. With it there are five settings, and 35 runs over the
    // seven sources.
    if (!DeflateSettingsProblem(fast.gzip)) settings.push_back(fast);
  }
  for (const CompressSettings& s : settings) {
    for (const auto& [name, bytes] : sources) {
      fs::remove_all(Out());
      const test::CompressedEntry out = test::CompressOne(Source(name, bytes), name, Out(), s);
      // Only the decoded bytes are compared. Two deflate implementations may compress the same
      // data to different bytes, so the data files themselves need not match between backends.
      EXPECT_EQ(DecodeDataFile(out.typeCode, out.record, Out() / name), bytes)
          << name << " type " << s.typeCode << " backend " << static_cast<int>(s.gzip.backend);
    }
  }
}

struct RefineCase {
  const char* fileName;
  std::uint16_t chosen;
  std::uint16_t expected;
};

TEST_F(CompressRunTest, Type2XIsRefinedByTheSourcesExtensionInUpperCase) {
  const RefineCase cases[] = {{"ROADS.idx", kType2X, kType2XIdx}, {"LOGO.BMP", kType2X, kType2XBmp},
                              {"logo.bmp", kType2X, kType2XBmp},  {"ROADS.idx", kType1, kType1},
                              {"ROADS.IDX", kType2, kType2},      {"MAP.DAT", kType2X, kType2X},
                              {"IDX", kType2X, kType2X}};
  for (const RefineCase& c : cases) {
    fs::remove_all(Out());
    std::string entry = c.fileName;  // the data file is named after the source, in upper case
    // The parameter is unsigned char because std::toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(entry.begin(), entry.end(), entry.begin(), [](unsigned char ch) { return std::toupper(ch); });
    // The source must shrink here, since the type is read after a full run: a file that doesn't
    // shrink ends as kTypeStored, which would hide the refinement. 5000 bytes of text leave room
    // for that even though Type 2.X chunks are filled up to 2048-byte sectors.
    EXPECT_EQ(One(Source(c.fileName, test::Text(5000, 1)), entry, c.chosen).typeCode, c.expected) << c.fileName;
  }
}

TEST_F(CompressRunTest, DataFileLiesInTheEntrysFolderUnderTheSourcesNameInUpperCase) {
  const fs::path source = Source("x.dat", test::Text(1000, 1));
  One(source, "MAP/ROAD/X.DAT", kType2);
  EXPECT_TRUE(fs::is_regular_file(Out() / "MAP" / "ROAD" / "X.DAT"));
}

TEST_F(CompressRunTest, FileThatDoesNotShrinkIsStoredWholeWithTypeZero) {
  // Three full chunks and one of five bytes, so the fallback has to restore a short last chunk as
  // well as full ones.
  const Bytes noise = test::RandomBytes(3 * 65536 + 5, 3);
  for (const std::uint16_t type : {kType1, kType2, kType2X}) {
    fs::remove_all(Out());
    const test::CompressedEntry out = One(Source("NOISE.DAT", noise), "NOISE.DAT", type);
    EXPECT_EQ(out.typeCode, kTypeStored);
    EXPECT_TRUE(out.record.empty());
    EXPECT_EQ(out.data, noise);
  }
}

TEST_F(CompressRunTest, EmptySourceEndsAsAnEmptyStoredFile) {
  const test::CompressedEntry out = One(Source("EMPTY.DAT", {}), "EMPTY.DAT", kType2);
  EXPECT_EQ(out.typeCode, kTypeStored);
  EXPECT_TRUE(out.record.empty());
  EXPECT_TRUE(out.data.empty());
}

TEST_F(CompressRunTest, DictionaryEntryIsStoredWholeOnlyUnderType1AtTheTopLevel) {
  const Bytes text = test::Text(100000, 2);
  const fs::path source = Source("DICVCE56.KWI", text);
  struct Case {
    const char* entry;
    std::uint16_t type;
    bool stored;
  } cases[] = {{"DICVCE56.KWI", kType1, true}, {"MAP/DICVCE56.KWI", kType1, false}, {"DICVCE56.KWI", kType2, false},
               {"DICVCE56.KWI", kType2X, false}};
  for (const Case& c : cases) {
    fs::remove_all(Out());
    const test::CompressedEntry out = One(source, c.entry, c.type);
    EXPECT_EQ(out.typeCode == kTypeStored, c.stored) << c.entry << " type " << c.type;
    // A second sign of the same decision: stored data has the source's length, while compressed
    // data must not, so a type code that disagrees with the file is caught.
    EXPECT_EQ(out.data.size() == text.size(), c.stored);
  }
}

// A plan of several files of different sizes and kinds, some carried over, in list order.
class CompressRunPlanTest : public CompressRunTest {
 protected:
  // Five entries of 3, 6, 0, 1 and 9 chunks, 19 in all. They cover an entry without chunks, one
  // that is stored whole, and two whose type is refined under kType2X.
  void SetUp() override {
    const std::pair<const char*, Bytes> files[] = {{"A.DAT", test::Text(150000, 1)},
                                                   {"B.IDX", test::IndexRecords(5 * 65536 + 7, 2)},
                                                   {"C.DAT", {}},
                                                   {"D.DAT", test::RandomBytes(3000, 3)},
                                                   {"E.BMP", test::Bitmap(9 * 65536, 4)}};
    for (const auto& [name, bytes] : files) {
      plan_.entries.push_back(
          PlannedEntry::NewFile(std::string(name[2] == 'I' ? "IDX/" : "") + name, Source(name, bytes)));
    }
    plan_.outputFolder = Out();
  }

  // Tests change this plan before they construct a run from it, by adding entries or replacing
  // one.
  RunPlan plan_;
};

TEST_F(CompressRunPlanTest, OutputIsTheSameWhateverTheNumberOfWorkers) {
  std::map<std::string, Bytes> first;
  // 32 workers are more than the 19 chunks of the plan, so some find nothing to do. The first
  // pass, with one worker, sets the contents that the others are compared with.
  for (const int workers : {1, 2, 7, 32}) {
    fs::remove_all(Out());
    test::RunAndCommit(plan_, test::SettingsFor(kType2X), workers);
    const auto folder = test::Snapshot(Out());
    if (first.empty()) first = folder;
    EXPECT_EQ(folder, first) << workers << " workers";
  }
  IndexReader reader(Out() / "05.CMP");
  const DirectoryListing listing = reader.ReadIndexDirectory();
  ASSERT_EQ(listing.entries.size(), 5u);
  EXPECT_EQ(listing.entries[1].name, "IDX/B.IDX");
  EXPECT_EQ(listing.entries[1].typeCode, kType2XIdx);
  EXPECT_EQ(listing.entries[2].typeCode, kTypeStored) << "the empty file";
  EXPECT_TRUE(fs::exists(Out() / "C.DAT")) << "an empty source still gets its data file";
}

TEST_F(CompressRunPlanTest, WorkerCountMayChangeWhileTheRunGoesOn) {
  test::RunAndCommit(plan_, test::SettingsFor(kType1), 1);
  const auto expected = test::Snapshot(Out());
  fs::remove_all(Out());

  CompressRun run(plan_, test::SettingsFor(kType1), 1);
  run.Start();
  // Goes up and down so that workers are both added and retired. Nothing makes sure that the run
  // is still busy at each step, so a change may also arrive after the last chunk and must do no
  // harm.
  for (int n : {3, 1, 8, 2}) {
    run.SetWorkerCount(n);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(Finish(run).failures, 0);
  run.Commit();
  EXPECT_EQ(test::Snapshot(Out()), expected);
}

TEST_F(CompressRunPlanTest, LoweringTheWorkerCountLeavesOneWorkerEncoding) {
  // Adds 300 chunks to the plan's 19, to keep the run going long enough for the worker count to be
  // lowered and then watched.
  plan_.entries.push_back(PlannedEntry::NewFile("LONG.DAT", Source("LONG.DAT", test::Text(300 * 65536, 5))));
  CompressRun run(plan_, test::SettingsFor(kType1), 8);
  run.Start();
  while (run.Snapshot().workersEncoding < 2) std::this_thread::yield();
  run.SetWorkerCount(1);
  // The workers above the new limit finish the chunk they hold and take no other. Once no
  // worker at all is encoding (the one left is between two chunks), none of them is.
  RunSnapshot snapshot = run.Snapshot();
  while (snapshot.workersEncoding > 0 && !snapshot.finished) snapshot = run.Snapshot();
  // Without chunks left the loop below would see nothing, so this reports a run that was too quick
  // instead of a misleading count.
  ASSERT_LT(snapshot.chunksDone, snapshot.totalChunks) << "the run ended before the workers could be watched";
  int mostAtOnce = 0;
  while (!snapshot.finished) {
    mostAtOnce = std::max(mostAtOnce, snapshot.workersEncoding);
    std::this_thread::yield();
    snapshot = run.Snapshot();
  }
  // Must be exactly 1: more would mean that a worker above the limit took another chunk, and 0
  // that none of the samples caught the remaining worker encoding.
  EXPECT_EQ(mostAtOnce, 1);
  EXPECT_EQ(snapshot.failures, 0);
}

TEST_F(CompressRunPlanTest, RunStoppedAfterItsLastChunkWritesNoIndex) {
  test::RunAndCommit(plan_, test::SettingsFor(kType2X));
  const auto before = test::Snapshot(Out());
  // Same entry name but different contents, so that a commit that went through by mistake would
  // show up in the comparison with the earlier snapshot.
  plan_.entries.front() = PlannedEntry::NewFile("A.DAT", Source("A2.DAT", test::Text(80000, 7)));
  CompressRun run(plan_, test::SettingsFor(kType2X), 2);
  run.Start();
  EXPECT_EQ(Finish(run).chunksDone, run.Snapshot().totalChunks);
  run.RequestStop();
  EXPECT_THROW(run.Commit(), Error) << "a stop asked for before the commit is kept";
  // The run object still exists here, so the refused Commit itself must have cleaned up, without
  // help from the destructor.
  EXPECT_EQ(test::Snapshot(Out()), before);
}

TEST_F(CompressRunPlanTest, CarriedOverEntriesKeepTheirRecordsAndTakeTheirPlaceInTheList) {
  test::RunAndCommit(plan_, test::SettingsFor(kType2X));
  IndexReader old(Out() / "05.CMP");
  const DirectoryListing listing = old.ReadIndexDirectory();
  // Read before the new run, because its commit replaces 05.CMP. Name, type and record together
  // are all that a carried-over entry needs; its source isn't opened.
  const IndexEntry carriedB = old.ReadIndexEntry(listing.entries[1].position);

  // B.IDX was second in the old index and comes first in this plan, and the run uses kType2 while
  // the record is of kType2XIdx. Both must come out as the plan has them: the new place, the old
  // type.
  RunPlan next{Out(), {PlannedEntry::CarriedOver(carriedB.name, carriedB.typeCode, carriedB.record),
                       PlannedEntry::NewFile("F.DAT", Source("F.DAT", test::Text(70000, 9)))}};
  CompressRun run(next, test::SettingsFor(kType2), 2);
  run.Start();
  const RunSnapshot snapshot = Finish(run);
  EXPECT_EQ(snapshot.entries[0].state, EntryState::kCarriedOver);
  EXPECT_EQ(snapshot.totalChunks, 2) << "a carried-over entry adds nothing to the progress";
  run.Commit();

  IndexReader reader(Out() / "05.CMP");
  const DirectoryListing now = reader.ReadIndexDirectory();
  ASSERT_EQ(now.entries.size(), 2u);
  const IndexEntry b = reader.ReadIndexEntry(now.entries[0].position);
  EXPECT_EQ(b.name, "IDX/B.IDX");
  EXPECT_EQ(b.typeCode, kType2XIdx);
  EXPECT_EQ(b.record, carriedB.record);
  // The data file is still the one from the first run. Decoding it with the carried record shows
  // that the two still belong together.
  EXPECT_EQ(DecodeDataFile(b.typeCode, b.record, Out() / "IDX" / "B.IDX"), test::ReadFile(dir_ / "in" / "B.IDX"));
}

TEST_F(CompressRunPlanTest, ExtendingRunCommitsOnlyOntoThe05CmpItRead) {
  test::RunAndCommit(plan_, test::SettingsFor(kType2X));
  RunPlan extend{Out(), {PlannedEntry::NewFile("F.DAT", Source("F.DAT", test::Text(70000, 9)))}};
  const auto expectRefused = [](const std::function<void()>& step) {
    try {
      step();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::kIndexChanged) << e.what();
      EXPECT_NE(std::string(e.what()).find("05.CMP changed since it was read; open it again"), std::string::npos);
    }
  };

  // Another run commits into the folder between reading the index and taking the folder.
  extend.extendedIndex = IndexReader(Out() / "05.CMP").stamp();
  test::RunAndCommit(RunPlan{Out(), {PlannedEntry::NewFile("G.DAT", Source("G.DAT", test::Text(5000, 2)))}},
                     test::SettingsFor(kType2X));
  const auto afterTheOther = test::Snapshot(Out());
  // Refused in the constructor, before any compression, and without leaving anything in the
  // folder.
  expectRefused([&] { CompressRun run(extend, test::SettingsFor(kType2X), 2); });
  EXPECT_EQ(test::Snapshot(Out()), afterTheOther);

  // Another program rewrites a byte in place during the run, keeping size and time.
  extend.extendedIndex = IndexReader(Out() / "05.CMP").stamp();
  auto expected = test::Snapshot(Out());
  CompressRun run(extend, test::SettingsFor(kType2X), 2);
  run.Start();
  Finish(run);
  const fs::path index = Out() / "05.CMP";
  const auto written = fs::last_write_time(index);
  // Flipping the lowest bit of the last byte keeps the length, and the old time is put back below,
  // so only a comparison of the contents can tell. The expected snapshot carries the same flip,
  // because a refused commit must leave the other program's change alone.
  expected["05.CMP"].back() ^= 1;
  test::WriteFile(index, expected["05.CMP"]);
  fs::last_write_time(index, written);
  expectRefused([&] { run.Commit(); });
  EXPECT_EQ(test::Snapshot(Out()), expected);
}

#ifdef __linux__  // /proc: files whose size the system does not know
TEST_F(CompressRunPlanTest, SourceHoldingMoreThanItsSizeSaysFailsItsEntry) {
  const fs::path maps = dir_ / "in" / "MAPS.DAT";
  // The system gives a size of 0 for this file although reading it yields text. It is planned with
  // no chunks, so the run must still try to read a source that looks empty; otherwise it would be
  // stored as an empty file without a word.
  fs::create_symlink("/proc/self/maps", maps);
  CompressRun run(RunPlan{Out(), {PlannedEntry::NewFile("MAPS.DAT", maps)}}, test::SettingsFor(kType2X), 1);
  run.Start();
  const RunSnapshot snapshot = Finish(run);
  ASSERT_EQ(snapshot.failures, 1);
  EXPECT_NE(snapshot.entries[0].failure.find("MAPS.DAT: holds more than the 0 bytes its size says"), std::string::npos)
      << snapshot.entries[0].failure;
  EXPECT_THROW(run.Commit(), Error);
}
#endif

TEST_F(CompressRunPlanTest, CancelledRunLeavesTheFolderAsItWas) {
  test::RunAndCommit(plan_, test::SettingsFor(kType2X));
  const auto before = test::Snapshot(Out());
  // A second run over the same names and a new folder, cancelled after it has compressed
  // everything but before the commit: the moment when the most has been written.
  plan_.entries.push_back(PlannedEntry::NewFile("NEW/SUB/E.DAT", dir_ / "in" / "A.DAT"));
  // Another type than in the first run, so that data files written straight over the old ones
  // would differ from the snapshot.
  CompressRun run(plan_, test::SettingsFor(kType1), 3);
  run.Start();
  Finish(run);
  EXPECT_FALSE(fs::exists(Out() / "NEW" / "SUB" / "E.DAT")) << "nothing is in place before the commit";
  run.Cancel();
  EXPECT_EQ(test::Snapshot(Out()), before);
}

TEST_F(CompressRunPlanTest, StopInMidRunReturnsAtOnceAndCancelLeavesNothing) {
  plan_.entries.push_back(PlannedEntry::NewFile("BIG.DAT", Source("BIG.DAT", test::RoadRecords(200 * 65536, 4))));
  CompressSettings slow = test::SettingsFor(kType2);
  // Together with the 200 added chunks, the slowest level keeps most of the 219 chunks undone when
  // the stop arrives after the first.
  slow.gzip.level = 9;
  {
    CompressRun run(plan_, slow, 2);
    run.Start();
    while (run.Snapshot().chunksDone < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    run.RequestStop();
    const RunSnapshot snapshot = Finish(run);
    EXPECT_LT(snapshot.chunksDone, snapshot.totalChunks);
    EXPECT_EQ(snapshot.failures, 0) << "a stop is no failure";
    EXPECT_THROW(run.Commit(), Error) << "a stopped run writes no index";
  }
  EXPECT_FALSE(fs::exists(Out())) << "the folder the run made is gone again";
}

TEST_F(CompressRunPlanTest, FailingEntryIsReportedWithItsFileAndTheOthersGoOn) {
  CompressRun run(plan_, test::SettingsFor(kType2X), 2);
  // Placed after the constructor, which measured 150000 bytes, and before Start, so that the run
  // finds only 10.
  test::WriteFile(dir_ / "in" / "A.DAT", test::Text(10, 1));  // changes after it was measured
  run.Start();
  const RunSnapshot snapshot = Finish(run);
  // Failures count entries, not chunks: A.DAT was planned with three chunks but adds one. E.BMP,
  // last in the plan, still finishes.
  ASSERT_EQ(snapshot.failures, 1);
  EXPECT_EQ(snapshot.entries[0].state, EntryState::kFailed);
  EXPECT_NE(snapshot.entries[0].failure.find("A.DAT"), std::string::npos) << snapshot.entries[0].failure;
  EXPECT_EQ(snapshot.entries[4].state, EntryState::kDone);
  EXPECT_THROW(run.Commit(), Error);
  EXPECT_FALSE(fs::exists(Out())) << "no index, no data files, no folders of the run";
}

TEST_F(CompressRunPlanTest, SourceRewrittenInPlaceDuringTheRunFailsItsEntry) {
  // Same length, new time stamp: the bytes read may be a mix of old and new.
  const fs::path a = dir_ / "in" / "A.DAT";
  CompressRun run(plan_, test::SettingsFor(kType2), 1);
  // Size and bytes stay as they were, so the time stamp is the only thing that differs. A whole
  // hour is far coarser than the resolution of file times, so the change can't be lost in
  // rounding.
  fs::last_write_time(a, fs::last_write_time(a) - std::chrono::hours(1));
  run.Start();
  const RunSnapshot snapshot = Finish(run);
  EXPECT_EQ(snapshot.entries[0].state, EntryState::kFailed);
  EXPECT_NE(snapshot.entries[0].failure.find("changed while it was being compressed"), std::string::npos);
}

TEST_F(CompressRunPlanTest, EntryThatCannotBePlannedStopsTheRunBeforeAnythingStarts) {
  plan_.entries.push_back(PlannedEntry::NewFile("NEW/MISSING.DAT", dir_ / "in" / "missing.dat"));
  try {
    CompressRun run(plan_, test::SettingsFor(kType2), 2);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kOpenFailed);
    EXPECT_NE(std::string(e.what()).find("missing.dat"), std::string::npos);
  }
  // A constructor that throws leaves no object whose destructor could tidy up, so the folders have
  // to be removed on the way out of the constructor.
  EXPECT_FALSE(fs::exists(Out())) << "the folders made for the run are gone again";
}

TEST_F(CompressRunTest, SourcesThatAreNotRegularFilesOrTooLargeAreRefusedWhenPlanned) {
  const fs::path huge = dir_ / "in" / "huge.dat";
  test::WriteFile(huge, {});
  // 2^32 bytes is the first size refused. The file is cut by one byte at the end of the test,
  // which makes it the largest allowed.
  fs::resize_file(huge, std::uint64_t{1} << 32);  // sparse: takes no room
  struct Case {
    fs::path source;
    ErrorKind kind;
    const char* words;
  };
  std::vector<Case> cases = {{dir_ / "in", ErrorKind::kOpenFailed, "is a folder"},
                             {huge, ErrorKind::kSourceTooLarge, "4 GiB"}};
#ifndef _WIN32  // Windows has no FIFOs in its file system
  const fs::path fifo = dir_ / "in" / "PIPE.DAT";
  // Opening a FIFO for reading normally waits for a writer, so a run that opened it before looking
  // at its kind would hang here instead of failing.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  cases.push_back({fifo, ErrorKind::kOpenFailed, "not a regular file"});
#endif
  for (const auto& c : cases) {
    try {
      CompressRun run(RunPlan{Out(), {PlannedEntry::NewFile("X.DAT", c.source)}}, test::SettingsFor(kType2), 1);
      ADD_FAILURE() << c.source << ": no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.words), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.source.filename().string()), std::string::npos) << e.what();
    }
  }
  fs::resize_file(huge, (std::uint64_t{1} << 32) - 1);
  CompressRun largest(RunPlan{Out(), {PlannedEntry::NewFile("X.DAT", huge)}}, test::SettingsFor(kType2), 1);
  // 2^32 - 1 bytes are 65535 full chunks and one of 65535 bytes. The run is never started, so
  // nothing is read; the count comes from the constructor.
  EXPECT_EQ(largest.Snapshot().totalChunks, 65536);
}

TEST_F(CompressRunTest, SecondRunIntoTheSameFolderIsRefusedNamingTheFirst) {
  const RunPlan plan{Out(), {PlannedEntry::NewFile("A.DAT", Source("A.DAT", test::Text(1000, 1)))}};
  // The folder is taken by the constructor, so the second run is refused although the first hasn't
  // started yet.
  CompressRun first(plan, test::SettingsFor(kType2), 1);
  try {
    CompressRun second(plan, test::SettingsFor(kType2), 1);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("another run is writing into this folder"), std::string::npos) << e.what();
    // Both runs live in this process, so the lock must also keep out a run of its own process, and
    // the process named is the test itself.
    EXPECT_NE(std::string(e.what()).find("process " + std::to_string(getpid())), std::string::npos) << e.what();
  }
  // The first run goes on to its commit, which shows that the refused one took away neither its
  // lock nor its folder.
  first.Start();
  Finish(first);
  first.Commit();
  EXPECT_FALSE(fs::exists(Out() / kLockFileName)) << "the lock ends with the run";
  test::RunAndCommit(plan, test::SettingsFor(kType2));  // and the next run may start
}

}  // namespace
}  // namespace quor
