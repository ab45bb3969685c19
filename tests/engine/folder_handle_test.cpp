// The output folder's handle: what lies at a name is told without following a link, and a new
// file is made only where nothing lies, so that nothing planted in the folder is written through.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "engine/error.h"
#include "engine/storage/folder_handle.h"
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
