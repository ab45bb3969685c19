// Fuzz target of the tidy-up a command makes in an output folder that a run left behind: the
// input is a crafted folder (what lies at the lock file's name, whether an entry folder is a
// link, and the commit journal's text). Whatever the folder holds, the tidy-up never crashes,
// never changes anything outside the folder, and a journal it accepts names only plain names
// inside the folder and reads back the same when written again.
#include <map>
#include <string>

#include "engine/error.h"
#include "engine/storage/commit_journal.h"
#include "engine/storage/folder_lock.h"
#include "engine/storage/temporary_names.h"
#include "engine/text/entry_path.h"
#include "engine/text/path_text.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;
using quor::fuzz::Require;

// Every file below `folder` with its bytes, and every link with its target.
std::map<std::string, std::string> Contents(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().lexically_relative(folder).generic_string();
    if (it->is_symlink(ec)) {
      contents[name] = "-> " + fs::read_symlink(it->path(), ec).string();
    } else if (it->is_regular_file(ec)) {
      std::FILE* file = std::fopen(it->path().c_str(), "rb");
      std::string bytes;
      for (int c; file && (c = std::fgetc(file)) != EOF;) bytes += static_cast<char>(c);
      if (file) std::fclose(file);
      contents[name] = bytes;
    } else {
      contents[name] = "folder";
    }
  }
  return contents;
}

void Write(const fs::path& path, const std::string& text) {
  Require(quor::fuzz::WriteScratchFile(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}),
          "cannot write to the scratch folder");
}

void CheckAcceptedJournal(const quor::Journal& journal) {
  Require(!journal.moves.empty(), "a journal without moves is accepted");
  for (const quor::JournalMove& move : journal.moves) {
    Require(quor::RelativePathOf(quor::GenericPathText(move.finalName)).has_value(), "a final name leads outside");
    Require(!move.temporaryName.has_parent_path() && quor::IsTemporaryName(quor::PathText(move.temporaryName)),
            "a temporary name is not one a run makes");
  }
  for (const fs::path& f : journal.newFolders) {
    Require(quor::RelativePathOf(quor::GenericPathText(f)).has_value(), "a new folder leads outside");
  }
  const quor::Journal again = quor::ParseJournal(quor::SerializeJournal(journal), "again");
  Require(again.token == journal.token && again.state == journal.state && again.moves.size() == journal.moves.size() &&
              again.newFolders == journal.newFolders,
          "an accepted journal reads back otherwise when written again");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t setup = data[0];
  const std::string journalText(reinterpret_cast<const char*>(data + 1), size - 1);

  try {
    CheckAcceptedJournal(quor::ParseJournal(journalText, "journal"));
  } catch (const quor::Error& e) {
    Require(e.kind() == quor::ErrorKind::kDamagedIndex, "a journal is refused with another error than damage");
  }

  quor::fuzz::ClearScratchFolder();
  const fs::path out = quor::fuzz::ScratchFolder() / "out";
  const fs::path outside = quor::fuzz::ScratchFolder() / "outside";
  Write(outside / "victim", "keep me");
  Write(outside / "IDX" / "B.IDX", "keep me too");
  Write(out / "05.CMP", "index");
  Write(out / "A.DAT", "data");
  Write(out / "0123456789ab-1.quor-part", "new data");
  Write(out / "0123456789ab-index.quor-part", "new index");
  Write(out / quor::kJournalFileName, journalText);
  std::error_code ec;
  switch (setup & 3) {
    case 1:
      Write(out / quor::kLockFileName, "process 1 on nowhere\n");  // left by a process that died
      break;
    case 2:
      fs::create_symlink(outside / "victim", out / quor::kLockFileName, ec);
      break;
    case 3:
      fs::create_hard_link(outside / "victim", out / quor::kLockFileName, ec);
      break;
  }
  if (setup & 4) {
    fs::create_directory_symlink(outside / "IDX", out / "IDX", ec);
  } else {
    Write(out / "IDX" / "B.IDX", "entry");
  }

  const auto before = Contents(outside);
  quor::RecoverFolderIfIdle(out);
  Require(Contents(outside) == before, "the tidy-up changed something outside the folder");
  return 0;
}
