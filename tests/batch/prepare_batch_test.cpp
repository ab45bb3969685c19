// Preparing a batch: every reason a run may not start is found before anything is written, and
// each names the files it concerns.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <tuple>

#include "batch/batch.h"
#include "batch/opened_index.h"
#include "engine/format/cmp_format.h"
#include "tests/support/run_support.h"
#include "tests/support/test_support.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

class PrepareBatchTest : public ::testing::Test {
 protected:
  BatchRequest Request(const FileList& list) {
    BatchRequest request;
    request.list = &list;
    request.outputFolder = dir_ / "out";
    return request;
  }

  test::TempDir dir_;
};

TEST_F(PrepareBatchTest, EverySourceThatIsGoneIsNamedAndNothingIsWritten) {
  FileList list;
  test::WriteFile(dir_ / "a.dat", test::Text(1000, 1));
  test::WriteFile(dir_ / "b.dat", test::Text(1000, 2));
  test::WriteFile(dir_ / "c.dat", test::Text(1000, 3));
  for (const char* name : {"a.dat", "b.dat", "c.dat"}) list.AddFile(PathText(dir_ / name));
  fs::remove(dir_ / "a.dat");
  fs::remove(dir_ / "c.dat");

  const Preparation prepared = PrepareBatch(Request(list));
  EXPECT_EQ(prepared.batch, nullptr);
  ASSERT_EQ(prepared.refusals.size(), 2u);
  EXPECT_EQ(prepared.refusals[0].kind, RefusalKind::kSourceUnreadable);
  EXPECT_EQ(prepared.refusals[0].path, dir_ / "a.dat");
  EXPECT_EQ(prepared.refusals[1].kind, RefusalKind::kSourceUnreadable);
  EXPECT_EQ(prepared.refusals[1].path, dir_ / "c.dat");
  EXPECT_FALSE(fs::exists(dir_ / "out")) << "a refused run does not even create its folder";
}

TEST_F(PrepareBatchTest, AListOfCarriedOverEntriesAloneIsNothingToCompress) {
  FileList list;
  list.AddCarriedOver("OLD.DAT", 4);
  const Preparation prepared = PrepareBatch(Request(list));
  ASSERT_EQ(prepared.refusals.size(), 1u);
  EXPECT_EQ(prepared.refusals[0].kind, RefusalKind::kNothingToCompress);
}

TEST_F(PrepareBatchTest, ARefusedReplacementIsAllowedWhenTheUserSaysSo) {
  FileList list;
  test::WriteFile(dir_ / "a.dat", test::Text(1000, 1));
  list.AddFile(PathText(dir_ / "a.dat"));
  test::WriteFile(dir_ / "out" / "05.CMP", {0, 0, 0, 0});
  BatchRequest request = Request(list);
  const Preparation refused = PrepareBatch(request);
  ASSERT_EQ(refused.refusals.size(), 1u);
  EXPECT_EQ(refused.refusals[0].kind, RefusalKind::kIndexWouldBeReplaced);
  EXPECT_EQ(refused.refusals[0].path, dir_ / "out" / "05.CMP");

  request.mayReplaceIndex = true;
  const Preparation allowed = PrepareBatch(request);
  EXPECT_TRUE(allowed.refusals.empty());
  EXPECT_NE(allowed.batch, nullptr);
}

// A front end that asks its user is asked once, and only when nothing else keeps the run from
// starting; its answer decides within the one preparation.
TEST_F(PrepareBatchTest, TheReplacementQuestionComesOnlyWhenNothingElseRefuses) {
  struct Case {
    const char* name;
    bool sourceReadable;
    bool answer;
    int expectedQuestions;
    std::vector<RefusalKind> expectedRefusals;
  };
  const Case cases[] = {
      {"yes", true, true, 1, {}},
      {"no", true, false, 1, {RefusalKind::kIndexWouldBeReplaced}},
      {"a source gone", false, true, 0, {RefusalKind::kIndexWouldBeReplaced, RefusalKind::kSourceUnreadable}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path source = dir_ / c.name / "a.dat";
    test::WriteFile(source, test::Text(1000, 1));
    FileList list;
    list.AddFile(PathText(source));
    if (!c.sourceReadable) fs::remove(source);
    const fs::path out = dir_ / c.name / "out";
    test::WriteFile(out / "05.CMP", {0, 0, 0, 0});
    BatchRequest request = Request(list);
    request.outputFolder = out;
    int questions = 0;
    request.askReplaceIndex = [&](const fs::path& index) {
      ++questions;
      EXPECT_EQ(index, out / "05.CMP");
      return c.answer;
    };
    const Preparation prepared = PrepareBatch(request);
    EXPECT_EQ(questions, c.expectedQuestions);
    std::vector<RefusalKind> kinds;
    for (const Refusal& r : prepared.refusals) kinds.push_back(r.kind);
    EXPECT_EQ(kinds, c.expectedRefusals);
    EXPECT_EQ(prepared.batch != nullptr, c.expectedRefusals.empty());
  }
}

// A run that extends the output folder's own 05.CMP commits only onto the 05.CMP that was
// opened: entries another run committed after it was opened are never silently dropped.
TEST_F(PrepareBatchTest, ARunExtendingTheFoldersIndexStartsOnlyOnTheIndexItOpened) {
  const fs::path out = dir_ / "out";
  for (const char* name : {"a.dat", "b.dat", "c.dat"}) test::WriteFile(dir_ / name, test::Text(1000, name[0]));
  for (const bool changedMeanwhile : {false, true}) {
    fs::remove_all(out);
    test::RunAndCommit(RunPlan{out, {PlannedEntry::NewFile("A.DAT", dir_ / "a.dat")}}, test::SettingsFor(kType2X));
    FileList list;
    const OpenedIndex opened = ReadOpenedIndex(out / "05.CMP", list.codePage());
    ListOpenedIndex(opened, list);
    list.AddFile(PathText(dir_ / "b.dat"));
    if (changedMeanwhile) {
      test::RunAndCommit(RunPlan{out, {PlannedEntry::NewFile("A.DAT", dir_ / "a.dat"),
                                       PlannedEntry::NewFile("C.DAT", dir_ / "c.dat")}},
                         test::SettingsFor(kType2X));
    }
    const auto before = test::Snapshot(out);
    BatchRequest request = Request(list);
    request.openedIndex = &opened;
    Preparation prepared = PrepareBatch(request);
    if (changedMeanwhile) {
      EXPECT_EQ(prepared.batch, nullptr) << "the other run's C.DAT would be dropped from the index";
      ASSERT_EQ(prepared.refusals.size(), 1u);
      EXPECT_EQ(prepared.refusals[0].kind, RefusalKind::kIndexChanged);
      EXPECT_EQ(test::Snapshot(out), before) << "the folder as the other run left it";
      continue;
    }
    ASSERT_NE(prepared.batch, nullptr);
    prepared.batch->run().Start();
    while (!prepared.batch->run().WaitUntilFinished(std::chrono::seconds(1))) {
    }
    const CommitOutcome outcome = prepared.batch->Commit();
    EXPECT_EQ(outcome.result, CommitResult::kCommitted) << (outcome.failure ? outcome.failure->what() : "");
  }
}

// What can be known without the compression type is found before the type is asked for: the
// check writes nothing, names the system's reason as a code, and asks about a 05.CMP it would
// replace only when nothing else refuses.
TEST_F(PrepareBatchTest, TheCheckBeforeTheTypeFindsTheRefusalsThatNeedNoType) {
  struct Case {
    const char* name;
    bool sourceGone;
    bool sourceInItsOwnPlace;  // the source lies where its data file would be written
    bool indexThere;
    std::vector<RefusalKind> expected;
    int expectedQuestions;
  };
  const Case cases[] = {
      {"nothing in the way", false, false, false, {}, 0},
      {"a source gone", true, false, false, {RefusalKind::kSourceUnreadable}, 0},
      {"a source in its data file's place", false, true, false, {RefusalKind::kSourceWouldBeOverwritten}, 0},
      {"a 05.CMP, agreed", false, false, true, {}, 1},
      {"a 05.CMP and a source in its place", false, true, true,
       {RefusalKind::kIndexWouldBeReplaced, RefusalKind::kSourceWouldBeOverwritten}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = dir_ / c.name / "out";
    const fs::path source = c.sourceInItsOwnPlace ? out / "A.DAT" : dir_ / c.name / "A.DAT";
    test::WriteFile(source, test::Text(1000, 1));
    if (c.indexThere) test::WriteFile(out / "05.CMP", {0, 0, 0, 0});
    FileList list;
    list.AddFile(PathText(source));
    if (c.sourceGone) fs::remove(source);
    BatchRequest request = Request(list);
    request.outputFolder = out;
    int questions = 0;
    request.askReplaceIndex = [&](const fs::path&) { return ++questions > 0; };
    const auto before = test::Snapshot(dir_ / c.name);
    const std::vector<Refusal> refusals = CheckBatch(request);
    std::vector<RefusalKind> kinds;
    for (const Refusal& r : refusals) kinds.push_back(r.kind);
    EXPECT_EQ(kinds, c.expected);
    EXPECT_EQ(questions, c.expectedQuestions);
    EXPECT_EQ(test::Snapshot(dir_ / c.name), before) << "the check writes nothing";
    if (c.sourceGone) {
      EXPECT_EQ(refusals[0].code, std::errc::no_such_file_or_directory) << "the reason as a value, for the window's words";
    }
  }
}

// Carried-over entries keep their data files where the opened index lies, so an extending run
// has no other output folder to ask for.
TEST_F(PrepareBatchTest, AnExtensionWritesIntoTheFolderOfTheIndexItCarriesOver) {
  test::WriteFile(dir_ / "a.dat", test::Text(1000, 1));
  const OpenedIndex opened{dir_ / "maps" / "05.CMP", {}, {{4, "OLD.DAT", "OLD.DAT", kType2, {}}}};
  FileList list;
  list.AddFile(PathText(dir_ / "a.dat"));
  EXPECT_EQ(ExtensionFolder(list, nullptr), std::nullopt) << "a new index";
  EXPECT_EQ(ExtensionFolder(list, &opened), std::nullopt) << "nothing of the opened index is carried over";
  list.AddCarriedOver("OLD.DAT", 4);
  EXPECT_EQ(ExtensionFolder(list, &opened), dir_ / "maps");
}

// An index another program changed since it was opened is read again without the user's work
// being lost: the new files stay under their names, deleted entries stay deleted, and the
// carried-over entries are the index's as it is now.
TEST_F(PrepareBatchTest, AnIndexReadAgainKeepsTheNewFilesAndTheDeletions) {
  for (const char* name : {"taken.dat", "road.idx", "x.dat"}) test::WriteFile(dir_ / name, test::Text(100, name[0]));
  const auto entry = [](std::uint64_t position, const char* name) { return OpenedEntry{position, name, name, kType2, {}}; };
  const OpenedIndex before{dir_ / "05.CMP", {}, {entry(4, "OLD.DAT"), entry(5, "GONE.DAT"), entry(6, "TAKEN.DAT")}};
  FileList list;
  ListOpenedIndex(before, list);
  list.AddFile(PathText(dir_ / "taken.dat"));
  list.AddFile(PathText(dir_ / "road.idx"));
  list.AddFile(PathText(dir_ / "x.dat"), "COVERAGE/LEXUS");
  list.Sort();
  for (std::size_t i = 0; i < list.entries().size(); ++i) {
    if (list.entries()[i].entryName == "GONE.DAT") list.Delete(i);
  }
  const OpenedIndex now{dir_ / "05.CMP", {},
                        {entry(8, "OLD.DAT"), entry(9, "GONE.DAT"), entry(10, "TAKEN.DAT"), entry(11, "ADDED.DAT")}};

  RelistOpenedIndex(before, now, list);

  using Row = std::tuple<std::string, std::string, std::optional<std::uint64_t>>;
  std::vector<Row> rows;
  for (const ListEntry& e : list.entries()) rows.emplace_back(e.entryName, e.sourcePath, e.directoryPosition);
  std::sort(rows.begin(), rows.end());
  const std::vector<Row> expected{
      {"ADDED.DAT", "", 11},
      {"COVERAGE/LEXUS/X.DAT", PathText(dir_ / "x.dat"), std::nullopt},
      {"IDX/ROAD.IDX", PathText(dir_ / "road.idx"), std::nullopt},
      {"OLD.DAT", "", 8},
      {"TAKEN.DAT", PathText(dir_ / "taken.dat"), std::nullopt},
  };
  EXPECT_EQ(rows, expected);
}

}  // namespace
}  // namespace quor
