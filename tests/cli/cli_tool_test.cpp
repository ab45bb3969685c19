// quor as a whole tool: round trips through verify and extract, extending an opened index,
// interrupted runs, damaged input, and the list rules at the command line.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "engine/byte_order.h"
#include "index/index_file.h"
#include "tests/cli/cli_harness.h"

extern char** environ;

namespace quor {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

class QuorTool : public test::CliTest {
 protected:
  std::string Path(const std::string& relative) const { return (dir_ / relative).string(); }

  // Compresses a small set of files of every kind into Out().
  std::vector<std::string> MakeOutput(const std::string& type, std::vector<std::string> extra = {}) {
    const std::vector<std::string> files = {Source("road.dat", test::RoadRecords(200000, 1)),
                                            Source("Streets.idx", test::IndexRecords(100000, 2)),
                                            Source("logo.bmp", test::Bitmap(70000, 3)),
                                            Source("noise.dat", test::RandomBytes(5000, 4)),
                                            Source("empty.dat", {})};
    std::vector<std::string> args = {"compress", "-t", type, "-o", Out(), "-q"};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), files.begin(), files.end());
    const test::CliResult r = Quor(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "") << "-q prints nothing";
    EXPECT_EQ(r.err, "") << "no progress when stderr is not a terminal";
    return files;
  }
};

TEST_F(QuorTool, CompressVerifyAndExtractGiveBackTheSourcesForEveryType) {
  for (const std::string type : {"1.0", "2.0", "2.x"}) {
    fs::remove_all(Out());
    fs::remove_all(Path("back"));
    MakeOutput(type);
    const test::CliResult verify = Quor({"verify", Out(), "--source", Path("in")});
    EXPECT_EQ(verify.status, 0) << type << verify.err;
    EXPECT_NE(verify.out.find("5 entries checked, 5 compared"), std::string::npos) << verify.out;

    const test::CliResult extract = Quor({"extract", Out(), "-o", Path("back")});
    ASSERT_EQ(extract.status, 0) << type << extract.err;
    EXPECT_EQ(test::ReadFile(Path("back/ROAD.DAT")), test::ReadFile(Path("in/road.dat")));
    EXPECT_EQ(test::ReadFile(Path("back/IDX/STREETS.IDX")), test::ReadFile(Path("in/Streets.idx")));
    EXPECT_EQ(test::ReadFile(Path("back/BMP/LOGO.BMP")), test::ReadFile(Path("in/logo.bmp")));
    EXPECT_EQ(test::ReadFile(Path("back/NOISE.DAT")), test::ReadFile(Path("in/noise.dat")));
    EXPECT_TRUE(test::ReadFile(Path("back/EMPTY.DAT")).empty());
  }
}

TEST_F(QuorTool, ExtractNamedEntriesOnlyAndRefusesToOverwrite) {
  MakeOutput("2.0");
  EXPECT_EQ(Quor({"extract", Out(), "idx/streets.idx", "-o", Path("back")}).status, 0);
  EXPECT_TRUE(fs::exists(Path("back/IDX/STREETS.IDX")));
  EXPECT_FALSE(fs::exists(Path("back/ROAD.DAT")));
  const test::CliResult again = Quor({"extract", Out(), "IDX/STREETS.IDX", "-o", Path("back")});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("already exists"), std::string::npos);
  EXPECT_EQ(Quor({"extract", Out(), "IDX/STREETS.IDX", "-f", "-o", Path("back")}).status, 0);
  const test::CliResult unknown = Quor({"extract", Out(), "NOPE.DAT", "-o", Path("back")});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("NOPE.DAT: no such entry"), std::string::npos);
  EXPECT_EQ(Quor({"extract", Out(), "-o", Out()}).status, 1) << "extracting over the data files";
}

TEST_F(QuorTool, ExtendingAnOpenedIndexKeepsCarriedRecordsAndReplacesSameNames) {
  MakeOutput("2.x");
  IndexReader before(fs::path(Out()) / "05.CMP");
  std::map<std::string, Bytes> oldRecords;
  for (const auto& d : before.ReadIndexDirectory().entries) oldRecords[d.name] = before.ReadIndexEntry(d.position).record;
  const Bytes oldRoadData = test::ReadFile(Path("out/ROAD.DAT"));

  // A new version of Streets.idx from another folder, and a new file.
  const Bytes newStreets = test::IndexRecords(150000, 9);
  test::WriteFile(Path("new/STREETS.IDX"), newStreets);
  test::WriteFile(Path("new/added.dat"), test::Text(90000, 9));
  const test::CliResult r = Quor({"compress", "-t", "2.x", "-o", Out(), "--open", Path("out/05.CMP"), "-q",
                                  Path("new/STREETS.IDX"), Path("new/added.dat")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "") << "every carried-over entry has its data file";

  IndexReader after(fs::path(Out()) / "05.CMP");
  std::vector<std::string> names;
  for (const auto& d : after.ReadIndexDirectory().entries) {
    names.push_back(d.name);
    const IndexEntry e = after.ReadIndexEntry(d.position);
    if (d.name == "IDX/STREETS.IDX" || d.name == "ADDED.DAT") continue;
    EXPECT_EQ(e.record, oldRecords[d.name]) << d.name << " is carried over unchanged";
  }
  EXPECT_EQ(names, (std::vector<std::string>{"ADDED.DAT", "EMPTY.DAT", "NOISE.DAT", "ROAD.DAT", "BMP/LOGO.BMP",
                                             "IDX/STREETS.IDX"}));
  EXPECT_EQ(test::ReadFile(Path("out/ROAD.DAT")), oldRoadData) << "carried-over data files are not touched";
  const test::CliResult verify = Quor({"verify", Out(), "-s", Path("new/STREETS.IDX"), "-s", Path("in/road.dat")});
  EXPECT_EQ(verify.status, 0) << verify.err;
}

TEST_F(QuorTool, IndexOpenedFromAnotherFolderWarnsOfDataFilesThatAreNotThere) {
  MakeOutput("2.0");
  const test::CliResult r = Quor({"compress", "-t", "2.0", "-o", Path("elsewhere"), "-q", "--open", Path("out/05.CMP"),
                                  Source("road.dat", test::RoadRecords(1000, 1))});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("warning: IDX/STREETS.IDX: carried over, but the output folder holds no such data file"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.err.find("ROAD.DAT"), std::string::npos) << "the replaced entry is compressed anew";
}

TEST_F(QuorTool, ExistingIndexIsReplacedOnlyWithForce) {
  MakeOutput("2.0");
  const auto before = test::Snapshot(Out());
  const std::string file = Source("other.dat", test::Text(70000, 5));
  const test::CliResult refused = Quor({"compress", "-t", "2.0", "-o", Out(), file});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("05.CMP: already exists"), std::string::npos) << refused.err;
  EXPECT_EQ(test::Snapshot(Out()), before) << "refused before touching anything";
  EXPECT_EQ(Quor({"compress", "-t", "2.0", "-o", Out(), "-f", "-q", file}).status, 0);
  ASSERT_EQ(Decoded(Out()).size(), 1u);
}

// Starts quor without waiting for it.
pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string binary = QUOR_BINARY;
  argv.push_back(binary.data());
  std::vector<std::string> copies = args;
  for (auto& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, binary.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  return pid;
}

bool AnyTemporaryFile(const fs::path& folder) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().string().ends_with(".quor-part")) return true;
  }
  return false;
}

TEST_F(QuorTool, InterruptedRunLeavesTheFolderExactlyAsItWas) {
  MakeOutput("2.0");
  const auto before = test::Snapshot(Out());
  const std::string big = Source("big.dat", test::RoadRecords(400 * 65536, 7));
  for (const int signal : {SIGINT, SIGTERM}) {
    const pid_t pid = Spawn({"compress", "-t", "2.0", "-o", Out(), "--open", Path("out/05.CMP"), "-9", "-q",
                             Path("in/road.dat"), Source("sub/more.idx", test::IndexRecords(80000, 1)), big});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!AnyTemporaryFile(Out()) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(AnyTemporaryFile(Out())) << "the run never started writing";
    kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
    EXPECT_EQ(test::Snapshot(Out()), before) << "signal " << signal;
  }
}

TEST_F(QuorTool, FoldersAreTakenLikeADroppedFolderAndThePrefixNamesTheEntries) {
  test::WriteFile(Path("maps/a.dat"), test::Text(1000, 1));
  test::WriteFile(Path("maps/.hidden.dat"), test::Text(1000, 2));
  test::WriteFile(Path("maps/road.idx"), test::IndexRecords(1000, 3));
  test::WriteFile(Path("maps/sub/deep.dat"), test::Text(1000, 4));
  ASSERT_EQ(Quor({"compress", "-t", "2.0", "-o", Out(), "-q", "--folder", "coverage\\lexus", Path("maps")}).status, 0);
  std::vector<std::string> names;
  for (const auto& [name, bytes] : Decoded(Out())) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"COVERAGE/LEXUS/.HIDDEN.DAT", "COVERAGE/LEXUS/A.DAT",
                                             "COVERAGE/LEXUS/ROAD.IDX"}));
  for (const std::string bad : {"../up", "/abs", "a//b", "a|b", "a:b", "x/"}) {
    const test::CliResult r = Quor({"compress", "-t", "2.0", "-o", Path("other"), "--folder", bad, Path("maps/a.dat")});
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_NE(r.err.find("folder prefix"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Path("other")));
  }
}

TEST_F(QuorTool, ListShowsEntriesWithTheirRecordsAsTextAndJson) {
  MakeOutput("2.x");
  const test::CliResult text = Quor({"list", Path("out/05.CMP")});
  EXPECT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("2.X IDX         2       100000  IDX/STREETS.IDX"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("stored          -            -  NOISE.DAT"), std::string::npos) << text.out;
  const test::CliResult json = Quor({"list", "--json", Path("out/05.CMP")});
  EXPECT_EQ(json.status, 0);
  EXPECT_NE(json.out.find("{\"name\": \"ROAD.DAT\", \"typeCode\": 258, \"type\": \"2.X\", \"chunks\": 4, \"sourceLength\": 200000}"),
            std::string::npos)
      << json.out;
}

TEST_F(QuorTool, DamagedIndexesAreListedAsFarAsTheyGoAndRefusedForExtending) {
  MakeOutput("2.0");
  Bytes index = test::ReadFile(Path("out/05.CMP"));
  index.resize(30);  // inside the second directory entry
  test::WriteFile(Path("bad/05.CMP"), index);
  const test::CliResult list = Quor({"list", Path("bad/05.CMP")});
  EXPECT_EQ(list.status, 1);
  EXPECT_NE(list.out.find("EMPTY.DAT"), std::string::npos) << "the entry before the damage is listed";
  EXPECT_NE(list.err.find("offset"), std::string::npos) << list.err;
  const test::CliResult open = Quor({"compress", "-t", "2.0", "-o", Path("bad"), "--open", Path("bad/05.CMP"),
                                     Source("x.dat", test::Text(1000, 1))});
  EXPECT_EQ(open.status, 1);
  EXPECT_NE(open.err.find("damaged index"), std::string::npos) << open.err;

  for (const Bytes& foreign : {Bytes{}, test::RandomBytes(10000, 3), Bytes{0, 0, 0, 9, 0, 0}}) {
    test::WriteFile(Path("foreign/05.CMP"), foreign);
    const test::CliResult r = Quor({"list", "--json", Path("foreign/05.CMP")});
    EXPECT_LE(r.status, 1) << "no crash";
    EXPECT_EQ(Quor({"verify", Path("foreign")}).status, 1);
    EXPECT_LE(Quor({"extract", Path("foreign"), "-o", Path("foreign-out")}).status, 1);
  }
  EXPECT_EQ(Quor({"list", Path("nowhere/05.CMP")}).status, 1);
  EXPECT_EQ(Quor({"verify", Path("in")}).status, 1) << "a folder without 05.CMP";
}

TEST_F(QuorTool, VerifyNamesTheEntryAndOffsetOfDamagedDataFiles) {
  MakeOutput("2.x");
  const auto original = test::ReadFile(Path("out/ROAD.DAT"));
  struct Damage {
    const char* what;
    Bytes bytes;
  } damages[] = {
      {"a flipped byte in a member", [&] { Bytes b = original; b[100] ^= 0x55; return b; }()},
      {"a cut file", Bytes(original.begin(), original.begin() + 3000)},
      {"bytes after the last chunk", [&] { Bytes b = original; b.push_back(0); return b; }()},
      {"fill that is not zero", [&] { Bytes b = original; b[2047] = 1; return b; }()},
  };
  for (const Damage& d : damages) {
    test::WriteFile(Path("out/ROAD.DAT"), d.bytes);
    const test::CliResult r = Quor({"verify", Out()});
    EXPECT_EQ(r.status, 1) << d.what;
    EXPECT_NE(r.err.find("ROAD.DAT"), std::string::npos) << d.what << ": " << r.err;
    EXPECT_NE(r.err.find("offset"), std::string::npos) << d.what << ": " << r.err;
  }
  test::WriteFile(Path("out/ROAD.DAT"), original);
  const test::CliResult wrongSource = Quor({"verify", Out(), "-s", Source("road.dat", test::RoadRecords(200000, 2))});
  EXPECT_EQ(wrongSource.status, 1);
  EXPECT_NE(wrongSource.err.find("differs from"), std::string::npos) << wrongSource.err;
}

// Reading a FIFO would wait for a writer for ever: verify names it and compares the rest.
TEST_F(QuorTool, VerifyRefusesASourceThatIsNotARegularFileAndComparesTheOthers) {
  MakeOutput("2.0");
  ASSERT_EQ(mkfifo(Path("in/feed.dat").c_str(), 0600), 0);
  const test::CliResult r = Quor({"verify", Out(), "--source", Path("in")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("quor: " + Path("in/feed.dat") + ": not a regular file but a FIFO"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("5 entries checked, 5 compared"), std::string::npos) << r.out;
}

TEST_F(QuorTool, EntryNamesThatLeadOutsideAreNeitherReadNorWritten) {
  const Bytes record = [] {
    Bytes r = {'B', 'C', 'M', 'P', 0, 0, 0, 1, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0};
    return r;
  }();
  const std::vector<IndexEntryToWrite> entries = {{"../evil.dat", 2, record}, {"/abs.dat", 0, {}}};
  fs::create_directories(Path("crafted"));
  WriteIndexFile(Path("crafted/05.CMP"), entries);
  const test::CliResult extract = Quor({"extract", Path("crafted"), "-o", Path("x/y")});
  EXPECT_EQ(extract.status, 1);
  EXPECT_NE(extract.err.find("leads outside"), std::string::npos) << extract.err;
  EXPECT_FALSE(fs::exists(Path("x/evil.dat")));
  EXPECT_EQ(Quor({"verify", Path("crafted")}).status, 1);
}

}  // namespace
}  // namespace quor
