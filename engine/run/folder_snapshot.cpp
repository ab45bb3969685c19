// Opening an output folder as one commit left it.
#include "engine/run/folder_snapshot.h"

#ifdef _WIN32
#include <cstdio>
#else
#include <sys/resource.h>
#endif

#include "engine/format/cmp_format.h"
#include "engine/storage/commit_watch.h"
#include "engine/storage/file_io.h"
#include "engine/storage/file_stamp.h"
#include "engine/text/path_text.h"

namespace quor {

namespace fs = std::filesystem;

namespace {

// Which file a name holds now, as far as a commit can change it: a rename puts another file there.
struct NameNow {
  std::optional<FileStamp> stamp;
  bool operator==(const NameNow&) const = default;
};

NameNow Look(const FolderHandle& folder, const fs::path& relative) {
  try {
    return {InputFile(folder, relative).Examine()};
  } catch (const Error&) {
    return {};
  }
}

// Every data file of a folder is open at once: as many files as the system lets a process have.
void AllowManyOpenFiles() {
#ifdef _WIN32
  _setmaxstdio(8192);
#else
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
#endif
}

struct Opened {
  FolderSnapshot snapshot;
  std::vector<std::pair<fs::path, NameNow>> names;  // every name opened, with what it held
};

Opened OpenEverything(const fs::path& path, const DataFileChoice& choose) {
  Opened opened;
  FolderSnapshot& s = opened.snapshot;
  s.folder = std::make_unique<FolderHandle>(path);
  IndexReader reader(*s.folder);
  opened.names.push_back({kIndexFileName, {reader.stamp()}});
  s.index = reader.ReadWhole();
  s.dataFiles.resize(s.index.directory.size());
  s.openFailures.resize(s.index.directory.size());
  for (std::size_t i = 0; i < s.index.directory.size(); ++i) {
    const std::optional<fs::path> name = choose(s.index, i);
    if (!name) continue;
    try {
      s.dataFiles[i] = std::make_shared<InputFile>(*s.folder, *name);
      opened.names.push_back({*name, {s.dataFiles[i]->Examine()}});
    } catch (const Error& e) {
      s.openFailures[i] = e;
      opened.names.push_back({*name, {}});
    }
  }
  return opened;
}

// The stamp's digest is of the bytes, which Look does not read.
bool SameFile(const NameNow& a, const NameNow& b) {
  if (a.stamp.has_value() != b.stamp.has_value()) return false;
  if (!a.stamp) return true;
  return a.stamp->identity == b.stamp->identity && a.stamp->size == b.stamp->size &&
         a.stamp->modified == b.stamp->modified;
}

bool StillNamed(const Opened& opened) {
  for (const auto& [name, then] : opened.names) {
    if (!SameFile(Look(*opened.snapshot.folder, name), then)) return false;
  }
  return true;
}

}  // namespace

FolderSnapshot OpenFolderSnapshot(const fs::path& folder, const DataFileChoice& choose,
                                  std::chrono::milliseconds patience) {
  AllowManyOpenFiles();
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const CommitWatch watch(folder, std::max(left, std::chrono::milliseconds(0)));
    Opened opened = OpenEverything(folder, choose);
    // No commit under way now, and every name still holds the file opened: the open files are
    // what the folder held at one moment between commits.
    if (!watch.CommitSeen() && StillNamed(opened)) return std::move(opened.snapshot);
    if (std::chrono::steady_clock::now() >= deadline) {
      throw Error(ErrorKind::kFolderBusy, PathText(folder),
                  "the folder kept changing while it was read; try again when no run is writing into it");
    }
  }
}

}  // namespace quor
