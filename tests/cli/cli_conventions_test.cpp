// The conventions scripts expect of quor: usage errors that say what and where to look, help
// and version, the gzip-like level options, --files-from, and machine-readable output.
#include <gtest/gtest.h>
#include <zlib.h>

#include <sstream>

#include "engine/index/index_file.h"
#include "tests/cli/cli_harness.h"
#include "tests/support/format_oracle.h"
#include "tests/support/json_check.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// A path as a JSON string holds it (Windows paths have backslashes).
std::string JsonPath(const std::string& path) {
  std::string escaped;
  // Only the backslash is doubled, so C:\in becomes C:\\in. A quote or control character in a path
  // would pass through unescaped, so test paths must not hold one.
  for (const char c : path) escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return escaped;
}

using QuorConventions = test::CliTest;

// Runs each wrong command line in turn and checks four things: status 2, the message at the very
// start of stderr, the pointer to the right help page, and an empty stdout. The cases are
// independent, since none of them may get as far as writing anything.
TEST_F(QuorConventions, UsageErrorsSayWhatIsWrongAndWhereToLook) {
  const std::string file = Source("a.dat", test::Text(1000, 1));
  const struct {
    std::vector<std::string> args;
    // Compared as a prefix. A message given with its line end must match to the end of its line;
    // one given without it leaves the rest of the line open.
    std::string message;
    // The help command to be named: that of the subcommand once one is recognized, and the general
    // one as long as none is.
    std::string hint;
  } cases[] = {
      {{"compres", "-t", "2.0"}, "quor: unknown command 'compres' (did you mean 'compress'?)\n", "quor --help"},
      {{"verfy", Out()}, "quor: unknown command 'verfy' (did you mean 'verify'?)\n", "quor --help"},
      {{"frobnicate"}, "quor: unknown command 'frobnicate'\n", "quor --help"},
      {{}, "quor: no command given", "quor --help"},
      {{"compress", "-t", "2.0", "-o", Out(), "-0", file}, "quor: unknown option '-0'", "quor compress --help"},
      {{"compress", "-t", "2.0", "-o", Out(), "-x", file}, "quor: unknown option '-x'\n", "quor compress --help"},
      {{"compress", "-t", "2.0", "-o", Out(), "--jobs", "abc", file}, "quor: --jobs: 'abc' is not a number\n",
       "quor compress --help"},
      {{"compress", "-t", "1.0", "-o", Out(), "--max-chars", "1x", file}, "quor: --max-chars: '1x' is not a number\n",
       "quor compress --help"},
      {{"compress", "-t", "2.0", "-o", Out(), "--code-page", "1250", file}, "quor: --code-page: ", "quor compress --help"},
      {{"compress", "-t", "2.0", "-o", Out()}, "quor: no file to compress", "quor compress --help"},
      {{"list", Out(), "more"}, "quor: unexpected argument 'more'\n", "quor list --help"},
      {{"extract", Path("in"), "-o", Path("x"), "--bogus"}, "quor: unknown option '--bogus'\n", "quor extract --help"},
      {{"help", "extarct"}, "quor: unknown command 'extarct' (did you mean 'extract'?)\n", "quor help --help"},
      // A mistyped option is said before the required one it leaves missing.
      {{"compress", "--typ", "2.x", "-o", Out(), file}, "quor: unknown option '--typ' (did you mean '--type'?)\n",
       "quor compress --help"},
      {{"list", "--jsn", Out()}, "quor: unknown option '--jsn' (did you mean '--json'?)\n", "quor list --help"},
      {{"extract", Path("in"), "--outptu=x"}, "quor: unknown option '--outptu=x' (did you mean '--output'?)\n",
       "quor extract --help"},
      {{"list", Out(), "--", "more"}, "quor: unexpected argument 'more'\n", "quor list --help"},
      // gzip's letters for what quor has commands for.
      {{"-d", Out()}, "quor: unknown option '-d' (did you mean 'quor extract'?)\n", "quor --help"},
      {{"-t", Out()}, "quor: unknown option '-t' (did you mean 'quor verify'?)\n", "quor --help"},
      {{"-l"}, "quor: unknown option '-l' (did you mean 'quor list'?)\n", "quor --help"},
      {{"compress", "-t", "2.0", "-o", Out(), "-q", "-v", file}, "quor: --quiet excludes --verbose\n",
       "quor compress --help"},
  };
  for (const auto& c : cases) {
    const test::CliResult r = Quor(c.args);
    // One case has no arguments at all, and args[0] of an empty vector must not be read.
    SCOPED_TRACE(c.args.empty() ? "(nothing)" : c.args[0]);
    EXPECT_EQ(r.status, 2);
    // rfind with position 0 looks at the start of the text only, so this is a prefix test. The
    // same idiom serves throughout the tests below.
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    EXPECT_NE(r.err.find("Try '" + c.hint + "' for more information."), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // Several cases give a valid -o before or after their mistake, so this also shows that the
  // output folder is not made before the whole command line has been accepted.
  EXPECT_FALSE(fs::exists(Out())) << "a usage error touches nothing";
}

// Both spellings of help must print the same text, for quor itself and for each command. A new
// command has to be added to the list here to be covered.
TEST_F(QuorConventions, HelpOfEveryCommandAndTheVersion) {
  EXPECT_EQ(Quor({"help"}).out, Quor({"--help"}).out);
  // The list holds plain character pointers; taking each as a std::string is what allows the + in
  // the usage line below.
  for (const std::string command : {"compress", "list", "verify", "extract"}) {
    const test::CliResult help = Quor({"help", command});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, Quor({command, "--help"}).out) << command;
    EXPECT_NE(help.out.find("Usage: quor " + command), std::string::npos) << help.out;
  }
  // The first element spells out its type because the bare braces after it have none from which
  // the list's type could be deduced. The last two show that -V also works behind a command.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-V"}, {"--version"}, {"list", "-V"}, {"help", "-V"}}) {
    const test::CliResult version = Quor(args);
    EXPECT_EQ(version.status, 0);
    // Only the beginning is fixed, so a new version number needs no change here.
    EXPECT_EQ(version.out.rfind("quor ", 0), 0u) << version.out;
  }
}

// After "--" every word is a file, folder or entry name, however it begins, in every command.
TEST_F(QuorConventions, DoubleDashEndsTheOptions) {
  // The steps build on each other: compress makes the folder -out, the next three read it, and
  // extract unpacks it into back. Reordering them, or dropping the first, breaks the rest.
  const Bytes data = test::Text(1000, 1);
  test::WriteFile(Path("-lead.dat"), data);
  test::QuorStart here;
  // The names must be typed relative to this folder. A full path would not begin with a hyphen and
  // so would not put the double dash to the test.
  here.workingFolder = dir_.path();
  const struct {
    std::vector<std::string> args;
    // An empty string matches whatever is printed, so for extract the status and the file compared
    // at the end are what count.
    std::string out;  // the start of what it prints
  } cases[] = {
      {{"compress", "-t", "2.0", "-o", "./-out", "--json", "--", "-lead.dat"}, "{"},
      {{"list", "--", "-out"}, "TYPE"},
      {{"list", "--json", "--", "-out"}, "{"},
      {{"verify", "--", "-out"}, "1 entries checked"},
      {{"extract", "-o", "back", "--", "-out", "-LEAD.DAT"}, ""},
  };
  for (const auto& c : cases) {
    const test::CliResult r = Quor(c.args, here);
    SCOPED_TRACE(c.args[0]);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << r.out;
  }
  // This entry name was itself given after the double dash, so the check covers the choice of an
  // entry as well as the round trip of its bytes.
  EXPECT_EQ(test::ReadFile(Path("back/-LEAD.DAT")), data);
}

// A folder or index that is not there, or not a folder, reads alike in every command, once,
// with the status of a run that failed.
TEST_F(QuorConventions, MissingFolderReadsAlikeInEveryCommand) {
  // Provides the 05.CMP that stands in below as something that exists but is not a folder.
  MakeOutput("2.0");
  const std::string missing = Path("nowhere"), file = Path("out/05.CMP");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"list", missing}, "quor: " + missing + ": no such file or folder\n"},
      {{"compress", "-t", "2.0", "-o", Path("o"), "--open", missing, file}, "quor: " + missing + ": no such file or folder\n"},
      {{"compress", "-t", "2.0", "-o", Path("o"), "--files-from", missing}, "quor: " + missing + ": no such file or folder\n"},
      {{"verify", missing}, "quor: " + missing + ": no such file or folder\n"},
      {{"extract", missing, "-o", Path("x")}, "quor: " + missing + ": no such file or folder\n"},
      {{"verify", file}, "quor: " + file + ": not a folder\n"},
      {{"extract", file, "-o", Path("x")}, "quor: " + file + ": not a folder\n"},
      {{"extract", Out(), "-o", file}, "quor: " + file + ": not a folder\n"},
  };
  for (const auto& c : cases) {
    const test::CliResult r = Quor(c.args);
    // Needs at least two arguments in every case.
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    // 1 and not 2: the command line is well formed, and it is the file system that does not fit
    // it.
    EXPECT_EQ(r.status, 1);
    // The whole of stderr is compared, not just its start, so a message said twice or a help hint
    // after it would fail here.
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

// Each message is one line in quor's own words naming the path or option at fault and why:
// never the parser's notation, the system's "Not a directory", or a file the user did not name.
TEST_F(QuorConventions, MessagesNameWhatIsAtFaultAndWhy) {
  // The source in/road.dat and the folder out come from this call; the cases use them wherever the
  // argument at fault must be the only thing wrong.
  MakeOutput("2.0");
  const std::string file = Path("in/road.dat"), empty = Path("empty");
  fs::create_directories(empty);
  // A name the system refuses to look at (longer than a file name may be): no folder to tidy up.
  const std::string unreachable = Path(std::string(300, 'x'));
#ifndef _WIN32  // Windows names are UTF-16: no file name there holds bytes that are not UTF-8
  // The byte E9 alone is not valid UTF-8. The message is expected to show it as the four
  // characters \xE9, which is why the expected path below doubles the backslash.
  const std::string latin1 = Path("caf\xe9");
#endif
  const struct {
    std::vector<std::string> args;
    // 2 where the command line itself is wrong, 1 where a well-formed command meets a file or
    // folder that it cannot use.
    int status;
    std::string err;  // the start of stderr; its first line when it ends with a line end
  } cases[] = {
      {{"compress", "-t", "2.0", "-o", "", file}, 2, "quor: --output: an empty name is not a folder\n"},
      {{"extract", Out(), "-o", ""}, 2, "quor: --output: an empty name is not a folder\n"},
      {{"compress", "-t", "2.0", "-t", "1.0", "-o", Path("o"), file}, 2, "quor: --type: given more than once; give it once\n"},
      {{"compress", "-t", "2.0", "-p", "0", "-o", Path("o"), file}, 2, "quor: --jobs: '0' is not from 1 to 32\n"},
      {{"verify", "-p", "33", Out()}, 2, "quor: --jobs: '33' is not from 1 to 32\n"},
      {{"compress", "-t", "1.0", "--max-chars", "79", "-o", Path("o"), file}, 2,
       "quor: --max-chars: '79' is not from 80 to 225\n"},
      {{"list", "--code-page", "1250", Out()}, 2, "quor: --code-page: '1250' is not one of 1252, 1251\n"},
      {{"compress", "-t", "2.0", "-o", file, file}, 1, "quor: " + file + ": not a folder\n"},
      {{"list", empty}, 1, "quor: " + empty + ": not an output folder (no 05.CMP)\n"},
      {{"verify", empty}, 1, "quor: " + empty + ": not an output folder (no 05.CMP)\n"},
      {{"extract", empty, "-o", Path("x")}, 1, "quor: " + empty + ": not an output folder (no 05.CMP)\n"},
      {{"list", file}, 1, "quor: " + file + ": not a 05.CMP index; give an output folder or the 05.CMP in it\n"},
#ifndef _WIN32
      {{"list", latin1}, 1, "quor: " + Path("caf\\xE9") + ": no such file or folder\n"},
#endif
      {{"list", unreachable}, 1, "quor: " + unreachable + ": "},
      {{"verify", unreachable}, 1, "quor: " + unreachable + ": "},
      // "-" where standard input or output cannot serve.
      {{"compress", "-t", "2.0", "-o", Path("o"), "-"}, 2, "quor: FILE: '-': standard input cannot be compressed"},
      {{"compress", "-t", "2.0", "-o", "-", file}, 2, "quor: --output: '-': standard output cannot hold an output folder"},
      {{"extract", Out(), "-o", "-"}, 2, "quor: --output: '-': standard output cannot hold a folder of files"},
      {{"list", "-"}, 2, "quor: INDEX: '-': an index cannot be read from standard input"},
      {{"verify", "-"}, 2, "quor: DIR: '-': an output folder cannot be read from standard input"},
  };
  for (const auto& c : cases) {
    const test::CliResult r = Quor(c.args);
    SCOPED_TRACE(c.args[0] + " " + c.args[1] + " " + c.args.back());
    EXPECT_EQ(r.status, c.status);
    // A text with a line end is held against the complete first line, and a help hint may follow
    // it. The others are prefixes: those for the 300-character name stop after the colon and leave
    // the reason open.
    if (c.err.ends_with('\n')) {
      // If stderr holds no line end, find gives npos, npos + 1 wraps to 0, and the empty string
      // that results fails the comparison as it should.
      EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), c.err);
    } else {
      EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
    }
    EXPECT_EQ(r.err.find("tidy up"), std::string::npos) << r.err;
    // The cases with status 1 are not held to this; only their stderr and status are checked.
    if (c.status == 2) {
      EXPECT_EQ(r.out, "") << "a usage error prints nothing else";
    }
  }
  // The refused commands name o and x as their output folders, so either one being there means
  // that something was created before the refusal.
  EXPECT_FALSE(fs::exists(Path("o"))) << "a refused command makes nothing";
  EXPECT_FALSE(fs::exists(Path("x"))) << "a refused command makes nothing";
}

// -q takes away what a script does not want, -v adds a line for every entry, in every command
// where they mean something.
TEST_F(QuorConventions, QuietAndVerboseWhereTheyMeanSomething) {
  MakeOutput("2.0");
  // The entries that MakeOutput leaves in the folder, in index order: those without a folder
  // first, then BMP and IDX. The expected lines below repeat this order, so a change to that
  // helper's files has to be made in both places.
  const std::vector<std::string> entries = {"EMPTY.DAT", "NOISE.DAT", "ROAD.DAT", "BMP/LOGO.BMP", "IDX/STREETS.IDX"};
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> lines;  // every line of stdout, in order; "*" stands for one line of any text
  } cases[] = {
      {{"list", "-q", Out()}, {"*", "*", "*", "*", "*"}},
      {{"verify", "-q", Out()}, {}},
      {{"verify", "-v", Out()},
       {"EMPTY.DAT: ok", "NOISE.DAT: ok", "ROAD.DAT: ok", "BMP/LOGO.BMP: ok", "IDX/STREETS.IDX: ok",
        "5 entries checked, 0 compared with their sources: no problems"}},
      {{"extract", "-v", Out(), "-o", Path("back")},
       {Path("back/EMPTY.DAT"), Path("back/NOISE.DAT"), Path("back/ROAD.DAT"), Path("back/BMP/LOGO.BMP"),
        Path("back/IDX/STREETS.IDX")}},
      {{"extract", Out(), "-o", Path("back2")}, {}},
  };
  // The two extract cases write to different folders, so neither finds the other's files in its
  // way.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const test::CliResult r = Quor(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines;
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);) lines.push_back(line);
    // ASSERT rather than EXPECT, because the loop below indexes c.lines by the number of lines
    // printed and would run past its end if more came out than expected.
    ASSERT_EQ(lines.size(), c.lines.size()) << r.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (c.lines[i] != "*") {
        // Paths may be printed with either separator depending on the platform; make_preferred
        // brings both sides to one spelling. Lines that are not paths go through the same
        // conversion on both sides and still compare as text.
        EXPECT_EQ(PathFromText(lines[i]).make_preferred(), PathFromText(c.lines[i]).make_preferred());
      }
    }
  }
  // The stars above only count the lines of list -q; here each name is looked for in its output.
  for (const std::string& entry : entries) EXPECT_NE(Quor({"list", "-q", Out()}).out.find(entry), std::string::npos);
  EXPECT_EQ(Quor({"list", "-q", Out()}).out.find("TYPE"), std::string::npos) << "no header line";
  const test::CliResult both = Quor({"verify", "-q", "-v", Out()});
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.err.rfind("quor: --quiet excludes --verbose\n", 0), 0u) << both.err;
}

// As in gzip, the last of --level and -1 ... -9 counts.
TEST_F(QuorConventions, LastLevelOptionWins) {
  // The level is not read from any message but from the result: the data file must equal, byte for
  // byte, what the oracle makes of the same source at the expected level. A case can therefore
  // only tell two levels apart if they pack this source differently.
  const Bytes source = test::RoadRecords(150000, 4);
  const std::string file = Source("road.dat", source);
  const struct {
    std::vector<std::string> options;
    int level;
  } cases[] = {
      {{"--level", "3", "-9"}, 9}, {{"-9", "--level", "3"}, 3}, {{"-2", "-5"}, 5},
      {{"--level", "4", "-1", "--level", "7"}, 7}, {{"-8", "--level", "2", "-6"}, 6},
  };
  for (const auto& c : cases) {
    // Without -f, compress refuses a folder that already holds a 05.CMP, so every round starts
    // without one.
    fs::remove_all(Out());
    std::vector<std::string> args = {"compress", "-t", "2.0", "-o", Out(), "-q", file};
    // The options come after the file name here, which shows that they are accepted in that place
    // too.
    args.insert(args.end(), c.options.begin(), c.options.end());
    // Stops the test on failure, as there would be no data file to read in the next line.
    ASSERT_EQ(Quor(args).status, 0);
    EXPECT_EQ(test::ReadFile(Path("out/ROAD.DAT")), test::OracleType2(source, 2, c.level, Z_DEFAULT_STRATEGY).dataFile)
        << c.options[0] << " ... gives level " << c.level;
  }
}

// An option that has no effect on the chosen type is no error: the run succeeds and says so on
// stderr. The warning names the option as it was typed, so -9 is reported as -9 and not as
// --level.
TEST_F(QuorConventions, OptionsTheTypeDoesNotUseAreWarnedOf) {
  const std::string file = Source("a.dat", test::Text(1000, 1));
  const struct {
    const char* type;
    std::vector<std::string> options;
    std::vector<std::string> warnings;
  } cases[] = {
      {"1.0", {"-9"}, {"-9 applies to Type 2.0 and 2.X only"}},
      {"1.0", {"--level", "4", "--huffman"}, {"--level applies to Type 2.0", "--huffman applies to Type 2.0"}},
      {"2.0", {"--max-chars", "100"}, {"--max-chars applies to Type 1.0 only"}},
      {"2.x", {"--threshold", "4", "--max-chars", "90"}, {"--threshold applies to Type 1.0", "--max-chars applies"}},
  };
  for (const auto& c : cases) {
    fs::remove_all(Out());
    std::vector<std::string> args = {"compress", "-t", c.type, "-o", Out(), "-q", file};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const test::CliResult r = Quor(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // Every command here carries -q, so this also shows that quiet does not silence warnings. Each
    // option is looked for on its own; two useless options must give two warnings.
    for (const std::string& w : c.warnings) EXPECT_NE(r.err.find("quor: warning: " + w), std::string::npos) << r.err;
  }
  // The folder still holds the output of the last round, hence -f. With stderr required to be
  // empty, any other remark would fail this as well.
  EXPECT_EQ(Quor({"compress", "-t", "2.0", "-o", Out(), "-f", "-q", "-9", "--huffman", file}).err, "")
      << "options the type uses are not warned of";
}

TEST_F(QuorConventions, FilesFromAFileOrStandardInput) {
  // Each case hands over the same three files, a and b through the list and c on the command line,
  // and so must end in the same index whichever way the list arrives.
  const std::string a = Source("a.dat", test::Text(1000, 1)), b = Source("b.idx", test::IndexRecords(1000, 2));
  const std::string c = Source("c.dat", test::Text(500, 3));
  test::WriteFile(Path("list.txt"), [&] {
    // One line ends in CR LF, an empty line follows, and the last ends in LF alone: the reader has
    // to drop the CR and pass over the empty line, or it would look for files that do not exist.
    const std::string text = a + "\r\n\n" + b + "\n";
    return Bytes(text.begin(), text.end());
  }());
  // In index order and not in the order given: C.DAT comes before IDX/B.IDX although b is in the
  // list, because entries without a folder come first.
  const std::vector<std::string> expected = {"A.DAT", "C.DAT", "IDX/B.IDX"};
  const auto names = [this] {
    std::vector<std::string> n;
    for (const auto& [name, bytes] : Decoded(Out())) n.push_back(name);
    return n;
  };
  test::QuorStart fromStdin;
  fromStdin.input = a + "\n" + b + "\n";
  test::QuorStart nulEnded;  // as find -print0 writes them
  // The zero is added as a character. Adding the literal "\0" would append nothing, since a C
  // string ends at its first zero, and the two names would run together.
  nulEnded.input = a + '\0' + b + '\0';
  const struct {
    std::vector<std::string> args;
    test::QuorStart start;
  } cases[] = {
      {{"--files-from", Path("list.txt"), c}, {}},
      {{c, "--files-from", "-"}, fromStdin},
      {{"--null", "--files-from", "-", c}, nulEnded},
  };
  for (const auto& k : cases) {
    fs::remove_all(Out());
    std::vector<std::string> args = {"compress", "-t", "2.0", "-o", Out(), "-q"};
    args.insert(args.end(), k.args.begin(), k.args.end());
    const test::CliResult r = Quor(args, k.start);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(names(), expected);
  }
  // The 05.CMP of the last round is still there; with -f it cannot be the reason for the refusal,
  // which leaves only the list that does not exist.
  const test::CliResult missing = Quor({"compress", "-t", "2.0", "-o", Out(), "-f", "--files-from", Path("nope.txt")});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("nope.txt"), std::string::npos) << missing.err;
}

// The order of new files is decided on their absolute, normalized paths: the same files typed
// relative to another folder give the same index.
TEST_F(QuorConventions, ListOrderDoesNotDependOnHowPathsAreTyped) {
  // The hyphen carries no weight in the list's order, so the two entries differ first in the
  // source paths that follow them in the node texts.
  const std::string hyphen = Source("b/x-y.dat", test::Text(1000, 1)), plain = Source("a/xy.dat", test::Text(1000, 2));
  // The same two files are compressed twice, first by full path and then by relative path; both
  // times the hyphenated one is given first.
  ASSERT_EQ(Quor({"compress", "-t", "2.0", "-o", Path("absolute"), "-q", hyphen, plain}).status, 0);
  test::QuorStart inA;
  inA.workingFolder = Path("in/a");
  // Seen from in/a, ../../relative lies beside the folder absolute, and the two sources are the
  // same files as before. Compared byte by byte as typed, ../b/x-y.dat would come before ./xy.dat,
  // as a full stop sorts before a slash, so an order taken from the typed text would come out
  // reversed.
  ASSERT_EQ(Quor({"compress", "-t", "2.0", "-o", "../../relative", "-q", "../b/x-y.dat", "./xy.dat"}, inA).status, 0);
  // The complete index is compared, so the source paths kept in it must agree as well as the
  // order.
  EXPECT_EQ(test::ReadFile(Path("relative/05.CMP")), test::ReadFile(Path("absolute/05.CMP")));
  std::vector<std::string> names;
  for (const auto& [name, bytes] : Decoded(Path("relative"))) names.push_back(name);
  // Equal indexes could both be in the wrong order, so the order itself is checked too; it is the
  // reverse of the one on the command line.
  EXPECT_EQ(names, (std::vector<std::string>{"XY.DAT", "X-Y.DAT"})) << "in/a/... sorts before in/b/...";
}

// Follows one folder through compress, list, an extending run and verify. Each step needs the
// state that the one before it left: the entry carried over comes from the first run, and the
// damage at the end is done to its data file.
TEST_F(QuorConventions, CompressAndVerifyTellScriptsAboutEveryEntry) {
  // Random bytes do not shrink, so the second file ends up as a stored entry, while the first one
  // is compressed in several chunks. The two show both forms of an entry.
  const std::string road = Source("road.dat", test::RoadRecords(200000, 1)), noise = Source("noise.dat", test::RandomBytes(5000, 2));
  const test::CliResult json = Quor({"compress", "-t", "2.x", "-o", Out(), "--json", road, noise});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(test::JsonProblem(json.out), "") << json.out;
  // Taken from the disk rather than written as a number, since the packed size depends on the
  // compression library.
  const auto roadSize = fs::file_size(Path("out/ROAD.DAT"));
  // The object is matched as one piece of text, so key order and spacing are part of what is
  // checked; a new key in the middle breaks it.
  EXPECT_NE(json.out.find("{\"name\": \"ROAD.DAT\", \"type\": \"2.X\", \"typeCode\": 258, \"carriedOver\": false, "
                          "\"source\": \"" + JsonPath(road) + "\", \"sourceLength\": 200000, \"dataLength\": " +
                          std::to_string(roadSize) + ", \"chunks\": 4, \"stored\": false}"),
            std::string::npos)
      << json.out;
  EXPECT_NE(json.out.find("{\"name\": \"NOISE.DAT\", \"type\": \"stored\", \"typeCode\": 0, \"carriedOver\": false, "
                          "\"source\": \"" + JsonPath(noise) + "\", \"sourceLength\": 5000, \"dataLength\": 5000, \"chunks\": null, "
                          "\"stored\": true}"),
            std::string::npos)
      << json.out;
  // A stored entry has no record and so no chunks, whoever reads it.
  const test::CliResult list = Quor({"list", "--json", Out()});
  EXPECT_NE(list.out.find("{\"name\": \"NOISE.DAT\", \"typeCode\": 0, \"type\": \"stored\", \"chunks\": null,"),
            std::string::npos)
      << list.out;

  // A carried-over entry's sizes are those "quor list" reads from its record and data file.
  const std::string listed = Quor({"list", Out()}).out;
  // Steps from the name back to the line end before it, which gives the start of the row.
  const std::size_t roadRow = listed.rfind('\n', listed.find("ROAD.DAT")) + 1;
  // Swaps the first 8 characters, the type column, for "carried " of the same width and keeps the
  // rest up to the line end. The row in compress -v must then agree in every other column, blanks
  // included.
  const std::string carriedRow = "carried " + listed.substr(roadRow + 8, listed.find('\n', roadRow) - roadRow - 8);
  // Guards the cutting above: if the columns of list moved, the search below could otherwise be
  // for a meaningless piece of text.
  EXPECT_NE(carriedRow.find(" 200000 "), std::string::npos) << listed;
  // ROAD.DAT is not named and is carried over from the opened index; noise.dat is given again and
  // takes the place of its old entry.
  const test::CliResult table = Quor({"compress", "-t", "2.x", "-o", Out(), "-v", "--open", Path("out/05.CMP"), noise});
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_NE(table.out.find("TYPE"), std::string::npos) << table.out;
  EXPECT_NE(table.out.find(carriedRow), std::string::npos) << carriedRow << "\n" << table.out;
  EXPECT_NE(table.out.find("stored          -         5000         5000  100.0%  NOISE.DAT"), std::string::npos)
      << table.out;
  // The total covers the file compressed in this run only; the 200000 bytes of the carried entry
  // are not in it.
  EXPECT_NE(table.out.find("1 file(s), 5000 bytes in"), std::string::npos) << table.out;

  // verify: every entry, ok or with its problem.
  Bytes damaged = test::ReadFile(Path("out/ROAD.DAT"));
  // XOR with a nonzero value is certain to change the byte, whatever it was, and the file keeps
  // its length, so the damage has to be found in the content.
  damaged[100] ^= 0x55;
  test::WriteFile(Path("out/ROAD.DAT"), damaged);
  const test::CliResult verify = Quor({"verify", Out(), "--json"});
  EXPECT_EQ(verify.status, 1);
  // The output must remain well-formed JSON when problems are found, not only when all is well.
  EXPECT_EQ(test::JsonProblem(verify.out), "") << verify.out;
  EXPECT_NE(verify.out.find("{\"name\": \"NOISE.DAT\", \"ok\": true}"), std::string::npos) << verify.out;
  EXPECT_NE(verify.out.find("{\"name\": \"ROAD.DAT\", \"ok\": false, \"problems\": [\""), std::string::npos) << verify.out;
  // The overall verdict. The line end before the brace sets it apart from the entries' own "ok",
  // which are written on a single line.
  EXPECT_NE(verify.out.find("\"ok\": false\n}"), std::string::npos) << verify.out;
}

}  // namespace
}  // namespace quor
