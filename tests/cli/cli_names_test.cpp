// Entry names beyond ASCII: 05.CMP holds them in an ANSI code page (1252 by default, 1251 with
// --code-page 1251), the disk in UTF-8; and file names no entry can carry are refused.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/index/index_file.h"
#include "tests/cli/cli_harness.h"
#include "tests/support/json_check.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

class QuorNames : public test::CliTest {
 protected:
  // The entry names of Out()'s 05.CMP as its bytes stand.
  std::vector<std::string> IndexNames() {
    IndexReader reader(PathFromText(Out()) / "05.CMP");
    std::vector<std::string> names;
    for (const DirectoryEntry& d : reader.ReadIndexDirectory().entries) names.push_back(d.name);
    return names;
  }
};

TEST_F(QuorNames, NamesAreStoredInTheCodePageAndReadBackInUtf8) {
  const struct {
    const char* codePage;
    const char* file;       // UTF-8, as the disk has it
    const char* entry;      // UTF-8
    const char* indexName;  // the bytes 05.CMP holds
  } cases[] = {
      {"1252", "caf\xc3\xa9.dat", "CAF\xc3\x89.DAT", "CAF\xc9.DAT"},                  // café
      {"1252", "\xc5\x93uvre.idx", "IDX/\xc5\x92UVRE.IDX", "IDX/\x8cUVRE.IDX"},         // œuvre: Œ is 0x8C
      {"1251", "\xd0\xba\xd0\xb0\xd1\x80\xd1\x82\xd0\xb0.idx", "IDX/\xd0\x9a\xd0\x90\xd0\xa0\xd0\xa2\xd0\x90.IDX",
       "IDX/\xca\xc0\xd0\xd2\xc0.IDX"},                                                 // карта
      {"1251", "\xd1\x91\xd0\xb6.dat", "\xd0\x81\xd0\x96.DAT", "\xa8\xc6.DAT"},           // ёж
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    fs::remove_all(Out());
    fs::remove_all(Path("back"));
    const Bytes bytes = test::Text(90000, 3);
    const std::string source = Source(c.file, bytes);
    const test::CliResult r = Quor({"compress", "-t", "2.x", "--code-page", c.codePage, "-o", Out(), "-q", source});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(IndexNames(), std::vector<std::string>{c.indexName});
    EXPECT_TRUE(fs::exists(PathFromText(Out()) / PathFromText(c.entry))) << "the data file has its UTF-8 name";

    const test::CliResult list = Quor({"list", "--code-page", c.codePage, "--json", Out()});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(test::JsonProblem(list.out), "") << list.out;
    EXPECT_NE(list.out.find(std::string("\"name\": \"") + c.entry + "\""), std::string::npos) << list.out;
    const test::CliResult verify = Quor({"verify", "--code-page", c.codePage, Out(), "-s", source});
    EXPECT_EQ(verify.status, 0) << verify.err;
    EXPECT_NE(verify.out.find("1 entries checked, 1 compared"), std::string::npos) << verify.out;
    const test::CliResult extract = Quor({"extract", "--code-page", c.codePage, Out(), "-o", Path("back")});
    EXPECT_EQ(extract.status, 0) << extract.err;
    EXPECT_EQ(test::ReadFile(PathFromText(Path("back")) / PathFromText(c.entry)), bytes);

    // Read in the other code page the names come out wrong, but as valid JSON.
    const test::CliResult other = Quor({"list", "--code-page", c.codePage == std::string("1252") ? "1251" : "1252",
                                        "--json", Out()});
    EXPECT_EQ(test::JsonProblem(other.out), "") << other.out;
  }
}

TEST_F(QuorNames, ExtendingAnIndexFindsTheEntriesTheNewFilesReplace) {
  const std::string first = Source("old/caf\xc3\xa9.dat", test::Text(70000, 1));
  ASSERT_EQ(Quor({"compress", "-t", "2.0", "-o", Out(), "-q", first, Source("old/keep.dat", test::Text(1000, 2))}).status, 0);
  const Bytes newer = test::Text(80000, 9);
  const std::string second = Source("new/CAF\xc3\xa9.DAT", newer);
  const test::CliResult r = Quor({"compress", "-t", "2.0", "-o", Out(), "-q", "--open", Path("out/05.CMP"), second});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(IndexNames(), (std::vector<std::string>{"CAF\xc9.DAT", "KEEP.DAT"}));
  const auto entries = Decoded(Out());
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].second, newer) << "the new file replaced the carried-over entry";
}

TEST_F(QuorNames, FileNamesNoEntryCanCarryAreRefusedByName) {
  const std::string good = Source("good.dat", test::Text(1000, 1));
  struct Case {
    const char* codePage;
    const char* file;
    const char* message;
  };
  std::vector<Case> cases = {
      {"1252", "\xd0\xba\xd0\xb0\xd1\x80\xd1\x82\xd0\xb0.dat", "\"\xd0\xba\" (U+043A), which code page 1252 cannot hold"},
      {"1251", "caf\xc3\xa9.dat", "\"\xc3\xa9\" (U+00E9), which code page 1251 cannot hold"},
      {"1252", "\xe5\x9c\xb0\xe5\x9b\xb3.dat", "(U+5730)"},
  };
#ifndef _WIN32  // names Windows cannot give a file: not Unicode, or with a separator in them
  cases.push_back({"1252", "latin1_\xe9.dat", "the byte 0xE9, which is not UTF-8"});
  cases.push_back({"1252", "back\\slash.dat", "holds \"\\\", which the units read as a folder separator"});
  cases.push_back({"1252", "dri:ve.dat", "holds \":\", which the units read as a drive separator"});
#endif
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove_all(Out());
    const std::string bad = Source(c.file, test::Text(1000, 2));
    const test::CliResult r = Quor({"compress", "-t", "2.0", "--code-page", c.codePage, "-o", Out(), "-q", good, bad});
    EXPECT_EQ(r.status, 1);
    // Named as a terminal can show it: a byte that is not UTF-8 by its value.
    std::string shown = bad;
    if (const std::size_t at = shown.find('\xe9'); at != std::string::npos) shown.replace(at, 1, "\\xE9");
    EXPECT_NE(r.err.find("quor: " + shown + ": the file name "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(PathFromText(Out()))) << "a named file that cannot be taken refuses the whole run";
  }
  // A folder prefix is part of every name too.
  const test::CliResult prefix =
      Quor({"compress", "-t", "2.0", "-o", Out(), "-f", "--folder", "\xd0\x9a\xd0\x90\xd0\xa0\xd0\xa2\xd0\x90", good});
  EXPECT_EQ(prefix.status, 2);
  EXPECT_NE(prefix.err.find("code page 1252 cannot hold"), std::string::npos) << prefix.err;
}

// The entries follow the string order of the code page's locale, or of --locale.
TEST_F(QuorNames, EntriesAreInTheOrderOfTheLocale) {
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> files;       // UTF-8, in the order the index lists them
    std::vector<std::string> indexNames;  // as 05.CMP holds them
  } cases[] = {
      {{}, {"o.dat", "\xc3\xb6.dat", "z.dat"}, {"O.DAT", "\xd6.DAT", "Z.DAT"}},
      {{"--locale", "sv"}, {"o.dat", "z.dat", "\xc3\xb6.dat"}, {"O.DAT", "Z.DAT", "\xd6.DAT"}},
      // Russian for code page 1251: yo between ye and zhe.
      {{"--code-page", "1251"},
       {"\xd0\xb5.dat", "\xd1\x91.dat", "\xd0\xb6.dat"},
       {"\xc5.DAT", "\xa8.DAT", "\xc6.DAT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.indexNames.back());
    fs::remove_all(Out());
    fs::remove_all(Path("in"));
    std::vector<std::string> args = {"compress", "-t", "2.0", "-o", Out(), "-q"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    for (auto file = c.files.rbegin(); file != c.files.rend(); ++file) args.push_back(Source(*file, test::Text(100, 1)));
    const test::CliResult r = Quor(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(IndexNames(), c.indexNames);
  }
  const test::CliResult unknown = Quor({"compress", "-t", "2.0", "-o", Out(), "-f", "--locale", "qqq-nonsense", Path("in")});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_NE(unknown.err.find("qqq-nonsense"), std::string::npos) << unknown.err;
}

// A NUL ends a path for the system, so "EMPTY.DAT\0..." would be read from EMPTY.DAT under
// an entry of another name; other control characters garble the terminal. Both are refused,
// named with the character escaped.
TEST_F(QuorNames, PathsWithControlCharactersAreRefusedAndShownEscaped) {
  const std::string good = Source("good.dat", test::Text(1000, 1));
  const std::string empty = Source("EMPTY.DAT", {});
  test::QuorStart printedByFind;  // find -print0 into a list read by lines
  printedByFind.input = empty + '\0' + good + '\0';
  struct Case {
    std::vector<std::string> args;
    test::QuorStart start;
    std::string shown;  // how the refused path appears in the message
  };
  std::vector<Case> cases = {
      {{good, "--files-from", "-"}, printedByFind, empty + "\\x00" + good + "\\x00"},
  };
#ifndef _WIN32  // Windows gives no file such a name
  const std::string escape = Source("red\x1b[31m.dat", test::Text(1000, 2));
  cases.push_back({{good, escape}, {}, Path("in/red\\x1B[31m.dat")});
  const std::string newline = Source("two\nlines.dat", test::Text(1000, 3));
  cases.push_back({{good, newline}, {}, Path("in/two\\x0Alines.dat")});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    fs::remove_all(Out());
    std::vector<std::string> args = {"compress", "-t", "2.0", "-o", Out(), "-q"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const test::CliResult r = Quor(args, c.start);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("quor: " + c.shown + ": the path holds the control character"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find_first_of(std::string("\x1b\0", 2)), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 2) << "the refusal and that nothing was written: " << r.err;
    EXPECT_FALSE(fs::exists(PathFromText(Out()))) << "a named source refused refuses the run";
  }
}

// A name as long as the system allows: the run's temporary and set-aside names, and extract's
// part file, are no longer than their own, so it is written, replaced, checked and extracted
// like any other.
TEST_F(QuorNames, TheLongestNameTheSystemAllowsGoesThroughEveryCommand) {
  const std::string name = std::string(246, 'R') + ".DAT";  // 250 bytes of the 255 a name may have
  const std::string first = Source("one/" + name, test::Text(90000, 1));
  ASSERT_EQ(Quor({"compress", "-t", "2.x", "-q", "-o", Out(), "--folder", "DEEP", first}).status, 0);
  const std::string second = Source("two/" + name, test::Text(80000, 2));
  const test::CliResult replaced = Quor({"compress", "-t", "2.x", "-q", "-o", Out(), "--folder", "DEEP", "--open",
                                         Path("out/05.CMP"), second});
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  const test::CliResult verify = Quor({"verify", Out(), "-s", second});
  EXPECT_EQ(verify.status, 0) << verify.err;
  const test::CliResult extract = Quor({"extract", Out(), "-o", Path("back")});
  ASSERT_EQ(extract.status, 0) << extract.err;
  EXPECT_EQ(test::ReadFile(dir_ / "back" / "DEEP" / name), test::Text(80000, 2));
}

// A --folder with a name longer than file systems hold: the run is refused before anything
// moves, the message says which name is too long, and the folder stays usable.
TEST_F(QuorNames, AFolderNameTooLongIsSaidToBeSoAndNothingMoves) {
  ASSERT_EQ(Quor({"compress", "-t", "2.x", "-q", "-o", Out(), Source("a.dat", test::Text(9000, 1))}).status, 0);
  const auto before = test::Snapshot(PathFromText(Out()));
  const std::string longName(300, 'F');
  for (const std::string& prefix : {longName, "AA/" + longName + "/BB"}) {
    const test::CliResult r = Quor({"compress", "-t", "2.x", "-q", "-o", Out(), "--folder", prefix, "--open",
                                    Path("out/05.CMP"), Source("b.dat", test::Text(5000, 2))});
    EXPECT_EQ(r.status, 1) << prefix;
    EXPECT_NE(r.err.find("is too long for a file system (300 characters; at most 255)"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("in the way"), std::string::npos) << r.err;
    EXPECT_EQ(test::Snapshot(PathFromText(Out())), before) << prefix;
    EXPECT_EQ(Quor({"verify", Out()}).status, 0) << prefix;
  }
}

}  // namespace
}  // namespace quor
