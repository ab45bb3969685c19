// The commit journal's text.
#include "engine/storage/commit_journal.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

#include "engine/error.h"
#include "engine/storage/file_io.h"
#include "engine/storage/folder_handle.h"
#include "engine/storage/temporary_names.h"
#include "engine/text/entry_path.h"
#include "engine/text/path_text.h"

namespace quor {

namespace fs = std::filesystem;

namespace {

// Written and compared as a whole line, so a journal with any other header is refused as damaged.
constexpr const char* kJournalMagic = "quor commit journal 2";

// Far more than the moves of a map set with a hundred thousand files take.
constexpr std::uint64_t kMaxJournalSize = 64 << 20;

Error DamagedJournal(const fs::path& path) {
  return Error(ErrorKind::kDamagedIndex, PathText(path), "commit journal is damaged; the folder needs a look by hand");
}

// The length counts bytes, so a name with spaces or line breaks reads back whole: "maps/a.dat"
// becomes "10 maps/a.dat".
std::string Name(const fs::path& path) {
  const std::string name = GenericPathText(path);
  return std::to_string(name.size()) + " " + name;
}

// The token names the run's set-aside files: only hex digits, so that it cannot lead elsewhere.
bool IsToken(std::string_view token) {
  return !token.empty() && token.size() <= 32 &&
         std::all_of(token.begin(), token.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

// The first three lines have a fixed order that ParseJournal relies on. A move that replaces a
// file, from "t1" to "a.dat" with size 10 and time 5, gives "+ 2 t1 5 a.dat 10 5". A journal
// without moves can be written but is refused on reading.
std::string SerializeJournal(const Journal& journal) {
  std::string text = std::string(kJournalMagic) + "\n";
  text += "token " + journal.token + "\n";
  text += journal.state == JournalState::kCommit ? "state commit\n" : "state undo\n";
  for (const fs::path& f : journal.newFolders) text += "d " + Name(f) + "\n";
  for (const JournalMove& move : journal.moves) {
    text += (move.replacesOld ? "+ " : "- ") + Name(move.temporaryName) + " " + Name(move.finalName) + " " +
            std::to_string(move.newSize) + " " + std::to_string(move.newModified) + "\n";
  }
  return text;
}

Journal ParseJournal(std::string_view text, const fs::path& path) {
  const auto damaged = [&] { return DamagedJournal(path); };
  std::istringstream in{std::string(text)};
  std::string line;
  Journal journal;
  if (!std::getline(in, line) || line != kJournalMagic) throw damaged();
  if (!std::getline(in, line) || line.rfind("token ", 0) != 0) throw damaged();
  journal.token = line.substr(6);
  if (!IsToken(journal.token)) throw damaged();
  if (!std::getline(in, line) || (line != "state commit" && line != "state undo")) throw damaged();
  // The line above let only two texts through, so anything but commit is undo.
  journal.state = line == "state commit" ? JournalState::kCommit : JournalState::kUndo;
  const auto readName = [&] {
    std::size_t length = 0;
    // Exactly one space is taken after the length, so spaces at the start of a name survive. The
    // length is held against the text's size before the buffer is made, so a damaged number cannot
    // ask for a huge one.
    if (!(in >> length) || in.get() != ' ' || length == 0 || length > text.size()) throw damaged();
    std::string name(length, '\0');
    if (!in.read(name.data(), static_cast<std::streamsize>(length))) throw damaged();
    std::optional<fs::path> relative = RelativePathOf(name);
    if (!relative) throw damaged();
    return std::move(*relative);
  };
  char flag = 0;
  // Reading the flag skips white space, and the loop ends when nothing else is left.
  while (in >> flag) {
    if (flag == 'd') {
      journal.newFolders.push_back(readName());
    } else if (flag == '+' || flag == '-') {
      JournalMove move;
      move.replacesOld = flag == '+';
      move.temporaryName = readName();
      if (in.get() != ' ') throw damaged();
      move.finalName = readName();
      // The single spaces are checked by hand because reading a number would skip any white space
      // before it.
      if (in.get() != ' ' || !(in >> move.newSize) || in.get() != ' ' || !(in >> move.newModified)) throw damaged();
      // A run writes its new files in the folder itself, under names of its own.
      if (move.temporaryName.has_parent_path() || !IsTemporaryName(PathText(move.temporaryName))) throw damaged();
      journal.moves.push_back(std::move(move));
    } else {
      throw damaged();
    }
    // Each line must end in a line break, the last one too, so a journal cut off within its last
    // line is refused even if the numbers read so far look whole.
    if (in.get() != '\n') throw damaged();
  }
  // The new 05.CMP is itself a move, so a journal without moves describes no commit.
  if (journal.moves.empty()) throw damaged();
  return journal;
}

Journal ReadJournal(const FolderHandle& folder) {
  InputFile file(folder, kJournalFileName);
  // Tested before the buffer is made, so an oversized file is refused without being loaded.
  if (file.size() > kMaxJournalSize) throw DamagedJournal(file.path());
  std::string text(static_cast<std::size_t>(file.size()), '\0');
  file.ReadExact(std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size()));
  return ParseJournal(text, file.path());
}

}  // namespace quor
