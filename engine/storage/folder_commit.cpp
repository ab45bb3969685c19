// The commit of a run, and its recovery.
#include "engine/storage/folder_commit.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/error.h"
#include "engine/storage/commit_journal.h"
#include "engine/storage/file_io.h"
#include "engine/storage/file_stamp.h"
#include "engine/storage/folder_handle.h"
#include "engine/storage/folder_listing.h"
#include "engine/storage/temporary_names.h"
#include "engine/text/path_text.h"

namespace quor {

namespace fs = std::filesystem;

namespace {

// The longest name of a file or folder that file systems hold: bytes on POSIX systems, UTF-16
// units on Windows.
constexpr std::size_t kMaxNameLength = 255;

bool Exists(const FolderHandle& folder, const fs::path& relative) {
  return folder.KindOf(relative) != FileKind::kMissing;
}

void WriteJournal(const FolderHandle& folder, const Journal& journal) {
  const std::string text = SerializeJournal(journal);
  // The temporary name bears this run's token: a file there is left from its own earlier try.
  const fs::path temporary = TemporaryPath(journal.token, kJournalRole);
  if (folder.KindOf(temporary) != FileKind::kMissing) folder.Remove(temporary);
  WriteDurableFile(folder, temporary, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  try {
    folder.Rename(temporary, kJournalFileName);
  } catch (const Error&) {
    try {
      folder.Remove(temporary);
    } catch (const Error&) {
      // The next command in the folder removes it.
    }
    throw;
  }
  folder.SyncFolder();
}

// Every folder that holds a final name, the output folder itself first.
std::set<fs::path> FoldersOf(const Journal& journal) {
  std::set<fs::path> folders{fs::path()};
  for (const JournalMove& move : journal.moves) folders.insert(move.finalName.parent_path());
  return folders;
}

// Only the folders that are there: an undo may have removed the ones the commit made.
void SyncFolders(const FolderHandle& folder, const std::set<fs::path>& folders) {
  for (const fs::path& f : folders) {
    if (f.empty() || folder.KindOf(f) == FileKind::kFolder) folder.SyncFolder(f);
  }
}

// Where the commit sets aside the file that move `i` replaces.
fs::path SetAsideOf(const Journal& journal, std::size_t i) {
  return SetAsidePath(journal.moves[i].finalName, journal.token, i);
}

// The new file of `move` as the journal noted it: a file at `relative` with its size and time.
bool IsTheNewFile(FolderListing& listing, const fs::path& relative, const JournalMove& move) {
  if (listing.KindOf(relative) != FileKind::kFile) return false;
  const FileStamp stamp = InputFile(listing.folder(), relative).Examine();
  return stamp.size == move.newSize && stamp.modified == move.newModified;
}

// What recovery does to one move, decided before anything moves.
struct MoveRepair {
  bool restoreSetAside = false;  // the old file goes back to the final name, over the new one
  bool removeNewFile = false;    // the new file at the final name goes (a move with nothing set aside)
  bool removeTemporary = false;  // the new file never moved: it goes from its temporary name
};

// How to put back `move`, or nothing when the folder does not look as the commit or an undo
// of it could have left it: a file at the final name that is not the run's would be removed, a
// set-aside file would be lost, or something other than a file lies where one is named (a
// link on the way included). The commit moved the new file from its temporary name to the
// final one, setting the old file aside first; an undo renames the old one back over it.
std::optional<MoveRepair> UndoOf(FolderListing& listing, const Journal& journal, std::size_t i) {
  const JournalMove& move = journal.moves[i];
  const FileKind temporary = listing.KindOf(move.temporaryName);
  const FileKind setAside = listing.KindOf(SetAsideOf(journal, i));
  const FileKind final = listing.KindOf(move.finalName);
  for (const FileKind kind : {temporary, setAside, final}) {
    if (kind != FileKind::kMissing && kind != FileKind::kFile) return std::nullopt;
  }
  const bool finalIsNew = final == FileKind::kFile && IsTheNewFile(listing, move.finalName, move);
  const bool hasTemporary = temporary == FileKind::kFile;
  if (move.replacesOld) {
    if (setAside == FileKind::kFile) {
      // Set aside, and the new file moved in or not yet.
      if (final == FileKind::kFile && !finalIsNew) return std::nullopt;
      return MoveRepair{true, false, hasTemporary};
    }
    // Not begun, or put back already: the old file is at its name.
    if (final != FileKind::kFile) return std::nullopt;
    return MoveRepair{false, false, hasTemporary};
  }
  if (setAside != FileKind::kMissing) return std::nullopt;
  if (final == FileKind::kMissing) return MoveRepair{false, false, hasTemporary};  // not begun, or put back already
  // Moved in: the file at the final name must be the new one, and its temporary name free.
  if (!finalIsNew || hasTemporary) return std::nullopt;
  return MoveRepair{false, true, false};
}

// The new folders of `journal` must be folders or gone: a link or file at such a name is not
// the run's to remove.
bool NewFoldersMatch(FolderListing& listing, const Journal& journal) {
  return std::all_of(journal.newFolders.begin(), journal.newFolders.end(), [&](const fs::path& f) {
    const FileKind kind = listing.KindOf(f);
    return kind == FileKind::kMissing || kind == FileKind::kFolder;
  });
}

Error JournalNotMatchingTheFolder(const FolderHandle& folder) {
  return Error(ErrorKind::kDamagedIndex, PathText(folder.PathOf(kJournalFileName)),
               "commit journal is damaged (it does not match the files in the folder); the folder needs a look by hand");
}

// Puts back what the moves of `journal` changed. Every move is checked against the folder
// before the first one is touched, and each step leaves the folder as a check would accept it,
// so that undoing again after an interruption is safe.
void Undo(const FolderHandle& folder, Journal journal) {
  std::vector<MoveRepair> repairs;
  repairs.reserve(journal.moves.size());
  FolderListing listing(folder);
  for (std::size_t i = 0; i < journal.moves.size(); ++i) {
    const std::optional<MoveRepair> repair = UndoOf(listing, journal, i);
    if (!repair) throw JournalNotMatchingTheFolder(folder);
    repairs.push_back(*repair);
  }
  if (!NewFoldersMatch(listing, journal)) throw JournalNotMatchingTheFolder(folder);
  if (journal.state != JournalState::kUndo) {
    journal.state = JournalState::kUndo;
    WriteJournal(folder, journal);
  }
  for (std::size_t i = journal.moves.size(); i-- > 0;) {
    const JournalMove& move = journal.moves[i];
    if (repairs[i].restoreSetAside) folder.Rename(SetAsideOf(journal, i), move.finalName);
    if (repairs[i].removeNewFile) folder.Remove(move.finalName);
    if (repairs[i].removeTemporary) folder.Remove(move.temporaryName);
  }
  // Children before their parents: a folder goes only once it is empty.
  for (auto it = journal.newFolders.rbegin(); it != journal.newFolders.rend(); ++it) folder.Remove(*it);
  SyncFolders(folder, FoldersOf(journal));
  folder.Remove(kJournalFileName);
  folder.SyncFolder();
}

// The new 05.CMP is in place: only the set-aside files and the journal are left to remove.
// Every new file must be at its final name, and nothing but files where the journal names them.
void Finish(const FolderHandle& folder, const Journal& journal) {
  FolderListing listing(folder);
  std::vector<fs::path> setAside;
  for (std::size_t i = 0; i < journal.moves.size(); ++i) {
    const JournalMove& move = journal.moves[i];
    fs::path setAsideName = SetAsideOf(journal, i);
    const FileKind setAsideKind = listing.KindOf(setAsideName);
    if (listing.KindOf(move.temporaryName) != FileKind::kMissing || !IsTheNewFile(listing, move.finalName, move) ||
        (setAsideKind != FileKind::kMissing && (setAsideKind != FileKind::kFile || !move.replacesOld))) {
      throw JournalNotMatchingTheFolder(folder);
    }
    if (setAsideKind == FileKind::kFile) setAside.push_back(std::move(setAsideName));
  }
  for (const fs::path& file : setAside) folder.Remove(file);
  folder.Remove(kJournalFileName);
  folder.SyncFolder();
}

void MoveIntoPlace(const FolderHandle& folder, const Journal& journal, std::size_t i) {
  const JournalMove& move = journal.moves[i];
  if (move.replacesOld) folder.Rename(move.finalName, SetAsideOf(journal, i));
  folder.Rename(move.temporaryName, move.finalName);
}

// A folder, link or anything but a file where a new file must go, or anything but a folder
// where its folder must go, stops the commit before anything moves.
void CheckNothingInTheWay(const FolderHandle& folder, const Journal& journal) {
  for (const JournalMove& move : journal.moves) {
    // A name the file system cannot hold would fail half way through the commit.
    fs::path upTo;
    for (const fs::path& part : move.finalName) {
      upTo /= part;
      if (part.native().size() > kMaxNameLength) {
        throw Error(ErrorKind::kWriteFailed, PathText(folder.PathOf(upTo)),
                    "the name " + PathText(part) + " is too long for a file system (" +
                        std::to_string(part.native().size()) + " characters; at most " +
                        std::to_string(kMaxNameLength) + ")");
      }
    }
    for (fs::path f = move.finalName.parent_path(); !f.empty(); f = f.parent_path()) {
      const FileKind kind = folder.KindOf(f);
      if (kind != FileKind::kMissing && kind != FileKind::kFolder) {
        throw Error(ErrorKind::kWriteFailed, PathText(folder.PathOf(f)),
                    "is in the way of the folder of " + GenericPathText(move.finalName) +
                        " (it is a file or a link); move it and run again");
      }
    }
    const FileKind kind = folder.KindOf(move.finalName);
    if (kind != FileKind::kMissing && kind != FileKind::kFile) {
      throw Error(ErrorKind::kWriteFailed, PathText(folder.PathOf(move.finalName)),
                  "is in the way of a new file (it is not a regular file); move it and run again");
    }
  }
}

// The entry folders that are missing, parents first.
std::vector<fs::path> MissingFolders(const FolderHandle& folder, const std::vector<FileMove>& moves) {
  std::vector<fs::path> missing;
  for (const FileMove& move : moves) {
    std::vector<fs::path> chain;
    for (fs::path f = move.finalName.parent_path(); !f.empty() && !Exists(folder, f); f = f.parent_path()) {
      chain.push_back(f);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      if (std::find(missing.begin(), missing.end(), *it) == missing.end()) missing.push_back(*it);
    }
  }
  return missing;
}

}  // namespace

void CommitFolder(const FolderHandle& folder, const std::string& token, const std::vector<FileMove>& moves) {
  Journal journal;
  journal.token = token;
  for (const FileMove& move : moves) {
    const FileStamp stamp = InputFile(folder, move.temporaryName).Examine();
    journal.moves.push_back(
        {move.temporaryName, move.finalName, Exists(folder, move.finalName), stamp.size, stamp.modified});
  }
  journal.newFolders = MissingFolders(folder, moves);
  CheckNothingInTheWay(folder, journal);

  folder.SyncFileSystem();
  try {
    WriteJournal(folder, journal);
    for (const fs::path& f : journal.newFolders) folder.MakeFolder(f);
    for (std::size_t i = 0; i + 1 < journal.moves.size(); ++i) MoveIntoPlace(folder, journal, i);
    SyncFolders(folder, FoldersOf(journal));
    MoveIntoPlace(folder, journal, journal.moves.size() - 1);
    folder.SyncFolder();
  } catch (const Error&) {
    try {
      Undo(folder, journal);
    } catch (const Error&) {
      // The journal stays; the next run or command in the folder undoes the rest.
    }
    throw;
  }
  try {
    Finish(folder, journal);
  } catch (const Error&) {
    // The commit stands; the next run or command in the folder removes what is left.
  }
}

std::optional<FolderRepair> RecoverInterruptedCommit(const FolderHandle& folder) {
  if (!Exists(folder, kJournalFileName)) return std::nullopt;
  Journal journal = ReadJournal(folder);
  const fs::path index = journal.moves.back().finalName;
  if (journal.state == JournalState::kCommit && !Exists(folder, journal.moves.back().temporaryName)) {
    Finish(folder, journal);
    return FolderRepair{FolderRepairKind::kCommitFinished, index, 0, {}};
  }
  Undo(folder, std::move(journal));
  return FolderRepair{FolderRepairKind::kCommitUndone, index, 0, {}};
}

}  // namespace quor
