// quor installed like any other tool: `cmake --install` into a fresh prefix, then used from
// there, with its man pages and its bash completion.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& text) {
  std::string q = "'";
  for (const char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs `command` in sh; gives its stdout, and its exit status in `status`.
std::string RunShell(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int raw = pclose(pipe);
  if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

std::string Text(const fs::path& file) {
  const test::Bytes bytes = test::ReadFile(file);
  return {bytes.begin(), bytes.end()};
}

class QuorInstalled : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new test::TempDir;
    int status = -1;
    const std::string log = RunShell(Quote(QUOR_CMAKE) + " --install " + Quote(QUOR_BUILD_DIR) + " --prefix " +
                                Quote(prefix_->path().string()) + " 2>&1", &status);
    ASSERT_EQ(status, 0) << log;
  }
  static void TearDownTestSuite() { delete prefix_; }

  static fs::path Installed(const std::string& relative) { return prefix_->path() / relative; }
  static std::string Quor(const std::string& args) { return RunShell(Quote(Installed("bin/quor").string()) + " " + args); }

  // What the completion offers for the words of a command line, the last one being completed.
  static std::set<std::string> Completions(const std::vector<std::string>& words) {
    std::string array;
    for (const std::string& w : words) array += " " + Quote(w);
    const std::string script = "source " + Quote(Installed("share/bash-completion/completions/quor").string()) +
                               "; COMP_WORDS=(" + array + "); COMP_CWORD=" + std::to_string(words.size() - 1) +
                               "; _quor; printf '%s\\n' \"${COMPREPLY[@]}\"";
    std::istringstream lines(RunShell("bash -c " + Quote(script)));
    std::set<std::string> offered;
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty()) offered.insert(line);
    }
    return offered;
  }

  static test::TempDir* prefix_;
};

test::TempDir* QuorInstalled::prefix_ = nullptr;

TEST_F(QuorInstalled, TheInstalledProgramRuns) {
  EXPECT_EQ(Quor("-V"), "quor " QUOR_VERSION "\n");
  test::TempDir work;
  test::WriteFile(work / "in/road.dat", test::RoadRecords(100000, 1));
  int status = -1;
  RunShell(Quote(Installed("bin/quor").string()) + " compress -q -t 2.x -o " + Quote((work / "out").string()) + " " +
          Quote((work / "in/road.dat").string()),
      &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(Quor("list " + Quote((work / "out").string())).find("ROAD.DAT"), std::string::npos);
}

// Every option a command's help names is completed after "-", and the commands themselves.
TEST_F(QuorInstalled, BashCompletionKnowsEveryCommandAndOption) {
  EXPECT_EQ(Completions({"quor", ""}), (std::set<std::string>{"compress", "list", "verify", "extract", "help", "-h",
                                                               "--help", "-V", "--version"}));
  EXPECT_EQ(Completions({"quor", "ver"}), std::set<std::string>{"verify"});
  EXPECT_EQ(Completions({"quor", "compress", "-t", ""}), (std::set<std::string>{"1.0", "2.0", "2.x"}));
  EXPECT_EQ(Completions({"quor", "list", "--code-page", ""}), (std::set<std::string>{"1252", "1251"}));
  EXPECT_EQ(Completions({"quor", "help", "ex"}), std::set<std::string>{"extract"});
  const std::regex option(R"((^|[\s,])(--?[A-Za-z0-9][A-Za-z0-9-]*))");
  for (const std::string command : {"compress", "list", "verify", "extract"}) {
    const std::set<std::string> offered = Completions({"quor", command, "-"});
    const std::string help = Quor(command + " --help");
    std::istringstream lines(help);
    int named = 0;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("  -", 0) != 0) continue;  // option lines only, not descriptions
      const std::string names = line.substr(0, line.find_first_of(' ', 2));
      for (std::sregex_iterator m(names.begin(), names.end(), option), end; m != end; ++m) {
        ++named;
        EXPECT_TRUE(offered.count((*m)[2])) << command << " " << (*m)[2];
      }
    }
    EXPECT_GT(named, 4) << help;
  }
}

TEST_F(QuorInstalled, ManPagesOfEveryCommandMadeFromItsHelp) {
#ifdef QUOR_MAN_PAGES
  for (const std::string page : {"quor", "quor-compress", "quor-list", "quor-verify", "quor-extract"}) {
    const std::string text = Text(Installed("share/man/man1/" + page + ".1"));
    std::string title = page;
    for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(text.find(".TH " + title + " \"1\""), std::string::npos) << page;
    EXPECT_NE(text.find(".SH NAME\n" + page + " \\- "), std::string::npos) << page;
    EXPECT_NE(text.find(".SH \"EXIT STATUS\""), std::string::npos) << page;
  }
  EXPECT_NE(Text(Installed("share/man/man1/quor-compress.1")).find("code\\-page"), std::string::npos)
      << "the options come from the command's own help";
#else
  GTEST_SKIP() << "help2man was not found when the build was configured";
#endif
}

TEST_F(QuorInstalled, WindowWithItsDesktopFileAndIcon) {
#ifdef QUOR_WINDOW
  EXPECT_TRUE(fs::exists(Installed("bin/quor-compressor")));
  const std::string desktop = Text(Installed("share/applications/quor-compressor.desktop"));
  EXPECT_NE(desktop.find("Exec=quor-compressor\n"), std::string::npos);
  EXPECT_NE(desktop.find("Icon=quor-compressor\n"), std::string::npos);
  EXPECT_NE(Text(Installed("share/icons/hicolor/scalable/apps/quor-compressor.svg")).find("<svg"), std::string::npos);
#else
  EXPECT_FALSE(fs::exists(Installed("bin/quor-compressor"))) << "a build without the window installs none";
#endif
}

}  // namespace
}  // namespace quor
