// An output folder is shared ground: what lies in it (a journal, a lock file, links) may have
// been put there to make a command delete, overwrite or write outside it. Every command keeps
// to the folder and leaves what it cannot trust alone.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/commit_journal.h"
#include "engine/storage/file_io.h"
#include "engine/storage/file_stamp.h"
#include "engine/storage/folder_handle.h"
#include "engine/storage/lock_file.h"
#include "tests/cli/cli_harness.h"

namespace quor {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

class QuorUntrustedFolder : public test::CliTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(Quor({"compress", "-t", "2.x", "-q", "-o", Out(), Source("a.dat", test::Text(90000, 1)),
                    Source("b.idx", test::IndexRecords(70000, 2))})
                  .status,
              0);
    test::WriteFile(dir_ / "victim", test::Text(100, 3));
  }

  // Every command that reads or writes the folder, run on it in turn.
  std::vector<test::CliResult> EveryCommand() {
    return {Quor({"list", Out()}), Quor({"verify", Out()}), Quor({"extract", Out(), "-o", Path("back")}),
            Quor({"compress", "-t", "2.x", "-q", "-f", "-o", Out(), Source("c.dat", test::Text(5000, 4))})};
  }

  void ExpectVictimUntouched(const std::string& what) {
    EXPECT_EQ(test::ReadFile(dir_ / "victim"), test::Text(100, 3)) << what;
  }
};

std::string Name(const std::string& name) { return std::to_string(name.size()) + " " + name; }

// A move line: the new file's size and time after the names.
std::string Move(char flag, const std::string& temporary, const std::string& final, const std::string& stamp = "1 2") {
  return std::string(1, flag) + " " + Name(temporary) + " " + Name(final) + " " + stamp + "\n";
}

// "SIZE TIME" of a file as a journal notes a run's new file.
std::string StampText(const fs::path& folder, const fs::path& relative) {
  const FolderHandle handle(folder);
  const FileStamp stamp = InputFile(handle, relative).Examine();
  return std::to_string(stamp.size) + " " + std::to_string(stamp.modified);
}

// A journal that is damaged, that names anything but this program's own names inside the
// folder, or whose moves do not match the files in the folder, moves nothing, is named as
// damaged, and leaves no lock behind.
TEST_F(QuorUntrustedFolder, ForeignOrDamagedJournalMovesNothing) {
  const std::string head = "quor commit journal 2\ntoken 0123456789ab\n";
  const std::string victim = PathText(dir_ / "victim");
  const std::string part = "0123456789ab-1.quor-part";
  const std::string indexPart = "0123456789ab-index.quor-part";
  // A data file the journal rightly names as the run's own, moved in with nothing set aside.
  test::WriteFile(dir_ / "out" / "NEW.DAT", test::Text(700, 5));
  const std::string newFile = Move('-', "0123456789ab-2.quor-part", "NEW.DAT", StampText(Out(), "NEW.DAT"));
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"no moves", head + "state undo\n"},
      {"no moves, state commit", head + "state commit\n"},
      {"other header", "quor commit journal 1\ntoken 0123456789ab\nstate undo\n" + Move('-', part, "A.DAT")},
      {"unknown line", head + "state undo\nx " + Name(part) + "\n"},
      {"name longer than the file", head + "state undo\n- 999 " + part + "\n"},
      {"name longer than any memory", head + "state undo\n- 99999999999999999 " + part + "\n"},
      {"move without the new file's size", head + "state undo\n- " + Name(part) + " " + Name("A.DAT") + "\n"},
      {"final name outside the folder", head + "state undo\n" + Move('-', part, "../victim")},
      {"absolute final name", head + "state commit\n" + Move('-', part, victim) + Move('-', indexPart, "05.CMP")},
      {"temporary name not of a run", head + "state undo\n" + Move('-', "NOPE.quor-part", "A.DAT")},
      {"temporary name in a folder", head + "state undo\n" + Move('-', "IDX/" + part, "A.DAT")},
      {"folder outside", head + "state undo\nd " + Name("..") + "\n" + Move('-', part, "A.DAT")},
      {"token that leads elsewhere", "quor commit journal 2\ntoken ../../x\nstate undo\n" + Move('+', part, "A.DAT")},
      // Well-formed, but the folder's own files are not the run's new ones: undoing would remove them.
      {"undo naming the folder's files as new", head + "state undo\n" + Move('-', part, "A.DAT") +
                                                    Move('-', indexPart, "05.CMP")},
      {"commit naming the folder's files as new", head + "state commit\n" + Move('-', part, "A.DAT") +
                                                      Move('-', indexPart, "05.CMP")},
      // The last move is the run's own, the first is not: nothing is undone, the last included.
      {"only the last move matches", head + "state undo\n" + Move('-', part, "A.DAT") + newFile},
      {"a new folder that is a file", head + "state undo\nd " + Name("A.DAT") + "\n" + newFile},
  };
  for (const auto& c : cases) {
    test::WriteFile(dir_ / "out" / kJournalFileName, Bytes(c.text.begin(), c.text.end()));
    const auto before = test::Snapshot(Out());
    for (const test::CliResult& r : EveryCommand()) {
      EXPECT_NE(r.err.find("commit journal is damaged"), std::string::npos) << c.what << ": " << r.err;
      EXPECT_LT(r.status, 128) << c.what << ": " << r.err;
    }
    EXPECT_EQ(test::Snapshot(Out()), before) << c.what << ": the folder changed, or a lock stayed behind";
    ExpectVictimUntouched(c.what);
  }
}

// A journal beside a lock that cannot be taken (a folder at its name, as on a read-only copy):
// no run can be committing, so readers answer at once instead of waiting for one. The bound is
// far below the 10 s a reader would wait for a commit to end.
TEST_F(QuorUntrustedFolder, ReadersDoNotWaitForALockThatCannotBeTaken) {
  fs::create_directories(dir_ / "out" / kLockFileName);
  test::WriteFile(dir_ / "out" / kJournalFileName, test::Text(10, 1));
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"verify", Out()}, std::vector<std::string>{"extract", Out(), "-o", Path("back")}}) {
    const auto start = std::chrono::steady_clock::now();
    const test::CliResult r = Quor(command);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << command[0] << " waited";
    EXPECT_EQ(r.status, 0) << command[0] << ": " << r.err;
    EXPECT_NE(r.err.find(kLockFileName), std::string::npos) << command[0] << ": " << r.err;
  }
}

// An index that names one file twice: every command says it is damaged, and extract writes
// nothing for that name, on any number of workers.
TEST_F(QuorUntrustedFolder, TwoEntriesOfOneNameAreDamageAndNotExtracted) {
  ASSERT_EQ(Quor({"compress", "-t", "2.x", "-q", "-o", Path("twice"), Source("a.dat", test::Text(300000, 1)),
                  Source("b.dat", test::Text(300000, 2)), Source("c.dat", test::Text(1000, 3))})
                .status,
            0);
  Bytes index = test::ReadFile(dir_ / "twice" / "05.CMP");
  const std::string b = "B.DAT";
  const auto at = std::search(index.begin(), index.end(), b.begin(), b.end());
  ASSERT_NE(at, index.end());
  *at = 'A';
  test::WriteFile(dir_ / "twice" / "05.CMP", index);
  for (const char* command : {"list", "verify"}) {
    const test::CliResult r = Quor({command, Path("twice")});
    EXPECT_EQ(r.status, 1) << command;
    EXPECT_NE(r.err.find("have the same name"), std::string::npos) << command << ": " << r.err;
  }
  for (int round = 0; round < 5; ++round) {
    fs::remove_all(dir_ / "back");
    const test::CliResult r = Quor({"extract", "-p", "4", Path("twice"), "-o", Path("back")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("have the same name"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "back" / "A.DAT")) << "a file was written for the name listed twice";
    EXPECT_EQ(test::ReadFile(dir_ / "back" / "C.DAT"), test::Text(1000, 3)) << "the other entries are extracted";
  }
}

#ifndef _WIN32  // symbolic links need a privilege there that a test run does not have
TEST_F(QuorUntrustedFolder, LockFileThatIsALinkIsRefusedAndItsTargetKept) {
  fs::create_symlink(dir_ / "victim", dir_ / "out" / kLockFileName);
  const auto before = test::Snapshot(Out());
  for (const test::CliResult& r : EveryCommand()) {
    EXPECT_NE(r.err.find(kLockFileName), std::string::npos) << r.err;
  }
  EXPECT_TRUE(fs::is_symlink(dir_ / "out" / kLockFileName)) << "the link is left alone";
  EXPECT_EQ(test::Snapshot(Out()), before);
  ExpectVictimUntouched("lock link");
  // A hard link is another name of the target just the same.
  fs::remove(dir_ / "out" / kLockFileName);
  fs::create_hard_link(dir_ / "victim", dir_ / "out" / kLockFileName);
  const test::CliResult r = EveryCommand().back();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("hard links"), std::string::npos) << r.err;
  ExpectVictimUntouched("lock hard link");
}

TEST_F(QuorUntrustedFolder, EntryFolderThatIsALinkIsNotWrittenThrough) {
  fs::create_directories(dir_ / "elsewhere");
  fs::rename(dir_ / "out" / "IDX", dir_ / "elsewhere" / "IDX");
  fs::create_directory_symlink(dir_ / "elsewhere" / "IDX", dir_ / "out" / "IDX");
  const auto elsewhere = test::Snapshot(dir_ / "elsewhere");
  const auto before = test::Snapshot(Out());
  const test::CliResult r = Quor({"compress", "-t", "2.x", "-q", "-o", Out(), "--open", Path("out/05.CMP"),
                                  Source("new.idx", test::IndexRecords(30000, 5))});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("IDX"), std::string::npos) << r.err;
  EXPECT_EQ(test::Snapshot(dir_ / "elsewhere"), elsewhere) << "nothing is written through the link";
  EXPECT_EQ(test::Snapshot(Out()), before);

  // Readers do not follow it either: the data file behind the link is named, not read.
  const test::CliResult verify = Quor({"verify", Out()});
  EXPECT_EQ(verify.status, 1);
  EXPECT_NE((verify.out + verify.err).find("IDX: is a link or not a folder; it is not followed"), std::string::npos)
      << verify.out << verify.err;
}

// The last move is the run's own 05.CMP; the first names a data file behind a link. Nothing is
// undone, the 05.CMP included, and nothing behind the link is touched.
TEST_F(QuorUntrustedFolder, JournalNamingAPathThroughALinkMovesNothing) {
  fs::create_directories(dir_ / "elsewhere");
  fs::rename(dir_ / "out" / "IDX", dir_ / "elsewhere" / "IDX");
  fs::create_directory_symlink(dir_ / "elsewhere" / "IDX", dir_ / "out" / "IDX");
  const std::string text = "quor commit journal 2\ntoken 0123456789ab\nstate undo\n" +
                           Move('-', "0123456789ab-1.quor-part", "IDX/B.IDX",
                                StampText(dir_ / "elsewhere", "IDX/B.IDX")) +
                           Move('-', "0123456789ab-index.quor-part", "05.CMP", StampText(Out(), "05.CMP"));
  test::WriteFile(dir_ / "out" / kJournalFileName, Bytes(text.begin(), text.end()));
  const auto elsewhere = test::Snapshot(dir_ / "elsewhere");
  const auto before = test::Snapshot(Out());
  for (const test::CliResult& r : EveryCommand()) {
    EXPECT_NE(r.err.find("commit journal is damaged"), std::string::npos) << r.err;
  }
  EXPECT_EQ(test::Snapshot(Out()), before);
  EXPECT_EQ(test::Snapshot(dir_ / "elsewhere"), elsewhere);
}

TEST_F(QuorUntrustedFolder, ExtractDoesNotWriteThroughALinkInTheFolderItWritesInto) {
  fs::create_directories(dir_ / "back");
  fs::create_directories(dir_ / "elsewhere");
  fs::create_directory_symlink(dir_ / "elsewhere", dir_ / "back" / "IDX");
  fs::create_symlink(dir_ / "victim", dir_ / "back" / "A.DAT");
  const test::CliResult r = Quor({"extract", Out(), "-o", Path("back"), "-f"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("IDX: is a link or not a folder; it is not followed"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::is_empty(dir_ / "elsewhere"));
  // A link where a file goes is replaced by the file, its target left alone.
  EXPECT_FALSE(fs::is_symlink(dir_ / "back" / "A.DAT"));
  EXPECT_EQ(test::ReadFile(dir_ / "back" / "A.DAT"), test::ReadFile(dir_ / "in" / "a.dat"));
  ExpectVictimUntouched("extract -f over a link");
}

// A data file of the folder that is a link to a file elsewhere, or no regular file at all, is
// not read, however good the bytes behind it: verify and extract name it and its reason.
TEST_F(QuorUntrustedFolder, DataFileThatIsALinkOrNoFileIsNotRead) {
  fs::rename(dir_ / "out" / "A.DAT", dir_ / "outside.dat");  // the very bytes, outside the folder
  const struct {
    const char* what;
    void (*plant)(const fs::path& outside, const fs::path& dataFile);
    const char* reason;
  } cases[] = {
      {"a link to a copy outside", [](const fs::path& outside, const fs::path& data) { fs::create_symlink(outside, data); },
       "A.DAT: is a link; it is not followed"},
      {"a pipe", [](const fs::path&, const fs::path& data) { ASSERT_EQ(mkfifo(data.c_str(), 0644), 0); },
       "A.DAT: is not a regular file"},
  };
  for (const auto& c : cases) {
    fs::remove(dir_ / "out" / "A.DAT");
    c.plant(dir_ / "outside.dat", dir_ / "out" / "A.DAT");
    const test::CliResult verify = Quor({"verify", Out()});
    EXPECT_EQ(verify.status, 1) << c.what << ": " << verify.out;
    EXPECT_NE((verify.out + verify.err).find(c.reason), std::string::npos) << c.what << ": " << verify.out << verify.err;
    fs::remove_all(dir_ / "back");
    const test::CliResult extract = Quor({"extract", Out(), "-o", Path("back")});
    EXPECT_EQ(extract.status, 1) << c.what;
    EXPECT_NE(extract.err.find(c.reason), std::string::npos) << c.what << ": " << extract.err;
    EXPECT_FALSE(fs::exists(dir_ / "back" / "A.DAT")) << c.what << ": extracted";
  }
}
#endif

}  // namespace
}  // namespace quor
