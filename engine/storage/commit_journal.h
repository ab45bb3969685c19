// The commit journal ".quor-journal": what a commit is about to do to an output folder, so that
// the next run or command can finish or undo it when the process dies half way.
//
// The journal is text: a header line, the run's token, the state, then one line per folder the
// commit makes ("d NAME") and per move ("+ TEMP FINAL SIZE TIME" when a file at FINAL is set
// aside, "- TEMP FINAL SIZE TIME" when none is), the new 05.CMP last. Each name is written with
// its length in front, so that any byte may appear in it. SIZE and TIME are the new file's size
// and last-write time: how an undo knows the file at FINAL for the run's own before it removes
// it. A journal lies in a folder that others may write to, so the reader trusts nothing in it:
// every name must be a plain relative name inside the folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quor {

class FolderHandle;

inline constexpr const char* kJournalFileName = ".quor-journal";

enum class JournalState {
  kCommit,  // the moves are under way: finished once the new 05.CMP is in place
  kUndo,    // the moves are being put back
};

struct JournalMove {
  std::filesystem::path temporaryName;  // relative to the folder
  std::filesystem::path finalName;      // relative to the folder
  bool replacesOld = false;             // a file stood at the final name and is set aside
  // The new file as it was when the journal was written; a rename keeps both.
  std::uint64_t newSize = 0;
  std::int64_t newModified = 0;  // the system's last-write time, in its own units
};

struct Journal {
  std::string token;
  JournalState state = JournalState::kCommit;
  std::vector<JournalMove> moves;              // the new 05.CMP last; never empty
  std::vector<std::filesystem::path> newFolders;  // made by the commit, parents first; relative
};

std::string SerializeJournal(const Journal& journal);

// The journal in `text`. Throws quor::Error (kDamagedIndex, naming `path`) for anything that is
// not a journal this program wrote: a bad line, no moves, no token, or a name that is not a plain
// relative path inside the folder (absolute, with a drive, "..", an empty part or a control
// character).
Journal ParseJournal(std::string_view text, const std::filesystem::path& path);

// The journal of `folder`, read without following a link. Throws quor::Error as ParseJournal
// does, and for a journal too large to be one.
Journal ReadJournal(const FolderHandle& folder);

}  // namespace quor
