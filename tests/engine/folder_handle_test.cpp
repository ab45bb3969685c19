// The output folder's handle: what lies at a name is told without following a link, and a new
// file is made only where nothing lies, so that nothing planted in the folder is written through.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "engine/error.h"
#include "engine/storage/folder_handle.h"
#include "engine/storage/folder_listing.h"
#include "tests/support/test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

class FolderHandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteFile(dir_ / "out" / "FILE.DAT", test::Text(100, 1));
    test::WriteFile(dir_ / "out" / "SUB" / "IN.DAT", test::Text(100, 2));
    test::WriteFile(dir_ / "victim", test::Text(100, 3));
    test::WriteFile(dir_ / "out" / "lower.dat", test::Text(10, 4));
    test::WriteFile(dir_ / "out" / "SUB" / fs::path(u8"ДОРОГА.DAT"), test::Text(10, 5));
    fs::create_directories(dir_ / "elsewhere");
#ifndef _WIN32  // symbolic links need a privilege there that a test run does not have
    fs::create_symlink(dir_ / "out" / "FILE.DAT", dir_ / "out" / "LINK.DAT");
    fs::create_directory_symlink(dir_ / "elsewhere", dir_ / "out" / "LINKDIR");
    fs::create_symlink(dir_ / "elsewhere" / "planted", dir_ / "out" / "DANGLING.DAT");
    fs::create_hard_link(dir_ / "victim", dir_ / "out" / "HARD.DAT");
    ASSERT_EQ(mkfifo((dir_ / "out" / "PIPE").c_str(), 0644), 0);
#endif
  }

  test::TempDir dir_;
};

TEST_F(FolderHandleTest, KindOfTellsWhatIsThereWithoutFollowingALink) {
  const struct {
    const char* relative;
    FileKind kind;
  } cases[] = {
      {"FILE.DAT", FileKind::kFile},
      {"SUB", FileKind::kFolder},
      {"SUB/IN.DAT", FileKind::kFile},
      {"NONE.DAT", FileKind::kMissing},
      {"NONE/IN.DAT", FileKind::kMissing},   // a folder missing on the way: nothing there either
      {"FILE.DAT/IN.DAT", FileKind::kOther},  // a file on the way is no way there: not "missing"
#ifndef _WIN32
      {"LINK.DAT", FileKind::kOther},  // the last name a link, to a file of the folder even
      {"DANGLING.DAT", FileKind::kOther},
      {"LINKDIR", FileKind::kOther},
      {"LINKDIR/IN.DAT", FileKind::kOther},  // a link on the way
      {"HARD.DAT", FileKind::kFile},         // one name of a regular file, as any other
      {"PIPE", FileKind::kOther},
#endif
  };
  const FolderHandle folder(dir_ / "out");
  for (const auto& c : cases) EXPECT_EQ(folder.KindOf(c.relative), c.kind) << c.relative;
}

// The listing answers most questions of a large commit from one read of each folder; it must
// never answer otherwise than the system would. A name spelt with other letter case is looked
// up by the system (a file system that ignores case finds it: Windows, and wine on Linux).
TEST_F(FolderHandleTest, ListingAnswersAsTheSystemDoes) {
  const std::vector<fs::path> asked = {
      "FILE.DAT", "file.dat", "File.Dat", "lower.dat", "LOWER.DAT", "NONE.DAT", "SUB", "sub", "SUB/IN.DAT",
      "sub/in.dat", "SUB/NONE.DAT", "NONE/IN.DAT", "NONE/DEEPER/IN.DAT", "FILE.DAT/IN.DAT", "FILE.DAT.",
      "FILE~1.DAT", "SUB" / fs::path(u8"ДОРОГА.DAT"), "SUB" / fs::path(u8"дорога.dat"), ".quor-journal",
#ifndef _WIN32
      "LINK.DAT", "DANGLING.DAT", "LINKDIR", "LINKDIR/IN.DAT", "LINKDIR/NONE.DAT", "HARD.DAT", "PIPE",
#endif
  };
  const FolderHandle folder(dir_ / "out");
  FolderListing listing(folder);
  for (const fs::path& relative : asked) {
    EXPECT_EQ(listing.KindOf(relative), folder.KindOf(relative)) << relative;
  }
}

TEST_F(FolderHandleTest, EntriesListsAFolderWithoutFollowingALink) {
  const FolderHandle folder(dir_ / "out");
  std::map<std::string, FileKind> listed;
  for (const FolderEntry& entry : folder.Entries()) {
    listed[entry.name.string()] = entry.kind ? *entry.kind : folder.KindOf(entry.name);
  }
  EXPECT_EQ(listed["FILE.DAT"], FileKind::kFile);
  EXPECT_EQ(listed["SUB"], FileKind::kFolder);
#ifndef _WIN32
  EXPECT_EQ(listed["LINKDIR"], FileKind::kOther);
  EXPECT_EQ(listed["PIPE"], FileKind::kOther);
  EXPECT_THROW(folder.Entries("LINKDIR"), Error);  // what lies elsewhere is not listed
#endif
  ASSERT_EQ(folder.Entries("SUB").size(), 2u);
  EXPECT_THROW(folder.Entries("FILE.DAT"), Error);
  EXPECT_THROW(folder.Entries("NONE"), Error);
}

TEST_F(FolderHandleTest, CreateNewMakesAFileOnlyWhereNothingLies) {
  const auto before = test::Snapshot(dir_.path());
  const struct {
    const char* relative;
    const char* refusal;  // nullptr: made
  } cases[] = {
      {"NEW.DAT", nullptr},
      {"SUB/NEW.DAT", nullptr},
      {"FILE.DAT", "is in the way"},
      {"NONE/NEW.DAT", "NONE"},
#ifndef _WIN32
      {"HARD.DAT", "is in the way"},      // another name of a file outside: never written through
      {"DANGLING.DAT", "is in the way"},  // a link to where nothing is yet: nothing made there
      {"LINKDIR/NEW.DAT", "is a link or not a folder; it is not followed"},
#endif
  };
  const FolderHandle folder(dir_ / "out");
  for (const auto& c : cases) {
    std::FILE* file = nullptr;
    std::string refused;
    try {
      file = folder.CreateNew(c.relative);
    } catch (const Error& e) {
      refused = e.what();
    }
    if (file) {
      std::fputs("written", file);
      std::fclose(file);
    }
    if (c.refusal) {
      EXPECT_NE(refused.find(c.refusal), std::string::npos) << c.relative << ": " << refused;
    } else {
      EXPECT_EQ(refused, "") << c.relative;
      EXPECT_EQ(test::ReadFile(dir_ / "out" / c.relative), test::Bytes({'w', 'r', 'i', 't', 't', 'e', 'n'})) << c.relative;
    }
  }
  auto after = test::Snapshot(dir_.path());
  after.erase("out/NEW.DAT");
  after.erase("out/SUB/NEW.DAT");
  EXPECT_EQ(after, before) << "a file outside the folder, or one of its own, was written";
}

}  // namespace
}  // namespace quor
