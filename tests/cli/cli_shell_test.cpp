// quor among the tools of a shell: it dies by the signal that interrupted it once its work is
// undone (so that a loop stops at Ctrl-C), leaves alone a signal ignored when it started
// (nohup), fails when its standard output cannot be written, and sends a terminal no escapes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "engine/storage/fault_injection.h"
#include "tests/cli/cli_harness.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

using QuorInTheShell = test::CliTest;

std::string TextOf(const fs::path& file) {
  const test::Bytes bytes = test::ReadFile(file);
  return {bytes.begin(), bytes.end()};
}

// Waits until the run has begun writing below `folder`.
bool WaitForTemporaryFile(const fs::path& folder) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!test::AnyTemporaryFile(folder) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return test::AnyTemporaryFile(folder);
}

#ifdef QUOR_TEST_HOOKS
// A slow disk keeps a command going well past the signal on any machine.
const std::string kSlowDisk = std::string(kFileFaultVariable) + "=slow:5";
#endif

TEST_F(QuorInTheShell, InterruptedCommandUndoesItsWorkThenDiesByTheSignal) {
#ifdef QUOR_TEST_HOOKS
  MakeOutput("2.0");
  const std::string big = Source("big.dat", test::RoadRecords(120 * 65536, 7));
  ASSERT_EQ(Quor({"compress", "-t", "2.0", "-1", "-o", Path("bigout"), "-q", big}).status, 0);
  test::WriteFile(Path("mine/keep.txt"), test::Text(100, 1));
  const struct {
    std::string command;
    int signal;
    std::string output;  // the folder written into
  } cases[] = {
      {"compress", SIGINT, Out()},
      {"compress", SIGHUP, Out()},
      {"extract", SIGINT, Path("back")},           // made by the extract
      {"extract", SIGTERM, Path("mine")},          // there before, with a file of the user's
      {"extract", SIGINT, Path("deep/er/back")},   // made with its parents
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + " " + std::to_string(c.signal) + " " + c.output);
    const auto before = test::Snapshot(Out());
    test::ProcessSetup setup;
    setup.environment = kSlowDisk;
    setup.error = Path("stderr.txt");
    const std::vector<std::string> args =
        c.command == "compress"
            ? std::vector<std::string>{"compress", "-t", "2.0", "-o", Out(), "--open", Path("out/05.CMP"), "-q", big}
            : std::vector<std::string>{"extract", Path("bigout"), "-o", c.output};
    test::ChildProcess quor = test::SpawnQuor(args, setup);
    ASSERT_TRUE(WaitForTemporaryFile(c.output)) << "it never started writing";
    kill(static_cast<pid_t>(quor.id()), c.signal);
    EXPECT_EQ(quor.Wait(), 128 + c.signal);
    EXPECT_EQ(quor.endingSignal(), c.signal) << "an exit with status " << 128 + c.signal << " does not stop a shell loop";
    if (c.command == "compress") {
      EXPECT_EQ(test::Snapshot(Out()), before);
    } else if (c.output == Path("mine")) {
      EXPECT_EQ(test::Snapshot(c.output).size(), 1u) << "only the user's file stays";
    } else {
      EXPECT_FALSE(fs::exists(Path("deep"))) << "folders the extract made are gone";
      EXPECT_FALSE(fs::exists(Path("back"))) << "folders the extract made are gone";
    }
  }
#else
  GTEST_SKIP() << "needs the slow disk of a build with the test seams";
#endif
}

// nohup (and a shell's background job) start quor with SIGHUP ignored; the run goes on to its
// end when the terminal closes.
TEST_F(QuorInTheShell, SignalIgnoredAtStartStaysIgnored) {
#ifdef QUOR_TEST_HOOKS
  ASSERT_TRUE(fs::exists("/usr/bin/nohup"));
  const std::string source = Source("road.dat", test::RoadRecords(20 * 65536, 3));
  test::ProcessSetup setup;
  setup.environment = kSlowDisk;
  setup.output = Path("stdout.txt");
  setup.error = Path("stderr.txt");
  test::ChildProcess quor("/usr/bin/nohup", {QUOR_BINARY, "compress", "-t", "2.0", "-o", Out(), "-q", source}, setup);
  ASSERT_TRUE(WaitForTemporaryFile(Out())) << "the run never started writing";
  kill(static_cast<pid_t>(quor.id()), SIGHUP);
  EXPECT_EQ(quor.Wait(), 0) << TextOf(Path("stderr.txt"));
  EXPECT_EQ(quor.endingSignal(), 0);
  EXPECT_EQ(Decoded(Out()).size(), 1u) << "the run was committed";
#else
  GTEST_SKIP() << "needs the slow disk of a build with the test seams";
#endif
}

// What a command writes on standard output is what a script reads; a write that fails, as on
// a full disc, must not pass for success.
TEST_F(QuorInTheShell, WriteErrorOnStandardOutputIsSaidAndFails) {
  MakeOutput("2.0");
  const std::string file = Source("other.dat", test::Text(1000, 1));
  const std::vector<std::string> cases[] = {
      {"list", Out()},
      {"list", "--json", Out()},
      {"verify", Out()},
      {"verify", "--json", Out()},
      {"verify", "-v", Out()},
      {"compress", "-t", "2.0", "-o", Path("o2"), "--json", file},
      {"compress", "-t", "2.0", "-o", Path("o3"), file},
      {"extract", "-v", Out(), "-o", Path("back")},
      {"--help"},
      {"compress", "--help"},
      {"--version"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.front() + " " + args.back());
    test::ProcessSetup setup;
    setup.output = "/dev/full";
    setup.error = Path("stderr.txt");
    EXPECT_EQ(test::RunProcess(PathFromText(QUOR_BINARY), args, setup), 1);
    EXPECT_EQ(TextOf(Path("stderr.txt")), "quor: standard output: No space left on device\n");
  }
}

// A dumb terminal (TERM=dumb: an editor's shell buffer, a serial console) shows escape
// sequences as garbage; the progress line is redrawn with a carriage return and spaces alone.
TEST_F(QuorInTheShell, ProgressOnATerminalHasNoEscapes) {
#ifdef QUOR_TEST_HOOKS
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  test::ProcessSetup setup;
  setup.environment = kSlowDisk;  // long enough for a redraw or two
  setup.output = Path("stdout.txt");
  setup.error = ptsname(terminal);
  setenv("TERM", "dumb", 1);
  const std::string source = Source("road.dat", test::RoadRecords(8 * 65536, 3));
  EXPECT_EQ(test::RunProcess(PathFromText(QUOR_BINARY), {"compress", "-t", "2.0", "-o", Out(), source}, setup), 0);
  std::string shown;
  fcntl(terminal, F_SETFL, O_NONBLOCK);
  char buffer[4096];
  for (ssize_t n; (n = read(terminal, buffer, sizeof buffer)) > 0;) shown.append(buffer, static_cast<std::size_t>(n));
  close(terminal);
  EXPECT_NE(shown.find("chunks"), std::string::npos) << "the progress line was drawn: " << shown;
  EXPECT_EQ(shown.find('\033'), std::string::npos) << shown;
#else
  GTEST_SKIP() << "needs the slow disk of a build with the test seams";
#endif
}

}  // namespace
}  // namespace quor
