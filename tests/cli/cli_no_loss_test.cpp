// What quor must never do to a user's files: write over its own sources, extract more than was
// asked for, let one source replace another without a word, leave half-written files behind,
// or forget the data files of an index it replaces.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#endif

#include <chrono>
#include <thread>

#include "engine/storage/fault_injection.h"
#include "tests/cli/cli_harness.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

using QuorNoLoss = test::CliTest;

// The files of `folder` (and below it), by path relative to it.
std::vector<std::string> FilesBelow(const fs::path& folder) {
  std::vector<std::string> files;
  for (const auto& [path, bytes] : test::Snapshot(folder)) {
    if (fs::is_regular_file(folder / path)) files.push_back(path);
  }
  return files;
}

TEST_F(QuorNoLoss, ExtractTakesExactlyTheNamedEntries) {
  MakeOutput("2.0");
  // Index order: EMPTY.DAT, NOISE.DAT, ROAD.DAT, BMP/LOGO.BMP, IDX/STREETS.IDX.
  const struct {
    std::vector<std::string> named;
    std::vector<std::string> extracted;
  } cases[] = {
      {{"EMPTY.DAT"}, {"EMPTY.DAT"}},
      {{"bmp/logo.bmp", "noise.dat"}, {"BMP/LOGO.BMP", "NOISE.DAT"}},
      {{"IDX/STREETS.IDX"}, {"IDX/STREETS.IDX"}},
  };
  for (const auto& c : cases) {
    fs::remove_all(Path("back"));
    std::vector<std::string> args = {"extract", Out(), "-o", Path("back")};
    args.insert(args.end(), c.named.begin(), c.named.end());
    const test::CliResult r = Quor(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(FilesBelow(Path("back")), c.extracted) << c.named[0];
  }
  // A name the index does not hold is named, and nothing is extracted.
  fs::remove_all(Path("back"));
  const test::CliResult unknown = Quor({"extract", Out(), "-o", Path("back"), "EMPTY.DAT", "NOPE.DAT"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("NOPE.DAT: no such entry in the index"), std::string::npos) << unknown.err;
  EXPECT_FALSE(fs::exists(Path("back/EMPTY.DAT")));
}

// A data file is named after its source, upper-cased: a source in the output folder with an
// upper-case name would be replaced by its own data file.
TEST_F(QuorNoLoss, RunThatWouldWriteOverItsOwnSourceIsRefusedBeforeAnythingIsWritten) {
  test::WriteFile(Path("maps/ROAD.DAT"), test::RoadRecords(100000, 1));
  test::WriteFile(Path("maps/OTHER.DAT"), test::Text(1000, 2));
  test::WriteFile(Path("in/road.dat"), test::RoadRecords(90000, 3));
  fs::create_directories(Path("linked"));
  fs::create_hard_link(Path("in/road.dat"), Path("linked/ROAD.DAT"));
  // An output folder whose own 05.CMP is given as a source, to be replaced with -f.
  ASSERT_EQ(Quor({"compress", "-t", "2.0", "-q", "-o", Path("done"), Path("maps/OTHER.DAT")}).status, 0);
  fs::create_hard_link(Path("done/05.CMP"), Path("in/INDEX.DAT"));
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string folder;
  };
  std::vector<Case> cases = {
      {"the source folder as output", {"-o", Path("maps"), Path("maps/ROAD.DAT"), Path("maps/OTHER.DAT")}, "maps"},
      {"a hard link of the source where its data file goes", {"-o", Path("linked"), Path("in/road.dat")}, "linked"},
      {"a hard link of the folder's 05.CMP", {"-f", "-o", Path("done"), Path("in/INDEX.DAT")}, "done"},
  };
#ifndef _WIN32  // a symbolic link needs a privilege there that a test run does not have
  fs::create_directory_symlink(Path("maps"), Path("link"));
  cases.push_back({"the same folder spelled otherwise", {"-o", Path("maps/../maps/"), Path("link/ROAD.DAT")}, "maps"});
  fs::create_symlink(Path("done/05.CMP"), Path("in/LINKED.DAT"));
  cases.push_back({"a symbolic link to the folder's 05.CMP", {"-f", "-o", Path("done"), Path("in/LINKED.DAT")}, "done"});
#endif
  for (const auto& c : cases) {
    const auto before = test::Snapshot(Path(c.folder));
    std::vector<std::string> args = {"compress", "-t", "2.0"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const test::CliResult r = Quor(args);
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.err.find(": would be written over by "), std::string::npos) << c.what << ": " << r.err;
    EXPECT_EQ(test::Snapshot(Path(c.folder)), before) << c.what;
  }
}

TEST_F(QuorNoLoss, SourceThatReplacesAnotherOfTheSameEntryNameIsNamed) {
  const std::string a = Source("a/R.DAT", test::Text(1000, 1));
  const std::string b = Source("b/R.DAT", test::Text(2000, 2));
  const std::string twin = Source("b/r.dat", test::Text(3000, 3));
  const test::CliResult r = Quor({"compress", "-t", "2.0", "-o", Out(), a, b, twin});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("quor: " + b + " replaces " + a + " as entry R.DAT\n"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("quor: " + twin + " replaces " + b + " as entry R.DAT\n"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("2 replaced"), std::string::npos) << r.out;
  const auto entries = Decoded(Out());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].second, test::ReadFile(twin)) << "the last one given wins";
}

TEST_F(QuorNoLoss, SameFileGivenTwiceIsANoteNotAFailure) {
  const std::string a = Source("a.dat", test::Text(1000, 1));
  const test::CliResult r = Quor({"compress", "-t", "2.0", "-o", Out(), a, Path("in"), a});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("note"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("a.dat"), std::string::npos) << r.err;
  EXPECT_EQ(Decoded(Out()).size(), 1u);
}

// Windows has no signals to send; its console events need a console shared with the child,
// which a test run does not have. The console handler is tried by hand there (see README).
#ifndef _WIN32
TEST_F(QuorNoLoss, InterruptedExtractRemovesItsPartFiles) {
  test::WriteFile(Path("in/big.dat"), test::RoadRecords(600 * 65536, 7));
  ASSERT_EQ(Quor({"compress", "-t", "2.0", "-1", "-o", Out(), "-q", Path("in/big.dat")}).status, 0);
  for (const int signal : {SIGINT, SIGTERM}) {
    fs::remove_all(Path("back"));
    test::ProcessSetup setup;
#ifdef QUOR_TEST_HOOKS
    // A slow disk keeps the extract going well past the signal on any machine.
    setup.environment = std::string(kFileFaultVariable) + "=slow:5";
#endif
    test::ChildProcess quor = test::SpawnQuor({"extract", Out(), "-o", Path("back")}, setup);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!test::AnyTemporaryFile(Path("back")) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(test::AnyTemporaryFile(Path("back"))) << "the extract never started writing";
    kill(static_cast<pid_t>(quor.id()), signal);
    EXPECT_EQ(quor.Wait(), 128 + signal) << "signal " << signal;
    EXPECT_FALSE(test::AnyTemporaryFile(Path("back"))) << "signal " << signal;
    EXPECT_FALSE(fs::exists(Path("back/BIG.DAT"))) << "no file half written under its name";
  }
}
#endif

TEST_F(QuorNoLoss, ReplacedIndexNamesTheDataFilesItLeavesBehind) {
  MakeOutput("2.0");
  const test::CliResult r =
      Quor({"compress", "-t", "2.0", "-o", Out(), "-f", "-q", Source("other/road.dat", test::Text(1000, 1))});
  EXPECT_EQ(r.status, 0) << r.err;
  for (const std::string left : {"EMPTY.DAT", "NOISE.DAT", "BMP/LOGO.BMP", "IDX/STREETS.IDX"}) {
    const std::string path = PathText((PathFromText(Out()) / PathFromText(left)).make_preferred());
    EXPECT_NE(r.err.find("quor: warning: " + path + ": listed by the replaced 05.CMP only; left in place"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(fs::exists(path)) << "a user's files are never deleted";
  }
  EXPECT_EQ(r.err.find("ROAD.DAT:"), std::string::npos) << "listed by the new index too";
}

}  // namespace
}  // namespace quor
