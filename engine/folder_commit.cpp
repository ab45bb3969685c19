// The commit of a run, and its recovery.
#include "engine/folder_commit.h"

#include <algorithm>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/error.h"
#include "engine/fault_injection.h"
#include "engine/file_io.h"
#include "engine/path_text.h"
#include "engine/temporary_names.h"

namespace quor {

namespace fs = std::filesystem;

namespace {

constexpr const char* kJournalMagic = "quor commit journal 1";

enum class JournalState { kCommit, kUndo };

struct JournalMove {
  fs::path temporaryName;    // relative to the folder
  fs::path finalName;        // relative to the folder
  bool replacesOld = false;  // a file stood at the final name and is set aside
};

struct Journal {
  std::string token;
  JournalState state = JournalState::kCommit;
  std::vector<JournalMove> moves;     // the new 05.CMP last
  std::vector<fs::path> newFolders;  // made by the commit, parents first; relative to the folder
};

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Names are written with their length in front, so that any byte may appear in them.
std::string Name(const fs::path& path) {
  const std::string name = GenericPathText(path);
  return std::to_string(name.size()) + " " + name;
}

std::string SerializeJournal(const Journal& journal) {
  std::string text = std::string(kJournalMagic) + "\n";
  text += "token " + journal.token + "\n";
  text += journal.state == JournalState::kCommit ? "state commit\n" : "state undo\n";
  for (const fs::path& f : journal.newFolders) text += "d " + Name(f) + "\n";
  for (const JournalMove& move : journal.moves) {
    text += (move.replacesOld ? "+ " : "- ") + Name(move.temporaryName) + " " + Name(move.finalName) + "\n";
  }
  return text;
}

Journal ParseJournal(const fs::path& path) {
  InputFile file(path);
  std::string text(file.size(), '\0');
  file.ReadExact(std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size()));
  const auto damaged = [&] {
    return Error(ErrorKind::kDamagedIndex, PathText(path), "commit journal is damaged; the folder needs a look by hand");
  };
  std::istringstream in(text);
  std::string line;
  Journal journal;
  if (!std::getline(in, line) || line != kJournalMagic) throw damaged();
  if (!std::getline(in, line) || line.rfind("token ", 0) != 0) throw damaged();
  journal.token = line.substr(6);
  if (!std::getline(in, line) || (line != "state commit" && line != "state undo")) throw damaged();
  journal.state = line == "state commit" ? JournalState::kCommit : JournalState::kUndo;
  const auto readName = [&] {
    std::size_t length = 0;
    if (!(in >> length) || in.get() != ' ' || length == 0 || length > text.size()) throw damaged();
    std::string name(length, '\0');
    if (!in.read(name.data(), static_cast<std::streamsize>(length))) throw damaged();
    return PathFromText(name);
  };
  char flag = 0;
  while (in >> flag) {
    if (flag == 'd') {
      journal.newFolders.push_back(readName());
    } else if (flag == '+' || flag == '-') {
      JournalMove move;
      move.replacesOld = flag == '+';
      move.temporaryName = readName();
      if (in.get() != ' ') throw damaged();
      move.finalName = readName();
      journal.moves.push_back(std::move(move));
    } else {
      throw damaged();
    }
    if (in.get() != '\n') throw damaged();
  }
  if (journal.moves.empty() || journal.token.empty()) throw damaged();
  return journal;
}

void WriteJournal(const fs::path& folder, const Journal& journal) {
  const std::string text = SerializeJournal(journal);
  const fs::path path = folder / kJournalFileName;
  const fs::path temporary = TemporaryPath(path, journal.token);
  WriteDurableFile(temporary, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  RenameFile(temporary, path);
  SyncFolder(folder);
}

// Every folder that holds a final name, the output folder first.
std::set<fs::path> FoldersOf(const fs::path& folder, const Journal& journal) {
  std::set<fs::path> folders{folder};
  for (const JournalMove& move : journal.moves) folders.insert((folder / move.finalName).parent_path());
  return folders;
}

// Only the folders that are there: an undo may have removed the ones the commit made.
void SyncFolders(const std::set<fs::path>& folders) {
  for (const fs::path& f : folders) {
    if (Exists(f)) SyncFolder(f);
  }
}

// Puts back what the moves of `journal` changed. Each step looks at what is on disk, so that
// undoing again after an interruption is safe.
void Undo(const fs::path& folder, Journal journal) {
  if (journal.state != JournalState::kUndo) {
    journal.state = JournalState::kUndo;
    WriteJournal(folder, journal);
  }
  for (auto it = journal.moves.rbegin(); it != journal.moves.rend(); ++it) {
    const fs::path finalPath = folder / it->finalName;
    const fs::path temporary = folder / it->temporaryName;
    const fs::path setAside = SetAsidePath(finalPath, journal.token);
    const bool newFileInPlace = !Exists(temporary) && (Exists(setAside) || !it->replacesOld);
    if (newFileInPlace) RemovePath(finalPath);
    if (Exists(setAside)) RenameFile(setAside, finalPath);
    RemovePath(temporary);
  }
  for (auto it = journal.newFolders.rbegin(); it != journal.newFolders.rend(); ++it) RemovePath(folder / *it);
  SyncFolders(FoldersOf(folder, journal));
  RemovePath(folder / kJournalFileName);
  SyncFolder(folder);
}

// The new 05.CMP is in place: only the set-aside files and the journal are left to remove.
void Finish(const fs::path& folder, const Journal& journal) {
  for (const JournalMove& move : journal.moves) {
    RemovePath(SetAsidePath(folder / move.finalName, journal.token));
    RemovePath(folder / move.temporaryName);
  }
  RemovePath(folder / kJournalFileName);
  SyncFolder(folder);
}

void MoveIntoPlace(const fs::path& folder, const Journal& journal, const JournalMove& move) {
  const fs::path finalPath = folder / move.finalName;
  if (move.replacesOld) RenameFile(finalPath, SetAsidePath(finalPath, journal.token));
  RenameFile(folder / move.temporaryName, finalPath);
}

// A folder (or anything but a file) where a new file must go would be moved aside with
// everything in it, and a file where its folder must go stops the move; refuse before
// anything moves.
void CheckNothingInTheWay(const fs::path& folder, const Journal& journal) {
  for (const JournalMove& move : journal.moves) {
    const fs::path finalPath = folder / move.finalName;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(finalPath, ec);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
      throw Error(ErrorKind::kWriteFailed, PathText(finalPath),
                  "is in the way of a new file (it is not a regular file); move it and run again");
    }
    for (fs::path f = move.finalName.parent_path(); !f.empty(); f = f.parent_path()) {
      if (Exists(folder / f) && !fs::is_directory(folder / f, ec)) {
        throw Error(ErrorKind::kWriteFailed, PathText(folder / f),
                    "is in the way of the folder of " + GenericPathText(move.finalName) + "; move it and run again");
      }
    }
  }
}

// The entry folders that are missing, parents first.
std::vector<fs::path> MissingFolders(const fs::path& folder, const std::vector<FileMove>& moves) {
  std::vector<fs::path> missing;
  for (const FileMove& move : moves) {
    std::vector<fs::path> chain;
    for (fs::path f = move.finalName.parent_path(); !f.empty() && !Exists(folder / f); f = f.parent_path()) {
      chain.push_back(f);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
      if (std::find(missing.begin(), missing.end(), *it) == missing.end()) missing.push_back(*it);
    }
  }
  return missing;
}

void MakeFolder(const fs::path& path) {
  CheckFileOperation(FileOperation::kWrite, path);
  std::error_code ec;
  fs::create_directory(path, ec);
  if (ec) throw Error(ErrorKind::kWriteFailed, PathText(path), "cannot make the folder: " + ec.message());
}

}  // namespace

void CommitFolder(const fs::path& folder, const std::string& token, const std::vector<FileMove>& moves) {
  Journal journal;
  journal.token = token;
  for (const FileMove& move : moves) {
    journal.moves.push_back({move.temporaryName, move.finalName, Exists(folder / move.finalName)});
  }
  journal.newFolders = MissingFolders(folder, moves);
  CheckNothingInTheWay(folder, journal);

  SyncFileSystem(folder);
  try {
    WriteJournal(folder, journal);
    for (const fs::path& f : journal.newFolders) MakeFolder(folder / f);
    for (std::size_t i = 0; i + 1 < journal.moves.size(); ++i) MoveIntoPlace(folder, journal, journal.moves[i]);
    SyncFolders(FoldersOf(folder, journal));
    MoveIntoPlace(folder, journal, journal.moves.back());
    SyncFolder(folder);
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

std::optional<std::string> RecoverInterruptedCommit(const fs::path& folder) {
  const fs::path journalPath = folder / kJournalFileName;
  if (!Exists(journalPath)) return std::nullopt;
  const Journal journal = ParseJournal(journalPath);
  const fs::path newIndex = folder / journal.moves.back().temporaryName;
  if (journal.state == JournalState::kCommit && !Exists(newIndex)) {
    Finish(folder, journal);
    return "finished a commit that was interrupted: the new " + PathText(journal.moves.back().finalName) +
           " and its data files are in place";
  }
  Undo(folder, journal);
  return "undid a commit that was interrupted: the old " + PathText(journal.moves.back().finalName) +
         " and its data files are as they were";
}

}  // namespace quor
