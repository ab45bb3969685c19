// The batch situations through "quor compress": every refusal leaves the output folder as it
// was with exit status 1, every notice is said on stderr after a committed run, and a named
// source that the window would leave out of its list refuses the whole run, naming it. The
// window's tests run the same table (tests/gui/test_batch_situations.cpp).
#include <gtest/gtest.h>

#include <map>

#include "engine/storage/commit_journal.h"
#include "tests/cli/cli_harness.h"
#include "tests/support/batch_situations.h"

namespace quor {
namespace {

namespace fs = std::filesystem;

// The command line's words for each kind a situation expects.
std::string WordsOf(RefusalKind kind) {
  switch (kind) {
    case RefusalKind::kSourceWouldBeOverwritten: return "would be written over by";
    case RefusalKind::kIndexWouldBeReplaced: return "05.CMP: already exists; give -f to replace it";
    default: return "unexpected refusal";
  }
}

std::string WordsOf(NoticeKind kind) {
  switch (kind) {
    case NoticeKind::kDataFileLeftBehind: return "OLD.DAT: listed by the replaced 05.CMP only; left in place";
    case NoticeKind::kCarriedWithoutDataFile: return "OLD.DAT: carried over, but the output folder holds no such data file";
    case NoticeKind::kCarriedRecordWithoutMagic: return "OLD.DAT: the header record does not begin with \"BCMP\"";
    case NoticeKind::kEntryReplaced: return "as entry MAP.DAT";
    case NoticeKind::kStoredWhole: return "again.dat: a stored chunk of it would read back as a compressed one";
    case NoticeKind::kInterruptedCommitUndone: return "out: undid a commit that was interrupted: the old";
    default: return "unexpected notice";
  }
}

std::string WordsOf(AddOutcome outcome) {
  switch (outcome) {
    case AddOutcome::kUnusableName: return "A:B.DAT: the file name holds \":\", which the units read as a drive separator\n";
    case AddOutcome::kForbiddenName: return "loading.kwi: forbidden file name\n";
    default: return "unexpected outcome";
  }
}

class QuorBatchSituations : public test::CliTest {};

TEST_F(QuorBatchSituations, EachSituationIsRefusedOrSaid) {
  for (const test::BatchSituation& situation : test::BatchSituations()) {
    SCOPED_TRACE(situation.name);
    test::TempDir root;
    const fs::path out = root.path() / "out";
    fs::create_directories(out);
    const test::SituationFiles files = situation.make(root.path());
    std::vector<std::string> args = {"compress", "-t", situation.type, "-o", PathText(out)};
    if (!files.openIndex.empty()) args.insert(args.end(), {"--open", PathText(files.openIndex)});
    if (situation.answer == test::ReplaceAnswer::kReplace) args.push_back("-f");
    for (const fs::path& source : files.sources) args.push_back(PathText(source));
    const std::map<std::string, test::Bytes> before = test::Snapshot(out);

    const test::CliResult r = Quor(args);
    if (situation.refusal) {
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find(WordsOf(*situation.refusal)), std::string::npos) << r.err;
      EXPECT_EQ(test::Snapshot(out), before) << "a refused run writes nothing";
      continue;
    }
    // A file the window leaves out of its list as it is added is named here: a source named on
    // the command line that cannot be taken refuses the whole run.
    if (situation.notAdded) {
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find(WordsOf(*situation.notAdded)), std::string::npos) << r.err;
      EXPECT_NE(r.err.find("quor: nothing was compressed; the output folder is as it was\n"), std::string::npos) << r.err;
      EXPECT_EQ(test::Snapshot(out), before) << "a refused run writes nothing";
      continue;
    }
    if (situation.notice) {
      EXPECT_NE(r.err.find(WordsOf(*situation.notice)), std::string::npos) << r.err;
    }
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(out / "05.CMP"));
    EXPECT_FALSE(fs::exists(out / kJournalFileName)) << "the folder is left in order";
  }
}

}  // namespace
}  // namespace quor
