// The commit of a run, and its recovery.
#include "engine/storage/folder_commit.h"

#include <algorithm>
#include <set>

#include "engine/error.h"
#include "engine/storage/commit_journal.h"
#include "engine/storage/file_io.h"
#include "engine/storage/folder_handle.h"
#include "engine/storage/temporary_names.h"
#include "engine/text/path_text.h"

namespace quor {

namespace fs = std::filesystem;

namespace {

bool Exists(const FolderHandle& folder, const fs::path& relative) {
  return folder.KindOf(relative) != FileKind::kMissing;
}

void WriteJournal(const FolderHandle& folder, const Journal& journal) {
  const std::string text = SerializeJournal(journal);
  // The temporary name bears this run's token: a file there is left from its own earlier try.
  const fs::path temporary = TemporaryPath(kJournalFileName, journal.token);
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

// Puts back what the moves of `journal` changed. Each step looks at what is on disk, so that
// undoing again after an interruption is safe.
void Undo(const FolderHandle& folder, Journal journal) {
  if (journal.state != JournalState::kUndo) {
    journal.state = JournalState::kUndo;
    WriteJournal(folder, journal);
  }
  for (auto it = journal.moves.rbegin(); it != journal.moves.rend(); ++it) {
    const fs::path setAside = SetAsidePath(it->finalName, journal.token);
    const bool newFileInPlace = !Exists(folder, it->temporaryName) && (Exists(folder, setAside) || !it->replacesOld);
    if (newFileInPlace) folder.Remove(it->finalName);
    if (Exists(folder, setAside)) folder.Rename(setAside, it->finalName);
    folder.Remove(it->temporaryName);
  }
  for (auto it = journal.newFolders.rbegin(); it != journal.newFolders.rend(); ++it) folder.Remove(*it);
  SyncFolders(folder, FoldersOf(journal));
  folder.Remove(kJournalFileName);
  folder.SyncFolder();
}

// The new 05.CMP is in place: only the set-aside files and the journal are left to remove.
void Finish(const FolderHandle& folder, const Journal& journal) {
  for (const JournalMove& move : journal.moves) {
    folder.Remove(SetAsidePath(move.finalName, journal.token));
    folder.Remove(move.temporaryName);
  }
  folder.Remove(kJournalFileName);
  folder.SyncFolder();
}

void MoveIntoPlace(const FolderHandle& folder, const Journal& journal, const JournalMove& move) {
  if (move.replacesOld) folder.Rename(move.finalName, SetAsidePath(move.finalName, journal.token));
  folder.Rename(move.temporaryName, move.finalName);
}

// A folder, link or anything but a file where a new file must go, or anything but a folder
// where its folder must go, stops the commit before anything moves.
void CheckNothingInTheWay(const FolderHandle& folder, const Journal& journal) {
  for (const JournalMove& move : journal.moves) {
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
    journal.moves.push_back({move.temporaryName, move.finalName, Exists(folder, move.finalName)});
  }
  journal.newFolders = MissingFolders(folder, moves);
  CheckNothingInTheWay(folder, journal);

  folder.SyncFileSystem();
  try {
    WriteJournal(folder, journal);
    for (const fs::path& f : journal.newFolders) folder.MakeFolder(f);
    for (std::size_t i = 0; i + 1 < journal.moves.size(); ++i) MoveIntoPlace(folder, journal, journal.moves[i]);
    SyncFolders(folder, FoldersOf(journal));
    MoveIntoPlace(folder, journal, journal.moves.back());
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
  const Journal journal = ReadJournal(folder);
  const fs::path& newIndex = journal.moves.back().temporaryName;
  if (journal.state == JournalState::kCommit && !Exists(folder, newIndex)) {
    Finish(folder, journal);
    return FolderRepair{FolderRepairKind::kCommitFinished, journal.moves.back().finalName};
  }
  Undo(folder, journal);
  return FolderRepair{FolderRepairKind::kCommitUndone, journal.moves.back().finalName};
}

}  // namespace quor
