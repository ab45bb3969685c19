// quor installed like any other tool: `cmake --install` into a fresh prefix, then used from
// there, with its man pages and its bash completion; and the Debian packages and the archive
// that cpack makes of the same install.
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

// Checks an installed quor and the packages of a build by driving them through the shell and
// comparing the text and exit statuses that come back. Two fixtures each fill a temporary folder
// once for their whole suite, one by installing the build and one by running cpack, and their
// tests share it through a static pointer. Commands are put together as strings, so paths pass
// through Quote before RunShell hands them to sh. The parts that need man pages or the window are
// compiled in by QUOR_MAN_PAGES and QUOR_WINDOW.
std::string Quote(const std::string& text) {
  std::string q = "'";
  // Within single quotes sh takes every character literally except the quote itself. That one
  // closes the string, adds an escaped quote and opens the string again: it's becomes 'it'\''s'.
  for (const char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// Runs `command` in sh; gives its stdout, and its exit status in `status`.
std::string RunShell(const std::string& command, int* status = nullptr) {
  std::string out;
  // The pipe carries stdout alone; a command whose error messages matter must add 2>&1 itself. If
  // the pipe cannot be opened, `status` is left as it was, which is why callers start it at -1.
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  // Read to the end before pclose: closing the pipe early could end a command that is still
  // writing.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int raw = pclose(pipe);
  // pclose gives a wait status, not an exit code. A shell that did not exit normally is reported
  // as -1, which no real exit status equals.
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
    // Installed once for the suite, so tests must leave the prefix as they found it;
    // TheInstalledProgramRuns writes to a folder of its own.
    prefix_ = new test::TempDir;
    int status = -1;
    // The error output is joined to the log so that a failed install shows its reason in the
    // assertion.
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
    // Bash fills these variables before it calls a completion function, so the script does the
    // same, calls _quor and prints the answers one to a line. The words {"quor", "ver"} give
    // COMP_WORDS=( 'quor' 'ver') and COMP_CWORD=1. An empty last word survives as '' and still
    // counts. `words` must not be empty, or the index would wrap round.
    const std::string script = "source " + Quote(Installed("share/bash-completion/completions/quor").string()) +
                               "; COMP_WORDS=(" + array + "); COMP_CWORD=" + std::to_string(words.size() - 1) +
                               "; _quor; printf '%s\\n' \"${COMPREPLY[@]}\"";
    // Quoted a second time, now as a whole: sh must pass the script to bash as one argument, since
    // arrays are not part of plain sh.
    std::istringstream lines(RunShell("bash -c " + Quote(script)));
    std::set<std::string> offered;
    for (std::string line; std::getline(lines, line);) {
      // printf prints one blank line when COMPREPLY is empty; without this test "nothing offered"
      // would look like one empty offer.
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
  // The source was road.dat; the listing gives the entry's name in upper case.
  EXPECT_NE(Quor("list " + Quote((work / "out").string())).find("ROAD.DAT"), std::string::npos);
}

// Every option a command's help names is completed after "-", and the commands themselves.
TEST_F(QuorInstalled, BashCompletionKnowsEveryCommandAndOption) {
  // Whole sets are compared, so an extra offer fails as much as a missing one, while their order
  // does not matter.
  EXPECT_EQ(Completions({"quor", ""}), (std::set<std::string>{"compress", "list", "verify", "extract", "help", "-h",
                                                               "--help", "-V", "--version"}));
  EXPECT_EQ(Completions({"quor", "ver"}), std::set<std::string>{"verify"});
  EXPECT_EQ(Completions({"quor", "compress", "-t", ""}), (std::set<std::string>{"1.0", "2.0", "2.x"}));
  EXPECT_EQ(Completions({"quor", "list", "--code-page", ""}), (std::set<std::string>{"1252", "1251"}));
  EXPECT_EQ(Completions({"quor", "help", "ex"}), std::set<std::string>{"extract"});
  // An option must follow a space, a comma or the start of the text, so the hyphen inside a word
  // such as code-page does not begin one. Group 2 is the option without that separator.
  const std::regex option(R"((^|[\s,])(--?[A-Za-z0-9][A-Za-z0-9-]*))");
  for (const std::string command : {"compress", "list", "verify", "extract"}) {
    const std::set<std::string> offered = Completions({"quor", command, "-"});
    const std::string help = Quor(command + " --help");
    std::istringstream lines(help);
    int named = 0;
    for (std::string line; std::getline(lines, line);) {
      // Option lines only, not descriptions: "  -p, --jobs N   ..." or "      --level N   ...".
      const std::size_t start = line.find_first_not_of(' ');
      // Options with a short form start at column 2, those with a long form alone at column 6. A
      // blank line gives npos and is passed over here too.
      if (start != 2 && start != 6) continue;
      if (line[start] != '-') continue;
      // The names end at the first double space, where the description begins. From "  -p, --jobs
      // N   ..." this keeps "  -p, --jobs N", in which the pattern finds -p and --jobs but not N.
      const std::string names = line.substr(0, line.find("  ", start));
      for (std::sregex_iterator m(names.begin(), names.end(), option), end; m != end; ++m) {
        ++named;
        EXPECT_TRUE(offered.count((*m)[2])) << command << " " << (*m)[2];
      }
    }
    // Guards the loop above: if the layout of the help changed and no line matched, the checks
    // would pass without having tried anything.
    EXPECT_GT(named, 4) << help;
  }
}

// A man page as installed: compressed, as Debian wants it.
std::string ManPageText(const fs::path& page) { return RunShell("gzip -dc " + Quote(page.string())); }

TEST_F(QuorInstalled, ManPagesOfEveryCommandMadeFromItsHelp) {
#ifdef QUOR_MAN_PAGES
  for (const std::string page : {"quor", "quor-compress", "quor-list", "quor-verify", "quor-extract"}) {
    const std::string text = ManPageText(Installed("share/man/man1/" + page + ".1.gz"));
    std::string title = page;
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // For quor-list this looks for .TH QUOR-LIST "1", the title line of a page in section 1.
    EXPECT_NE(text.find(".TH " + title + " \"1\""), std::string::npos) << page;
    EXPECT_NE(text.find(".SH NAME\n" + page + " \\- "), std::string::npos) << page;
    EXPECT_NE(text.find(".SH \"EXIT STATUS\""), std::string::npos) << page;
    EXPECT_NE(text.find(".SH EXAMPLES"), std::string::npos) << page;
  }
  // The page is roff source, where the hyphen of --code-page is written as \-.
  EXPECT_NE(ManPageText(Installed("share/man/man1/quor-compress.1.gz")).find("code\\-page"), std::string::npos)
      << "the options come from the command's own help";
#ifdef QUOR_WINDOW
  EXPECT_NE(ManPageText(Installed("share/man/man1/quor-compressor.1.gz")).find(".SH EXAMPLES"), std::string::npos);
#endif
#else
  GTEST_SKIP() << "help2man was not found when the build was configured";
#endif
}

TEST_F(QuorInstalled, WindowWithItsDesktopFileAndIcon) {
#ifdef QUOR_WINDOW
  EXPECT_TRUE(fs::exists(Installed("bin/quor-compressor")));
  const std::string desktop = Text(Installed("share/applications/quor-compressor.desktop"));
  // "Open with" hands over the files chosen.
  EXPECT_NE(desktop.find("Exec=quor-compressor %F\n"), std::string::npos);
  EXPECT_NE(desktop.find("Icon=quor-compressor\n"), std::string::npos);
  EXPECT_NE(Text(Installed("share/icons/hicolor/scalable/apps/quor-compressor.svg")).find("<svg"), std::string::npos);
  const fs::path metainfo = Installed("share/metainfo/org.velmaroot.QuorCompressor.metainfo.xml");
  EXPECT_NE(Text(metainfo).find("<launchable type=\"desktop-id\">quor-compressor.desktop</launchable>"),
            std::string::npos);
  int status = -1;
  const std::string desktopCheck =
      RunShell("desktop-file-validate " + Quote(Installed("share/applications/quor-compressor.desktop").string()) +
                   " 2>&1",
               &status);
  EXPECT_EQ(status, 0) << desktopCheck;
  // --no-net keeps the check from depending on a network connection.
  const std::string metainfoCheck = RunShell("appstreamcli validate --no-net " + Quote(metainfo.string()) + " 2>&1", &status);
  EXPECT_EQ(status, 0) << metainfoCheck;
#else
  EXPECT_FALSE(fs::exists(Installed("bin/quor-compressor"))) << "a build without the window installs none";
#endif
}

// Every page renders without a warning from man, and every option stands as an item of its
// own under OPTIONS, none run into another's description or into DESCRIPTION.
TEST_F(QuorInstalled, ManPagesRenderCleanly) {
#ifdef QUOR_MAN_PAGES
  std::vector<std::string> pages = {"quor", "quor-compress", "quor-list", "quor-verify", "quor-extract"};
#ifdef QUOR_WINDOW
  pages.push_back("quor-compressor");
#endif
  // Matches a tagged paragraph whose tag starts with a bold hyphen, which is how an option item
  // looks in the roff source.
  const std::regex optionItem(R"(\n\.TP\n\\fB\\-)");
  for (const std::string& page : pages) {
    const fs::path file = Installed("share/man/man1/" + page + ".1.gz");
    int status = -1;
    // The order of the redirections matters: stderr goes to the pipe first, then the rendered page
    // is thrown away. The other way round both would be lost. Locale and width are fixed so that
    // warnings do not vary with the caller's terminal, and -l reads the given file instead of
    // searching for a page by name.
    const std::string warnings =
        RunShell("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l " + Quote(file.string()) + " 2>&1 >/dev/null", &status);
    EXPECT_EQ(status, 0) << page;
    EXPECT_EQ(warnings, "") << page;
    const std::string text = ManPageText(file);
    const std::size_t options = text.find(".SH OPTIONS");
    // Fatal, because substr below would throw if the heading were not found.
    ASSERT_NE(options, std::string::npos) << page << "\n" << text;
    const std::string description = text.substr(0, options);
    // An option listed before the OPTIONS heading would have been taken for running text.
    EXPECT_EQ(description.find("\\-\\-help"), std::string::npos) << page << ": an option in DESCRIPTION\n" << text;
    // "--help" stands as an item of its own, and in quor-compress so do --level and --null.
    const std::string optionPart = text.substr(options);
    EXPECT_NE(optionPart.find("\\fB\\-h\\fR, \\fB\\-\\-help\\fR"), std::string::npos) << page << "\n" << text;
    if (page == "quor-compress") {
      // Each string spans the whole item, from its .TP to the end of the tag line, so an option
      // merely mentioned in another's description does not satisfy it.
      for (const char* option :
           {"\n.TP\n\\fB\\-\\-level\\fR N\n", "\n.TP\n\\fB\\-\\-null\\fR\n", "\n.TP\n\\fB\\-p\\fR, \\fB\\-\\-jobs\\fR N\n"}) {
        EXPECT_NE(optionPart.find(option), std::string::npos) << option << "\n" << text;
      }
      EXPECT_EQ(text.find("INT:"), std::string::npos) << text;
      EXPECT_EQ(text.find("Excludes"), std::string::npos) << text;
    }
    // The distance between the iterators is the number of matches; at least two items are
    // required.
    EXPECT_GT(std::distance(std::sregex_iterator(optionPart.begin(), optionPart.end(), optionItem), std::sregex_iterator()), 1)
        << page << "\n" << text;
  }
#else
  GTEST_SKIP() << "help2man was not found when the build was configured";
#endif
}

// Help and version are for anyone, display or not; without a display the window says so in
// words that hold for an installed program.
TEST_F(QuorInstalled, WindowAnswersWithoutADisplay) {
#ifdef QUOR_WINDOW
  // Removing the display variables keeps the program from opening on the desktop the tests run
  // from. QT_QPA_PLATFORM goes too, since a platform set there, such as offscreen, would let it
  // start without a display.
  const std::string window = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                             Quote(Installed("bin/quor-compressor").string());
  int status = -1;
  EXPECT_EQ(RunShell(window + " --version", &status), "quor-compressor " QUOR_VERSION "\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(RunShell(window + " -V", &status), "quor-compressor " QUOR_VERSION "\n");
  // rfind with position 0 tests for a prefix without searching the rest of the text.
  EXPECT_EQ(RunShell(window + " --help", &status).rfind("Usage: quor-compressor", 0), 0u);
  EXPECT_EQ(status, 0);
  // Started without options, the program must refuse; its message is taken from either stream.
  const std::string refusal = RunShell(window + " 2>&1", &status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(refusal.find("no display"), std::string::npos) << refusal;
  EXPECT_EQ(refusal.find("run.sh"), std::string::npos) << refusal;
#else
  GTEST_SKIP() << "a build without the window";
#endif
}

// The packages of a build, as cpack makes them, and what is in them.
class QuorPackages : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new test::TempDir;
    for (const char* generator : {"DEB", "TGZ"}) {
      int status = -1;
      // cpack writes into the current folder, hence the cd. It happens in the child shell, so the
      // test program's own folder does not change.
      const std::string log = RunShell("cd " + Quote(folder_->path().string()) + " && " + Quote(QUOR_CPACK) + " -G " +
                                           generator + " --config " + Quote(QUOR_BUILD_DIR "/CPackConfig.cmake") + " 2>&1",
                                       &status);
      ASSERT_EQ(status, 0) << log;
    }
  }
  static void TearDownTestSuite() { delete folder_; }

  // The one file of the folder whose name starts with `start` and ends with `end`.
  static std::string Package(const std::string& start, const std::string& end) {
    std::vector<std::string> found;
    for (const fs::directory_entry& e : fs::directory_iterator(folder_->path())) {
      const std::string name = e.path().filename().string();
      // Both ends are needed: the folder holds every package together, and the underscore in
      // "quor_" keeps quor-compressor's package out.
      if (name.starts_with(start) && name.ends_with(end)) found.push_back(e.path().string());
    }
    // Recorded without stopping, as the function returns a value. Without a match the caller gets
    // an empty string, with several the first one found.
    EXPECT_EQ(found.size(), 1u) << start << "..." << end;
    return found.empty() ? std::string() : found.front();
  }

  static test::TempDir* folder_;
};

test::TempDir* QuorPackages::folder_ = nullptr;

TEST_F(QuorPackages, DebianPackageOfTheCommandLineWithItsDependencies) {
  const std::string deb = Package("quor_" QUOR_VERSION "_", ".deb");
  const std::string info = RunShell("dpkg-deb -I " + Quote(deb));
  EXPECT_NE(info.find("Package: quor\n"), std::string::npos) << info;
  // What dpkg-shlibdeps found the program to need, so that apt installs it too, and ICU, which
  // the program loads only when it orders a list (the C++ runtime is linked in).
  for (const char* library : {"libc6", "zlib1g", "libicu"}) {
    EXPECT_NE(info.find(library), std::string::npos) << library << "\n" << info;
  }
  const std::string contents = RunShell("dpkg-deb -c " + Quote(deb));
  // The newline pins the end of the path, so a longer name that begins the same way does not
  // count.
  for (const char* file : {"./usr/bin/quor\n", "./usr/share/bash-completion/completions/quor\n"}) {
    EXPECT_NE(contents.find(file), std::string::npos) << file << contents;
  }
  EXPECT_EQ(contents.find("quor-compressor"), std::string::npos) << "the window is a package of its own";
#ifdef QUOR_MAN_PAGES
  // No newline here, so the page is found whatever suffix its compression adds.
  EXPECT_NE(contents.find("./usr/share/man/man1/quor-compress.1"), std::string::npos) << contents;
#endif
}

TEST_F(QuorPackages, DebianPackageOfTheWindowNeedsTheCommandLineAndQt) {
#ifdef QUOR_WINDOW
  const std::string deb = Package("quor-compressor_" QUOR_VERSION "_", ".deb");
  const std::string info = RunShell("dpkg-deb -I " + Quote(deb));
  EXPECT_NE(info.find("Package: quor-compressor\n"), std::string::npos) << info;
  // The window asks for exactly this version of the command line. The text stops before the
  // closing parenthesis, so a longer version that starts with it matches too.
  EXPECT_NE(info.find("quor (= " QUOR_VERSION), std::string::npos) << info;
  EXPECT_NE(info.find("libqt6widgets6"), std::string::npos) << info;
  const std::string contents = RunShell("dpkg-deb -c " + Quote(deb));
  for (const char* file :
       {"./usr/bin/quor-compressor\n", "./usr/share/applications/quor-compressor.desktop\n",
        "./usr/share/metainfo/org.velmaroot.QuorCompressor.metainfo.xml\n",
        "./usr/share/icons/hicolor/scalable/apps/quor-compressor.svg\n"}) {
    EXPECT_NE(contents.find(file), std::string::npos) << file << contents;
  }
#else
  GTEST_SKIP() << "a build without the window";
#endif
}

// Named with the system and processor it is for, it unpacks into one folder of that name that
// is a prefix: bin/, share/man/...
TEST_F(QuorPackages, ArchiveIsAPrefixNamedWithItsArchitecture) {
  const std::string archive = Package("quor-" QUOR_VERSION "-", ".tar.gz");
  const std::string name = fs::path(archive).filename().string();
  // Cutting the ending off quor-...-linux-x86_64.tar.gz leaves the name of the folder expected
  // inside.
  const std::string folder = name.substr(0, name.size() - std::string(".tar.gz").size());
  int status = -1;
  const std::string processor = RunShell("uname -m", &status);
  // uname ends its answer with a newline, which is cut off before comparing: "x86_64\n" becomes
  // "x86_64".
  EXPECT_EQ(folder, "quor-" QUOR_VERSION "-linux-" + processor.substr(0, processor.find('\n')));
  const std::string contents = RunShell("tar -tzf " + Quote(archive));
  EXPECT_NE(contents.find(folder + "/bin/quor\n"), std::string::npos) << contents;
  EXPECT_NE(contents.find(folder + "/share/doc/quor/copyright\n"), std::string::npos) << contents;
#ifdef QUOR_MAN_PAGES
  EXPECT_NE(contents.find(folder + "/share/man/man1/quor.1.gz\n"), std::string::npos) << contents;
#endif
#ifdef QUOR_WINDOW
  EXPECT_NE(contents.find(folder + "/bin/quor-compressor\n"), std::string::npos) << contents;
#endif
  std::istringstream lines(contents);
  for (std::string line; std::getline(lines, line);) {
    // The trailing slash matters: a sibling folder whose name merely starts the same would
    // otherwise pass.
    EXPECT_EQ(line.rfind(folder + "/", 0), 0u) << "everything in the one folder: " << line;
  }
}

// Debian's own check of a package finds nothing to say, errors or warnings, about either.
TEST_F(QuorPackages, LintianFindsNothingWrongWithThePackages) {
  std::vector<std::string> debs = {Package("quor_" QUOR_VERSION "_", ".deb")};
#ifdef QUOR_WINDOW
  debs.push_back(Package("quor-compressor_" QUOR_VERSION "_", ".deb"));
#endif
  for (const std::string& deb : debs) {
    int status = -1;
    // --fail-on makes the exit status reflect warnings as well as errors, and without the display
    // limit repeated tags are all printed in the report.
    const std::string report = RunShell("lintian --fail-on error,warning --no-tag-display-limit " + Quote(deb) + " 2>&1", &status);
    EXPECT_EQ(status, 0) << deb << "\n" << report;
    EXPECT_EQ(report.find("E: "), std::string::npos) << report;
    EXPECT_EQ(report.find("W: "), std::string::npos) << report;
  }
}

// Each package says in its own summary line what it is.
TEST_F(QuorPackages, EachPackageHasItsOwnSummary) {
  std::vector<std::string> debs = {Package("quor_" QUOR_VERSION "_", ".deb")};
#ifdef QUOR_WINDOW
  debs.push_back(Package("quor-compressor_" QUOR_VERSION "_", ".deb"));
#endif
  std::set<std::string> summaries;
  for (const std::string& deb : debs) {
    // Asked for a single field, dpkg-deb prints its value without the field name; the first line
    // of Description is the summary. The pipeline's status is that of head, so the check for an
    // empty text is what notices a failed dpkg-deb.
    const std::string summary = RunShell("dpkg-deb -f " + Quote(deb) + " Description | head -n 1");
    EXPECT_FALSE(summary.empty()) << deb;
    summaries.insert(summary);
  }
  // Equal summaries merge in the set and make it smaller than the list: two packages with the same
  // line would give 1 against 2.
  EXPECT_EQ(summaries.size(), debs.size());
}

}  // namespace
}  // namespace quor
