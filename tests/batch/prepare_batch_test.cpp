// Preparing a batch: every reason a run may not start is found before anything is written, and
// each names the files it concerns.
#include <gtest/gtest.h>

#include <chrono>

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

}  // namespace
}  // namespace quor
