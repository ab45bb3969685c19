// quor as a whole tool: round trips through verify and extract, extending an opened index,
// interrupted runs, damaged input, and the list rules at the command line.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#endif

#include <algorithm>
#include <chrono>
#include <map>
#include <sstream>
#include <thread>

#include "engine/codecs/deflate_backend.h"
#include "engine/codecs/gzip_chunk_encoder.h"
#include "engine/format/byte_order.h"
#include "engine/format/cmp_format.h"
#include "engine/index/index_file.h"
#include "engine/storage/fault_injection.h"
#include "tests/cli/cli_harness.h"
#include "tests/support/batch_situations.h"
#include "tests/support/json_check.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

using QuorTool = test::CliTest;

// Each container type starts from empty folders. Extract refuses a file that already exists, so
// what the previous type left in "back" would fail the next round, or be mistaken for its result.
TEST_F(QuorTool, CompressVerifyAndExtractGiveBackTheSourcesForEveryType) {
  for (const std::string type : {"1.0", "2.0", "2.x"}) {
    fs::remove_all(Out());
    fs::remove_all(Path("back"));
    MakeOutput(type);
    const test::CliResult verify = Quor({"verify", Out(), "--source", Path("in")});
    EXPECT_EQ(verify.status, 0) << type << verify.err;
    // The two counts differ in meaning: every entry is checked for itself, and each of the five
    // sources must also have found its entry. A source that matched nothing would lower the second
    // number.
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

// Reading back on any number of workers says the same: a folder with damaged data files and
// sources that differ gives the same report, problems in the same order, and the same files
// extracted, on 1, 2 and 7 workers.
TEST_F(QuorTool, VerifyAndExtractSayTheSameOnAnyNumberOfWorkers) {
  // The damage is done afresh for each type, after the output is made from sound sources. The
  // sources are changed last, so they differ from what the data files hold.
  for (const std::string type : {"1.0", "2.0", "2.x"}) {
    SCOPED_TRACE(type);
    fs::remove_all(Out());
    MakeOutput(type);
    // ROAD.DAT (4 chunks) damaged in its third chunk, STREETS.IDX cut short, bytes after
    // LOGO.BMP; road.dat differs from what was compressed in its first chunk, and empty.dat
    // is no longer empty.
    const Bytes road = test::ReadFile(Path("out/ROAD.DAT"));
    // Three quarters into the data file falls in the third of four chunks, so a sound chunk still
    // follows the damaged one. With several workers, that later chunk may finish first and must
    // not change the report.
    test::WriteFile(Path("out/ROAD.DAT"), test::Flipped(road, road.size() * 3 / 4, 0x5A));
    const Bytes streets = test::ReadFile(Path("out/IDX/STREETS.IDX"));
    test::WriteFile(Path("out/IDX/STREETS.IDX"), Bytes(streets.begin(), streets.begin() + static_cast<std::ptrdiff_t>(streets.size() / 2)));
    test::WriteFile(Path("out/BMP/LOGO.BMP"), test::Changed(test::ReadFile(Path("out/BMP/LOGO.BMP")), [](Bytes& b) { b.push_back(1); }));
    test::WriteFile(Path("in/road.dat"), test::Flipped(test::ReadFile(Path("in/road.dat")), 10, 1));
    // The entry made from empty.dat still decodes to nothing, while its source now has text. This
    // gives the "gives 0 bytes" message looked for below.
    Source("empty.dat", test::Text(100, 5));

    struct ReadBack {
      test::CliResult verify, compared, extract;
      std::map<std::string, Bytes> extracted;
    };
    // Runs the three commands with one worker count and keeps all they say and write. The old
    // "back" folder goes first, since extract would refuse the files of the previous run. The
    // braces run the commands in the order written.
    const auto readBack = [&](const std::string& jobs) {
      fs::remove_all(Path("back"));
      ReadBack r{Quor({"verify", Out(), "-p", jobs, "--json"}), Quor({"verify", Out(), "-p", jobs, "-s", Path("in")}),
                 Quor({"extract", Out(), "-p", jobs, "-o", Path("back")}), {}};
      r.extracted = test::Snapshot(Path("back"));
      return r;
    };
    // The run on one worker is checked in detail and then serves as the standard for the others,
    // so a mistake common to all worker counts is caught here and not merely repeated.
    const ReadBack one = readBack("1");
    EXPECT_EQ(one.verify.status, 1);
    EXPECT_EQ(one.extract.status, 1);
    // Snapshot keys use forward slashes, while messages use the separator of the system, so each
    // name is needed in both forms.
    for (const std::string damaged : {"ROAD.DAT", "IDX/STREETS.IDX", "BMP/LOGO.BMP"}) {
      // Messages name the data file in the system's form.
      const std::string shown = PathText(PathFromText(damaged).make_preferred());
      EXPECT_NE(one.verify.err.find(shown), std::string::npos) << one.verify.err;
      EXPECT_EQ(one.extracted.count(damaged), 0u) << damaged << " extracted though damaged";
    }
    // road.dat differs in its first chunk and ROAD.DAT is damaged in its third, so the difference
    // has to be told first. If "differs from" is missing, find gives npos, the largest value, and
    // the comparison fails.
    EXPECT_LT(one.compared.err.find("differs from"), one.compared.err.find("ROAD.DAT: chunk")) << one.compared.err;
    EXPECT_NE(one.compared.err.find("gives 0 bytes"), std::string::npos) << one.compared.err;
    // An entry without damage is still extracted whole, although the command as a whole ends with
    // status 1.
    EXPECT_EQ(one.extracted.at("NOISE.DAT"), test::ReadFile(Path("in/noise.dat")));
    for (const std::string jobs : {"2", "7"}) {
      SCOPED_TRACE(jobs);
      const ReadBack many = readBack(jobs);
      // The pairs hold pointers so that the results are not copied. The two command lines differ
      // just in the number after -p, so status, output and messages can be compared byte for byte.
      for (const auto& [a, b] : {std::pair{&one.verify, &many.verify}, std::pair{&one.compared, &many.compared},
                                 std::pair{&one.extract, &many.extract}}) {
        EXPECT_EQ(b->status, a->status);
        EXPECT_EQ(b->out, a->out);
        EXPECT_EQ(b->err, a->err);
      }
      EXPECT_EQ(many.extracted, one.extracted);
    }
  }
}

TEST_F(QuorTool, ExtractNamedEntriesOnlyAndRefusesToOverwrite) {
  MakeOutput("2.0");
  // The name is typed in lower case and still finds IDX/STREETS.IDX. The file is written under the
  // entry's own spelling, and entries not named stay out of the folder.
  EXPECT_EQ(Quor({"extract", Out(), "idx/streets.idx", "-o", Path("back")}).status, 0);
  EXPECT_TRUE(fs::exists(Path("back/IDX/STREETS.IDX")));
  EXPECT_FALSE(fs::exists(Path("back/ROAD.DAT")));
  const test::CliResult again = Quor({"extract", Out(), "IDX/STREETS.IDX", "-o", Path("back")});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("already exists"), std::string::npos);
  // The same command that was just refused succeeds with -f, so the existing file was the sole
  // obstacle.
  EXPECT_EQ(Quor({"extract", Out(), "IDX/STREETS.IDX", "-f", "-o", Path("back")}).status, 0);
  const test::CliResult unknown = Quor({"extract", Out(), "NOPE.DAT", "-o", Path("back")});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.err.find("NOPE.DAT: no such entry"), std::string::npos);
  EXPECT_EQ(Quor({"extract", Out(), "-o", Out()}).status, 1) << "extracting over the data files";
}

TEST_F(QuorTool, ExtendingAnOpenedIndexKeepsCarriedRecordsAndReplacesSameNames) {
  MakeOutput("2.x");
  IndexReader before(PathFromText(Out()) / "05.CMP");
  std::map<std::string, Bytes> oldRecords;
  // Records are kept by name because positions do not last: ADDED.DAT becomes the first entry of
  // the extended index and moves the others along.
  for (const auto& d : before.ReadIndexDirectory().entries) oldRecords[d.name] = before.ReadIndexEntry(d.position).record;
  const Bytes oldRoadData = test::ReadFile(Path("out/ROAD.DAT"));

  // A new version of Streets.idx from another folder, and a new file.
  const Bytes newStreets = test::IndexRecords(150000, 9);
  test::WriteFile(Path("new/STREETS.IDX"), newStreets);
  test::WriteFile(Path("new/added.dat"), test::Text(90000, 9));
  // No -f is given although 05.CMP exists in the output folder: an index named with --open may be
  // replaced by its extended form. Without --open the same command line is refused, as
  // ExistingIndexIsReplacedOnlyWithForce shows.
  const test::CliResult r = Quor({"compress", "-t", "2.x", "-o", Out(), "--open", Path("out/05.CMP"), "-q",
                                  Path("new/STREETS.IDX"), Path("new/added.dat")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "") << "every carried-over entry has its data file";

  IndexReader after(PathFromText(Out()) / "05.CMP");
  std::vector<std::string> names;
  for (const auto& d : after.ReadIndexDirectory().entries) {
    names.push_back(d.name);
    const IndexEntry e = after.ReadIndexEntry(d.position);
    // These two entries come from this run, so there is no old record they should equal. All the
    // others must match byte for byte.
    if (d.name == "IDX/STREETS.IDX" || d.name == "ADDED.DAT") continue;
    EXPECT_EQ(e.record, oldRecords[d.name]) << d.name << " is carried over unchanged";
  }
  // Entries without a folder come first, then those in folders, each group by name. Plain string
  // order would put BMP/LOGO.BMP before EMPTY.DAT. The list also shows that the new STREETS.IDX
  // took the place of the old one and was not added beside it.
  EXPECT_EQ(names, (std::vector<std::string>{"ADDED.DAT", "EMPTY.DAT", "NOISE.DAT", "ROAD.DAT", "BMP/LOGO.BMP",
                                             "IDX/STREETS.IDX"}));
  EXPECT_EQ(test::ReadFile(Path("out/ROAD.DAT")), oldRoadData) << "carried-over data files are not touched";
  // One source is the new version and one belongs to a carried-over entry, so both the replaced
  // data and the untouched data are decoded and compared.
  const test::CliResult verify = Quor({"verify", Out(), "-s", Path("new/STREETS.IDX"), "-s", Path("in/road.dat")});
  EXPECT_EQ(verify.status, 0) << verify.err;
}

// The carried-over entries' data files stay beside the opened index: a new index elsewhere
// would name files its folder lacks, and fail verify.
TEST_F(QuorTool, IndexOpenedFromAnotherFolderIsRefusedAndNothingIsWritten) {
  MakeOutput("2.0");
  const std::string road = Source("road.dat", test::RoadRecords(1000, 1));
  fs::create_directories(PathFromText(Path("empty")));
  // "elsewhere" does not exist yet and "empty" does. The refusal must neither create the first nor
  // put anything in the second.
  for (const char* folder : {"elsewhere", "empty"}) {
    SCOPED_TRACE(folder);
    const test::CliResult r = Quor({"compress", "-t", "2.0", "-o", Path(folder), "-q", "--open", Path("out/05.CMP"), road});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("quor: " + Path("out/05.CMP") + ": lies in another folder than the output folder"),
              std::string::npos)
        << r.err;
    // The exists test has to come first, since is_empty throws for a path that is not there.
    EXPECT_TRUE(!fs::exists(PathFromText(Path(folder))) || fs::is_empty(PathFromText(Path(folder))));
  }
  // The same folder, spelt another way, is the index's own.
  const test::CliResult same = Quor({"compress", "-t", "2.0", "-o", Path("in/../out"), "-q", "--open", Path("out/05.CMP"), road});
  EXPECT_EQ(same.status, 0) << same.err;
  // Verify goes through the carried-over entries too, and passes because their data files lie
  // beside the new index.
  EXPECT_EQ(Quor({"verify", Out()}).status, 0);
}

TEST_F(QuorTool, ExistingIndexIsReplacedOnlyWithForce) {
  MakeOutput("2.0");
  const auto before = test::Snapshot(Out());
  const std::string file = Source("other.dat", test::Text(70000, 5));
  // Neither -f nor --open is given, so the command has no leave to replace the index. The snapshot
  // taken before shows that no data file was written ahead of the refusal either.
  const test::CliResult refused = Quor({"compress", "-t", "2.0", "-o", Out(), file});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("05.CMP: already exists"), std::string::npos) << refused.err;
  EXPECT_EQ(test::Snapshot(Out()), before) << "refused before touching anything";
  EXPECT_EQ(Quor({"compress", "-t", "2.0", "-o", Out(), "-f", "-q", file}).status, 0);
  // One entry remains, not six: -f starts a new index with just the files named, whereas --open
  // carries the old entries over.
  ASSERT_EQ(Decoded(Out()).size(), 1u);
}

// Windows has no signals to send; its console events need a console shared with the child,
// which a test run does not have. The console handler is tried by hand there (see README).
#ifndef _WIN32
TEST_F(QuorTool, InterruptedRunLeavesTheFolderExactlyAsItWas) {
  MakeOutput("2.0");
  const auto before = test::Snapshot(Out());
  // More than 26 million bytes, packed at level 9, keep the run busy long enough for the signal to
  // arrive while it is still working.
  const std::string big = Source("big.dat", test::RoadRecords(400 * 65536, 7));
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    test::ProcessSetup setup;
#ifdef QUOR_TEST_HOOKS
    // A slow disk keeps the run going well past the signal on any machine.
    setup.environment = std::string(kFileFaultVariable) + "=slow:5";
#endif
    // The run would replace ROAD.DAT and the index, and add two new data files. An interruption
    // therefore has both old files to preserve and new ones to clear away.
    test::ChildProcess quor = test::SpawnQuor({"compress", "-t", "2.0", "-o", Out(), "--open", Path("out/05.CMP"), "-9",
                                               "-q", Path("in/road.dat"),
                                               Source("sub/more.idx", test::IndexRecords(80000, 1)), big},
                                              setup);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // A temporary file in the output folder is the sign that writing has begun. A signal sent
    // earlier would find nothing to undo and prove nothing. The deadline keeps a run that fails at
    // once from hanging the test.
    while (!test::AnyTemporaryFile(Out()) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(test::AnyTemporaryFile(Out())) << "the run never started writing";
    kill(static_cast<pid_t>(quor.id()), signal);
    // The status follows the shell convention of 128 plus the signal number: 130 for SIGINT, 143
    // for SIGTERM and 129 for SIGHUP.
    EXPECT_EQ(quor.Wait(), 128 + signal);
    // The snapshot covers names and contents, so a leftover temporary file fails it as much as a
    // changed data file. It also means that the next signal starts from the same folder.
    EXPECT_EQ(test::Snapshot(Out()), before) << "signal " << signal;
  }
}
#endif

// The file-fault variable of the tests of interrupted runs reaches only a build made with the
// test seams; a quor built to ship does its work whatever the environment says.
TEST_F(QuorTool, FileFaultVariableIsHonouredOnlyByTestBuilds) {
  // Both kinds of build get the same variable and the same command; just the expected outcome
  // depends on QUOR_TEST_HOOKS.
  test::QuorStart start;
  start.environment = std::string(kFileFaultVariable) + "=die:1";
  const test::CliResult r = Quor({"compress", "-t", "2.0", "-o", Out(), "-q", Source("a.dat", test::Text(1000, 1))}, start);
#ifdef QUOR_TEST_HOOKS
  EXPECT_EQ(r.status, 137) << "the seam ends the process at its first file operation";
#else
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(Path("out/05.CMP")));
#endif
}

TEST_F(QuorTool, FoldersAreTakenLikeADroppedFolderAndThePrefixNamesTheEntries) {
  test::WriteFile(Path("maps/a.dat"), test::Text(1000, 1));
  // A name that starts with a dot is no reason to leave a file out: it appears among the entries
  // below.
  test::WriteFile(Path("maps/.hidden.dat"), test::Text(1000, 2));
  test::WriteFile(Path("maps/road.idx"), test::IndexRecords(1000, 3));
  test::WriteFile(Path("maps/sub/deep.dat"), test::Text(1000, 4));
  test::WriteFile(Path("maps/sub2/deeper.dat"), test::Text(1000, 5));
  // The prefix is given with a backslash and in lower case, and comes out as COVERAGE/LEXUS. It
  // also replaces the usual folder of an index file: ROAD.IDX goes beside A.DAT and not into IDX.
  const test::CliResult r = Quor({"compress", "-t", "2.0", "-o", Out(), "-q", "--folder", "coverage\\lexus", Path("maps")});
  ASSERT_EQ(r.status, 0) << r.err;
  // The whole of stderr is compared, so the note must appear even with -q and nothing else may.
  // Two folders were skipped, "sub" and "sub2", which makes the count 2.
  EXPECT_EQ(r.err, "quor: note: " + Path("maps") + ": 2 sub-folders not added; name them to add their files\n");
  std::vector<std::string> names;
  for (const auto& [name, bytes] : Decoded(Out())) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"COVERAGE/LEXUS/.HIDDEN.DAT", "COVERAGE/LEXUS/A.DAT",
                                             "COVERAGE/LEXUS/ROAD.IDX"}));
  // These climb upwards, start at the root, have an empty part in the middle or at the end, or
  // hold a character that file names cannot have on Windows. Status 2 sets a wrong command line
  // apart from a run that failed, which gives 1, and the output folder is not created.
  for (const std::string bad : {"../up", "/abs", "a//b", "a|b", "a:b", "x/"}) {
    const test::CliResult refused =
        Quor({"compress", "-t", "2.0", "-o", Path("other"), "--folder", bad, Path("maps/a.dat")});
    EXPECT_EQ(refused.status, 2) << bad;
    EXPECT_NE(refused.err.find("folder prefix"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(Path("other")));
  }
}

// The whitespace-separated fields of the line of `text` that ends in `entry`.
std::vector<std::string> FieldsOfRow(const std::string& text, const std::string& entry) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // The two spaces before the name make it match as a whole column: "LOGO.BMP" does not find the
    // row of BMP/LOGO.BMP, where a slash stands before it.
    if (!line.ends_with("  " + entry)) continue;
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string w; words >> w;) fields.push_back(w);
    return fields;
  }
  // No row gives no fields, which fails against any expected row instead of stopping the test.
  return {};
}

// Gives one decimal, as the list prints it: 1234 of 100000 is 1.234 and becomes "1.2%". `whole`
// must not be 0; an empty file has no ratio, and its row shows "-".
std::string Percent(std::uintmax_t part, std::uintmax_t whole) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", 100.0 * static_cast<double>(part) / static_cast<double>(whole));
  return text;
}

TEST_F(QuorTool, ListShowsEntriesWithTheirRecordsSizesAndRatiosAsTextAndJson) {
  MakeOutput("2.x");
  // Compressed sizes are taken from the files themselves, so the expected rows hold whatever size
  // the compressor arrives at.
  const auto streets = fs::file_size(Path("out/IDX/STREETS.IDX")), road = fs::file_size(Path("out/ROAD.DAT"));
  // The folder names its index as well as the index itself.
  for (const std::string& index : {Path("out/05.CMP"), Path("out")}) {
    const test::CliResult text = Quor({"list", index});
    EXPECT_EQ(text.status, 0) << text.err;
    // The type column reads "2.X IDX" and splits into two fields at the space, so this row has
    // seven fields where a stored entry has six. A stored entry has "-" for its chunks.
    EXPECT_EQ(FieldsOfRow(text.out, "IDX/STREETS.IDX"),
              (std::vector<std::string>{"2.X", "IDX", "2", "100000", std::to_string(streets), Percent(streets, 100000),
                                        "IDX/STREETS.IDX"}))
        << text.out;
    EXPECT_EQ(FieldsOfRow(text.out, "NOISE.DAT"),
              (std::vector<std::string>{"stored", "-", "5000", "5000", "100.0%", "NOISE.DAT"}))
        << text.out;
    EXPECT_EQ(FieldsOfRow(text.out, "EMPTY.DAT"), (std::vector<std::string>{"stored", "-", "0", "0", "-", "EMPTY.DAT"}))
        << text.out;
  }
  const test::CliResult json = Quor({"list", "--json", Path("out")});
  EXPECT_EQ(json.status, 0);
  EXPECT_EQ(test::JsonProblem(json.out), "") << json.out;
  // One unbroken string fixes the order of the keys and the spacing as well as the values, so a
  // change to the layout of the JSON shows up here.
  EXPECT_NE(json.out.find("{\"name\": \"ROAD.DAT\", \"typeCode\": 258, \"type\": \"2.X\", \"chunks\": 4, "
                          "\"sourceLength\": 200000, \"dataLength\": " +
                          std::to_string(road) + "}"),
            std::string::npos)
      << json.out;
}

TEST_F(QuorTool, DamagedIndexesAreReportedInOneLineAndRefusedForExtending) {
  MakeOutput("2.0");
  Bytes index = test::ReadFile(Path("out/05.CMP"));
  index.resize(30);  // inside the second directory entry
  test::WriteFile(Path("bad/05.CMP"), index);
  const test::CliResult list = Quor({"list", Path("bad/05.CMP")});
  EXPECT_EQ(list.status, 1);
  EXPECT_EQ(list.out, "") << "no header and no row of a directory that does not add up";
  EXPECT_NE(list.err.find("offset"), std::string::npos) << list.err;
  EXPECT_EQ(std::count(list.err.begin(), list.err.end(), '\n'), 1) << list.err;
  // The output folder is the index's own, which rules out the refusal for another folder. What
  // stops the run is the damage.
  const test::CliResult open = Quor({"compress", "-t", "2.0", "-o", Path("bad"), "--open", Path("bad/05.CMP"),
                                     Source("x.dat", test::Text(1000, 1))});
  EXPECT_EQ(open.status, 1);
  EXPECT_NE(open.err.find("damaged index"), std::string::npos) << open.err;

  // An empty file, random bytes, and an index that announces nine entries and ends two bytes
  // later.
  for (const Bytes& foreign : {Bytes{}, test::RandomBytes(10000, 3), Bytes{0, 0, 0, 9, 0, 0}}) {
    test::WriteFile(Path("foreign/05.CMP"), foreign);
    const test::CliResult r = Quor({"list", "--json", Path("foreign/05.CMP")});
    // Both 0 and 1 are accepted, as the test does not settle what list makes of such bytes; a
    // higher status would mean that the process did not end in its ordinary way.
    EXPECT_LE(r.status, 1) << "no crash";
    // Empty text does not count as JSON (see JsonCheck), so list --json has to print a document
    // even when it fails.
    EXPECT_EQ(test::JsonProblem(r.out), "") << r.out;
    EXPECT_EQ(Quor({"verify", Path("foreign")}).status, 1);
    EXPECT_LE(Quor({"extract", Path("foreign"), "-o", Path("foreign-out")}).status, 1);
  }
  // Bytes 0 to 3 read as a directory: thousands of short entries named in control bytes, until
  // the directory runs past the end of the file.
  test::WriteFile(Path("binary/05.CMP"), test::RandomBytes(800000, 4, 4));
  const test::CliResult binary = Quor({"list", Path("binary/05.CMP")});
  EXPECT_EQ(binary.status, 1);
  // Thousands of entries can be read before the directory fails, yet no row appears: the directory
  // has to be read to its end before the first line is printed.
  EXPECT_EQ(binary.out, "");
  EXPECT_EQ(std::count(binary.err.begin(), binary.err.end(), '\n'), 1) << binary.err;
  // Entry names made of control bytes must not reach the terminal raw through the error message.
  EXPECT_EQ(binary.err.find('\x01'), std::string::npos);
  const test::CliResult nowhere = Quor({"list", Path("nowhere/05.CMP")});
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_EQ(nowhere.out, "") << "no table header for an index that cannot be read";
  EXPECT_EQ(Quor({"verify", Path("in")}).status, 1) << "a folder without 05.CMP";
}

// An index whose count, directory, records or size do not add up is damaged for every command
// that reads it, even where each part could be read on its own.
TEST_F(QuorTool, IndexThatDoesNotAddUpIsDamagedForListExtractAndVerify) {
  MakeOutput("2.0");
  const Bytes good = test::ReadFile(Path("out/05.CMP"));
  // Each case is a changed copy of the sound index, so the damages do not add up from one case to
  // the next.
  const auto changed = [&good](auto change) { return test::Changed(good, change); };
  // The count fills bytes 0 to 3, highest first, so b[3] holds 5 here and the case one short makes
  // it 4. The first entry follows with 8 bytes of fields at 4 to 11 and the nine letters of
  // EMPTY.DAT at 12 to 20, which puts its pad byte at 4 + 8 + 9 = 21.
  const struct {
    const char* what;
    Bytes index;
  } cases[] = {
      {"the entry count's top bit set", changed([](Bytes& b) { b[0] |= 0x80; })},
      {"an entry count of 0 before the entries", changed([](Bytes& b) { b[3] = 0; })},
      {"an entry count one short", changed([](Bytes& b) { --b[3]; })},
      {"a byte after the last record", changed([](Bytes& b) { b.push_back(0); })},
      {"a pad byte that is not zero", changed([](Bytes& b) { b[4 + 8 + 9] = 1; })},  // after EMPTY.DAT
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Just the index is replaced. The data files beside it stay sound, so a failure comes from the
    // index alone.
    test::WriteFile(Path("out/05.CMP"), c.index);
    const test::CliResult list = Quor({"list", Out()});
    EXPECT_EQ(list.status, 1);
    EXPECT_NE(list.err.find("damaged index"), std::string::npos) << list.err;
    const test::CliResult json = Quor({"list", "--json", Out()});
    EXPECT_EQ(json.status, 1);
    EXPECT_EQ(test::JsonProblem(json.out), "") << json.out;
    // With --json the reason stands in the document on stdout, where a program that reads the list
    // will find it.
    EXPECT_NE(json.out.find("damaged index"), std::string::npos) << json.out;
    const test::CliResult extract = Quor({"extract", Out(), "-o", Path("back")});
    EXPECT_EQ(extract.status, 1);
    EXPECT_NE(extract.err.find("damaged index"), std::string::npos) << extract.err;
    EXPECT_EQ(Quor({"verify", Out()}).status, 1);
  }
}

TEST_F(QuorTool, VerifyNamesTheEntryAndOffsetOfDamagedDataFiles) {
  MakeOutput("2.x");
  const auto original = test::ReadFile(Path("out/ROAD.DAT"));
  // Each damage is made on its own copy of the sound file. Extra bytes and fill that is not zero
  // lie outside the compressed data, so verify has to account for every byte of the file and not
  // just decode the chunks.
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
  // The sound file must be back before the sources are tried, or its damage would add to the
  // single problem that each summary is expected to count.
  test::WriteFile(Path("out/ROAD.DAT"), original);
  // A source that cannot be compared is a problem as much as one that differs.
  const struct {
    std::string source;
    const char* message;
  } badSources[] = {
      {Source("road.dat", test::RoadRecords(200000, 2)), "differs from"},
      {Source("other.dat", test::Text(1000, 1)), "matches no entry"},
      {Path("in/missing.dat"), "no such file or folder"},
  };
  for (const auto& b : badSources) {
    const test::CliResult r = Quor({"verify", Out(), "-s", b.source});
    EXPECT_EQ(r.status, 1) << b.source;
    EXPECT_NE(r.err.find(b.message), std::string::npos) << r.err;
    EXPECT_NE(r.out.find(": 1 problem(s)"), std::string::npos) << "the summary counts what the status counts: " << r.out;
  }
}

// Reading a FIFO would wait for a writer for ever: verify names it and compares the rest.
// (Windows has no FIFOs in its file system.)
#ifndef _WIN32
TEST_F(QuorTool, VerifyRefusesASourceThatIsNotARegularFileAndComparesTheOthers) {
  MakeOutput("2.0");
  ASSERT_EQ(mkfifo(Path("in/feed.dat").c_str(), 0600), 0);
  const test::CliResult r = Quor({"verify", Out(), "--source", Path("in")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("quor: " + Path("in/feed.dat") + ": not a regular file but a FIFO"), std::string::npos) << r.err;
  // The FIFO fails the run but does not cut it short: the five real sources are still compared.
  EXPECT_NE(r.out.find("5 entries checked, 5 compared"), std::string::npos) << r.out;
}
#endif

TEST_F(QuorTool, EntryNamesThatLeadOutsideAreNeitherReadNorWritten) {
  const Bytes record = [] {
    Bytes r = {'B', 'C', 'M', 'P', 0, 0, 0, 1, 0, 0, 0, 10, 0, 0, 0, 0, 0, 0};
    return r;
  }();
  // The index is written directly because compress refuses a folder prefix such as "../up". One
  // name climbs out with "..", the other starts at the root.
  const std::vector<IndexEntryToWrite> entries = {{"../evil.dat", 2, record}, {"/abs.dat", 0, {}}};
  fs::create_directories(Path("crafted"));
  WriteIndexFile(Path("crafted/05.CMP"), entries);
  // The output folder lies two levels down, so "../evil.dat" would land at x/evil.dat. That is
  // inside the test's own folder, where the check below can look for it.
  const test::CliResult extract = Quor({"extract", Path("crafted"), "-o", Path("x/y")});
  EXPECT_EQ(extract.status, 1);
  EXPECT_NE(extract.err.find("leads outside"), std::string::npos) << extract.err;
  EXPECT_FALSE(fs::exists(Path("x/evil.dat")));
  // Verify writes nothing, but following such a name would make it read a file outside the index's
  // folder, so it has to fail as well.
  EXPECT_EQ(Quor({"verify", Path("crafted")}).status, 1);
}

// Layout B cannot mark a chunk as stored: a source chunk that is itself a compressed Type 2.X
// chunk (a data file compressed again) would read back as the bytes it encodes. Such a file is
// stored whole instead, and says so.
TEST_F(QuorTool, StoredChunkThatWouldReadBackAsCompressedStoresTheFileWhole) {
  // The source starts with a chunk that is already compressed, followed by text that packs well.
  // Compression thus pays for the file as a whole, while its first chunk is the one that would be
  // stored.
  Bytes source = test::CompressedType2XChunkFillingItsSectors();
  const Bytes text = test::Text(200000, 6);
  source.insert(source.end(), text.begin(), text.end());

  const test::CliResult r = Quor({"compress", "-t", "2.x", "-o", Out(), Source("again.dat", source)});
  // Storing the file whole is a fallback and not a failure: the status stays 0, and the change is
  // told in a message and in the summary.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("again.dat: a stored chunk of it would read back as a compressed one; the file is stored whole"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("1 file(s) stored whole"), std::string::npos) << r.out;
  const auto entries = Decoded(Out());
  // This has to stop the test on failure, as the next line reads the first entry.
  ASSERT_EQ(entries.size(), 1u);
  // The entry gives back the compressed chunk as it stood in the source, not the bytes that chunk
  // encodes.
  EXPECT_EQ(entries[0].second, source);
  EXPECT_EQ(Quor({"verify", Out()}).status, 0);
  EXPECT_EQ(Quor({"extract", Out(), "-o", Path("back")}).status, 0);
  EXPECT_EQ(test::ReadFile(Path("back/AGAIN.DAT")), source);
}

}  // namespace
}  // namespace quor
