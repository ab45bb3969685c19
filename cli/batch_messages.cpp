// "quor compress": refusals and notices in words.
#include "cli/batch_messages.h"

#include <algorithm>
#include <cstdio>

#include "cli/report.h"
#include "engine/text/path_text.h"

namespace quor::cli {

namespace {

// Puts the batch's refusals and notices into words for the console. A refused run gets one line
// for each refusal, then the lines that concern the run as a whole, and its exit status. Notices
// are printed one at a time and have no say in the status.
bool Any(const std::vector<Refusal>& refusals, RefusalKind kind) {
  return std::any_of(refusals.begin(), refusals.end(), [kind](const Refusal& r) { return r.kind == kind; });
}

// The kinds fall into two groups: those whose words are fixed here, and those that pass on the
// `reason` stored in the refusal.
void PrintRefusal(const Refusal& refusal) {
  switch (refusal.kind) {
    case RefusalKind::kIndexWouldBeReplaced:
      PrintError(PathText(refusal.path), "already exists; give -f to replace it, or --open it to extend it");
      break;
    case RefusalKind::kSourceWouldBeOverwritten:
      PrintError(PathText(refusal.path), "would be written over by " + PathText(refusal.other));
      break;
    case RefusalKind::kNothingToCompress:
      PrintError("no file to compress");
      break;
    case RefusalKind::kNameNotInCodePage:
      PrintError(refusal.name, refusal.reason);
      break;
    case RefusalKind::kIndexOfAnotherFolder:
      PrintError(PathText(refusal.path),
                 "lies in another folder than the output folder, which lacks the data files of its entries; give its "
                 "folder as the output folder");
      break;
    case RefusalKind::kSourceUnreadable:
    case RefusalKind::kFolderBusy:
    case RefusalKind::kIndexChanged:
    case RefusalKind::kCannotStart:
      PrintError(PathText(refusal.path), refusal.reason);
      break;
  }
}

}  // namespace

int PrintRefusals(const std::vector<Refusal>& refusals, const std::string& outputFolder) {
  for (const Refusal& refusal : refusals) PrintRefusal(refusal);
  // Said once, after the single lines, however many sources are affected: three such refusals give
  // three lines and one piece of advice.
  if (Any(refusals, RefusalKind::kSourceWouldBeOverwritten)) {
    PrintError(outputFolder, "holds sources of the run under the names it writes; choose another output folder");
  }
  // A run refused only for the index it would replace, or for want of files, never got as far
  // as the folder.
  const bool reachedTheFolder = std::any_of(refusals.begin(), refusals.end(), [](const Refusal& r) {
    return r.kind != RefusalKind::kIndexWouldBeReplaced && r.kind != RefusalKind::kNothingToCompress;
  });
  if (reachedTheFolder) std::fprintf(stderr, "quor: nothing was compressed; the output folder is as it was\n");
  // The status is 1 whatever the list holds, so call this only for a run that was refused.
  return 1;
}

void PrintNotice(const Notice& notice) {
  // There is no default label, so a compiler that checks switches over enums can point out a kind
  // added later.
  switch (notice.kind) {
    case NoticeKind::kCarriedWithoutDataFile:
      PrintWarning(notice.name, "carried over, but the output folder holds no such data file");
      break;
    case NoticeKind::kCarriedRecordWithoutMagic:
      PrintWarning(notice.name, "the header record does not begin with \"BCMP\"; carried over unchanged");
      break;
    // The three folder repairs take their text from FolderRepairWords: the two commit kinds hand
    // over `other` with a count of 0, the removal of unfinished files hands over its count and no
    // name.
    case NoticeKind::kInterruptedCommitFinished:
      PrintError(PathText(notice.path), FolderRepairWords({FolderRepairKind::kCommitFinished, notice.other, 0, {}}));
      break;
    case NoticeKind::kInterruptedCommitUndone:
      PrintError(PathText(notice.path), FolderRepairWords({FolderRepairKind::kCommitUndone, notice.other, 0, {}}));
      break;
    case NoticeKind::kUnfinishedFilesRemoved:
      PrintError(PathText(notice.path), FolderRepairWords({FolderRepairKind::kUnfinishedFilesRemoved, {}, notice.count, {}}));
      break;
    case NoticeKind::kStoredWhole:
      PrintWarning(PathText(notice.path), "a stored chunk of it would read back as a compressed one; the file is stored whole");
      break;
    case NoticeKind::kDataFileLeftBehind:
      PrintWarning(PathText(notice.path), "listed by the replaced 05.CMP only; left in place");
      break;
    case NoticeKind::kEntryReplaced:
      // Said as the files were added, naming them as they were typed.
      break;
  }
}

}  // namespace quor::cli
