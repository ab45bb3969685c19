// What a batch has to say, as values: a refusal keeps a run from starting, a notice tells of
// something the run did or found. Each is a kind plus the files and entries it concerns; the
// words are the front ends'.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

namespace quor {

enum class RefusalKind {
  kIndexWouldBeReplaced,      // path: the output folder's 05.CMP, neither extended nor allowed to be replaced
  kSourceWouldBeOverwritten,  // path: the source; other: the data file or 05.CMP the run would put in its place
  kNothingToCompress,         // path: the output folder
  kNameNotInCodePage,         // name: the entry; reason: the character the code page lacks
  kSourceUnreadable,          // path: the source; reason and code: the system's
  kIndexOfAnotherFolder,      // path: the opened 05.CMP, which does not lie in the output folder
  kFolderBusy,                // path: the output folder; reason: names the run that holds it
  kIndexChanged,              // path: the output folder, whose opened 05.CMP changed since it was read
  kCannotStart,               // path, reason and code: whatever else the run core refused with
};

enum class NoticeKind {
  kCarriedWithoutDataFile,    // name: a carried-over entry whose data file the output folder lacks
  kCarriedRecordWithoutMagic, // name: a carried-over entry whose record does not begin with "BCMP"
  kInterruptedCommitFinished, // path: the output folder; other: the new 05.CMP an interrupted run's commit put in place
  kInterruptedCommitUndone,   // path: the output folder; other: the old 05.CMP an interrupted run's commit put back
  kUnfinishedFilesRemoved,    // path: the output folder; count: files an interrupted run left under temporary names
  kStoredWhole,               // path: the source, stored whole because a stored chunk would read back as compressed
  kDataFileLeftBehind,        // path: a data file the replaced 05.CMP listed and the new one does not
  kEntryReplaced,             // name: the entry; path: its file; other: the file of the same entry name it replaced
};

struct Refusal {
  RefusalKind kind;
  std::filesystem::path path;
  std::filesystem::path other;
  std::string name;
  std::string reason;  // the system's or the run core's own words, where there are any
  std::error_code code;  // the system's code of the reason, when the system gave it
};

struct Notice {
  NoticeKind kind;
  std::filesystem::path path;
  std::filesystem::path other;
  std::string name;
  std::string reason;
  int count = 0;
};

}  // namespace quor
