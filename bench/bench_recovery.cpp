// Recovering an interrupted commit, next to the system calls it cannot do without, measured in
// the same run on the same folder. Prints the figures and their ratios; checks nothing itself.
//
//   bench_recovery [--moves N] [--rounds N]
//
// A folder whose journal holds N moves (default 200,000, all in the folder itself), each the
// best of `rounds`:
//   undone    a journal whose moves were all put back already: recovery only checks the
//             folder and removes the journal; against asking the system about the three names
//             of every move, one question each (what the check costs without a listing);
//   half      a commit interrupted half way: half of the new files at their final names, half
//             still at their temporary ones, all of them removed by the undo; against removing
//             the same files one system call each (the floor of any undo).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/storage/commit_journal.h"
#include "engine/storage/file_io.h"
#include "engine/storage/file_stamp.h"
#include "engine/storage/folder_commit.h"
#include "engine/storage/folder_handle.h"
#include "engine/storage/temporary_names.h"

namespace {

namespace fs = std::filesystem;
using quor::bench::Clock;
using quor::bench::Since;

constexpr const char* kToken = "0123456789ab";

struct Settings {
  std::size_t moves = 200000;
  int rounds = 3;
};

Settings ParseSettings(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    const unsigned long value = std::strtoul(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--moves") == 0 && value > 1) {
      settings.moves = value;
    } else if (std::strcmp(argv[i], "--rounds") == 0 && value > 0) {
      settings.rounds = static_cast<int>(value);
    } else {
      std::fprintf(stderr, "usage: bench_recovery [--moves N] [--rounds N]\n");
      std::exit(2);
    }
  }
  return settings;
}

fs::path FinalName(std::size_t i) {
  char name[32];
  std::snprintf(name, sizeof name, "F%07zu.DAT", i);
  return name;
}

// A folder whose journal holds `moves` moves, the new 05.CMP last. With `movedIn`, the first
// half of the new files lie at their final names and the rest at their temporary ones, in a
// commit under way; without, nothing of the run is left and the journal is in undo.
quor::Journal MakeFolder(const fs::path& path, std::size_t moves, bool movedIn) {
  fs::remove_all(path);
  fs::create_directories(path);
  quor::Journal journal;
  journal.token = kToken;
  journal.state = movedIn ? quor::JournalState::kCommit : quor::JournalState::kUndo;
  const quor::FolderHandle folder(path);
  for (std::size_t i = 0; i < moves; ++i) {
    const bool last = i + 1 == moves;
    quor::JournalMove move;
    move.temporaryName = last ? quor::TemporaryPath(kToken, quor::kIndexRole) : quor::TemporaryPath(kToken, i);
    move.finalName = last ? fs::path("05.CMP") : FinalName(i);
    if (movedIn) {
      const fs::path at = i < moves / 2 ? move.finalName : move.temporaryName;
      quor::test::WriteFile(path / at, {});
      const quor::FileStamp stamp = quor::InputFile(folder, at).Examine();
      move.newSize = stamp.size;
      move.newModified = stamp.modified;
    }
    journal.moves.push_back(move);
  }
  const std::string text = quor::SerializeJournal(journal);
  quor::test::WriteFile(path / quor::kJournalFileName, quor::test::Bytes(text.begin(), text.end()));
  return journal;
}

double TimeRecovery(const fs::path& path) {
  const quor::FolderHandle folder(path);
  const auto start = Clock::now();
  const auto repair = quor::RecoverInterruptedCommit(folder);
  const double seconds = Since(start);
  if (!repair || fs::exists(path / quor::kJournalFileName)) {
    std::fprintf(stderr, "bench_recovery: the journal was not acted on\n");
    std::exit(1);
  }
  return seconds;
}

// The best of `rounds` measurements, each on a folder made anew by `prepare`.
double BestAfter(int rounds, auto prepare, auto measure) {
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    prepare();
    best = std::min(best, measure());
  }
  return best;
}

void Report(const char* name, std::size_t moves, double recovery, const char* baselineName, double baseline) {
  std::printf("%-7s %zu moves: recovery %.3f s (%.2f us a move); %s %.3f s; ratio %.2f\n", name, moves, recovery,
              recovery * 1e6 / static_cast<double>(moves), baselineName, baseline, recovery / baseline);
}

}  // namespace

int main(int argc, char** argv) {
  const Settings settings = ParseSettings(argc, argv);
  quor::test::TempDir temp;
  const fs::path path = temp.path() / "card";

  quor::Journal journal;
  const double undone = BestAfter(
      settings.rounds, [&] { journal = MakeFolder(path, settings.moves, false); }, [&] { return TimeRecovery(path); });
  const double asking = BestAfter(
      settings.rounds, [&] { journal = MakeFolder(path, settings.moves, false); },
      [&] {
        const quor::FolderHandle folder(path);
        const auto start = Clock::now();
        std::size_t found = 0;
        for (std::size_t i = 0; i < journal.moves.size(); ++i) {
          const quor::JournalMove& move = journal.moves[i];
          for (const fs::path& name :
               {move.temporaryName, quor::SetAsidePath(move.finalName, kToken, i), move.finalName}) {
            found += folder.KindOf(name) != quor::FileKind::kMissing;
          }
        }
        const double seconds = Since(start);
        if (found != 0) std::exit(1);
        return seconds;
      });
  Report("undone", settings.moves, undone, "asking per name", asking);

  const double half = BestAfter(
      settings.rounds, [&] { journal = MakeFolder(path, settings.moves, true); }, [&] { return TimeRecovery(path); });
  const double removing = BestAfter(
      settings.rounds, [&] { journal = MakeFolder(path, settings.moves, true); },
      [&] {
        const auto start = Clock::now();
        for (std::size_t i = 0; i < journal.moves.size(); ++i) {
          const quor::JournalMove& move = journal.moves[i];
          fs::remove(path / (i < journal.moves.size() / 2 ? move.finalName : move.temporaryName));
        }
        return Since(start);
      });
  Report("half", settings.moves, half, "removing the files", removing);
  return 0;
}
