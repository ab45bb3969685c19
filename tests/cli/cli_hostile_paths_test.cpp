// No path ends a command in an abort: a name or path too long for the system, a path under a
// folder that may not be searched, a file where a folder must be, an empty path, given to
// every command in every place that takes a path, ends with a message and the status of a
// failed run (1) or of a usage error (2), never with a signal.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unicode/uvernum.h>
#include <unistd.h>
#endif

#include <cstdlib>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/cli/cli_harness.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

class QuorHostilePaths : public test::CliTest {};

TEST_F(QuorHostilePaths, EveryCommandEndsWithAMessageNeverASignal) {
  const std::vector<std::string> sources = MakeOutput("2.x");
  const std::string card = Out(), index = Out() + "/05.CMP", source = sources[0];
  test::WriteFile(dir_ / "plain.dat", test::Text(100, 1));

  struct HostilePath {
    const char* what;
    std::string path;
  };
  std::vector<HostilePath> paths = {
      {"a name too long", Path(std::string(300, 'O'))},
      {"a path too long", Path([] {
         std::string deep;
         for (int i = 0; i < 40; ++i) deep += std::string(200, 'd') + "/";
         return deep + "x";
       }())},
      {"a file where a folder must be", Path("plain.dat/sub/x")},
      {"an empty path", ""},
  };
#ifndef _WIN32
  fs::create_directories(dir_ / "locked" / "inner");
  fs::permissions(dir_ / "locked", fs::perms::none);
  if (geteuid() == 0) {
    // The root user searches any folder: the row would try nothing.
    std::fprintf(stderr, "note: the row of a folder that may not be searched is skipped when running as root\n");
  } else {
    paths.push_back({"a path under a folder that may not be searched", Path("locked/inner/x")});
  }
#endif
  // "@" stands for the hostile path.
  const std::vector<std::vector<std::string>> commands = {
      {"compress", "-t", "2.x", "-o", "@", source},
      {"compress", "-t", "2.x", "-o", Path("fresh"), "@"},
      {"compress", "-t", "2.x", "-o", Path("fresh"), "--files-from", "@"},
      {"compress", "-t", "2.x", "-o", card, "--open", "@", source},
      {"list", "@"},
      {"verify", "@"},
      {"verify", card, "--source", "@"},
      {"extract", "@", "-o", Path("back")},
      {"extract", card, "-o", "@"},
  };
  for (const HostilePath& hostile : paths) {
    for (std::vector<std::string> args : commands) {
      for (std::string& word : args) {
        if (word == "@") word = hostile.path;
      }
      SCOPED_TRACE(std::string(hostile.what) + ": " + args[0] + " " + args[args.size() - 2]);
      const test::CliResult r = Quor(args);
      EXPECT_TRUE(r.status == 1 || r.status == 2) << "status " << r.status << "\n" << r.err;
      EXPECT_EQ(r.err.rfind("quor: ", 0), 0u) << r.err;
    }
  }
#ifndef _WIN32
  fs::permissions(dir_ / "locked", fs::perms::owner_all);  // so that the test's folder can be removed
#endif
}

#ifndef _WIN32
// The collation library is loaded when a list is first ordered; one that cannot be loaded is
// said by name, and the run ends like any failed one.
TEST_F(QuorHostilePaths, ACollationLibraryThatCannotBeLoadedIsNamed) {
  if (std::getenv("LD_LIBRARY_PATH") != nullptr) {
    GTEST_SKIP() << "LD_LIBRARY_PATH is set already; the empty library could not be put first";
  }
  const std::string library = "libicui18n.so." U_ICU_VERSION_SHORT;
  test::WriteFile(dir_ / "lib" / library, {});
  const std::string source = Source("a.dat", test::Text(1000, 1));
  const test::CliResult r =
      Quor({"compress", "-t", "2.x", "-o", Out(), source}, {"LD_LIBRARY_PATH=" + Path("lib"), {}, {}});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err.rfind("quor: " + library + ": the collation library cannot be loaded", 0), 0u) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "out"));
}
#endif

}  // namespace
}  // namespace quor
