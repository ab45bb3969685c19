// A batch run without a window.
#include "engine/batch_run.h"

#include <algorithm>
#include <system_error>

#include "engine/error.h"
#include "index/index_file.h"

namespace quor {

namespace fs = std::filesystem;

namespace {

// Appends to the whole file name, so 05.CMP becomes 05.CMP.quor-part in the same folder and the
// later move is a plain rename.
fs::path WithTemporarySuffix(fs::path path) {
  path += kTemporarySuffix;
  return path;
}

void MoveIntoPlace(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) throw Error(ErrorKind::kWriteFailed, to.string(), "cannot move the new file into place: " + ec.message());
}

}  // namespace

BatchRun::BatchRun(const RunSettings& settings, std::span<const RunEntry> entries, IndexReader* openedIndex)
    : settings_(settings) {
  try {
    // Must run before create_directories: only folders that are still missing are noted, and
    // Cancel removes only noted ones.
    NoteFoldersToCreate(settings.outputFolder);
    std::error_code ec;
    fs::create_directories(settings.outputFolder, ec);
    if (!fs::is_directory(settings.outputFolder)) {
      throw Error(ErrorKind::kOpenFailed, settings.outputFolder.string(), ec ? ec.message() : "is not a folder");
    }
    TZD_CompressFileThread::SetType1Parameters(settings.maxChars, settings.threshold);
    jobs_.reserve(entries.size());
    for (const RunEntry& entry : entries) {
      // Tests whether a position is present, not its value, so position 0 also means carried over.
      if (entry.directoryPosition) {
        if (openedIndex == nullptr) throw Error(ErrorKind::kOther, entry.entryName, "carried over without an opened index");
        jobs_.push_back(TZD_CompressFileThread::CreateCarriedOver(*openedIndex, *entry.directoryPosition));
        continue;
      }
      // An entry name may bring subfolders: for a/b/c.dat with neither present, this notes a/b and
      // then a, and stops at the output folder, which exists by now.
      NoteFoldersToCreate((settings.outputFolder / fs::path(entry.entryName)).parent_path());
      auto job = TZD_CompressFileThread::Create(entry.sourcePath, settings.outputFolder, entry.entryName, settings.typeCode);
      job->SetGzipMode(settings.gzipMode);
      job->SetWritePath(WithTemporarySuffix(job->OutputPath()));
      totalChunks_ += job->ChunkCount();
      jobs_.push_back(std::move(job));
    }
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the undoing has to
    // happen here.
    Cancel();
    throw;
  }
}

BatchRun::~BatchRun() {
  if (!settled_) Cancel();
}

void BatchRun::NoteFoldersToCreate(const fs::path& folder) {
  for (fs::path f = folder; !f.empty() && !fs::exists(f); f = f.parent_path()) {
    if (std::find(createdFolders_.begin(), createdFolders_.end(), f) == createdFolders_.end()) createdFolders_.push_back(f);
    // A root is its own parent; without this check a root that does not exist would keep the loop
    // going forever.
    if (f == f.parent_path()) break;
  }
}

// A folder's path is longer than its parent's, so sorting by length puts out/a/b before out/a,
// which is empty only once out/a/b is gone.
void BatchRun::RemoveCreatedFolders() {
  // Deepest first, and only when empty: a folder the run made holds nothing else.
  std::sort(createdFolders_.begin(), createdFolders_.end(),
            [](const fs::path& a, const fs::path& b) { return a.native().size() > b.native().size(); });
  for (const fs::path& f : createdFolders_) {
    std::error_code ignored;
    fs::remove(f, ignored);  // fails, as it should, when the folder is not empty
  }
  createdFolders_.clear();
}

RunProgress BatchRun::Tick(int jobLimit) {
  RunProgress progress;
  progress.totalChunks = totalChunks_;
  // Running jobs are counted over the whole list before any is started; otherwise one further down
  // would be missed and the limit exceeded. With a limit of 3 and 2 running, one more starts.
  for (const auto& job : jobs_) {
    if (job->CarriedOver()) continue;
    progress.chunksDone += job->ChunksDone();
    if (job->Started() && !job->Finished()) ++progress.running;
  }
  // Stays true when every job is carried over, so such a run is finished at its first tick.
  bool allEnded = true;
  for (const auto& job : jobs_) {
    if (job->CarriedOver()) continue;
    if (!job->Started() && progress.running < jobLimit) {
      job->Start();
      ++progress.running;
    }
    if (!job->Started() || !job->Finished()) allEnded = false;
  }
  progress.finished = allEnded;
  return progress;
}

std::vector<RunFailure> BatchRun::Failures() const {
  std::vector<RunFailure> failures;
  for (const auto& job : jobs_) {
    if (job->Finished() && job->Failure()) failures.push_back({job->EntryName(), *job->Failure()});
  }
  return failures;
}

void BatchRun::Commit() {
  try {
    std::vector<IndexEntryToWrite> entries;
    entries.reserve(jobs_.size());
    for (const auto& job : jobs_) {
      if (!job->IsDone() || job->Failure()) {
        throw Error(ErrorKind::kOther, job->EntryName(), "is not finished; no index is written");
      }
      entries.push_back({job->EntryName(), job->TypeCode(), job->Header()});
    }
    const fs::path temporaryIndex = WithTemporarySuffix(IndexPath());
    // Written before any data file moves, so a failure here leaves the existing files untouched.
    // The offsets are in the order of jobs_, which the loop at the end relies on.
    const std::vector<std::uint32_t> offsets = WriteIndexFile(temporaryIndex, entries);
    for (const auto& job : jobs_) {
      if (!job->CarriedOver()) MoveIntoPlace(job->WritePath(), job->OutputPath());
    }
    MoveIntoPlace(temporaryIndex, IndexPath());
    for (std::size_t i = 0; i < jobs_.size(); ++i) jobs_[i]->SetHeaderOffset(static_cast<std::int32_t>(offsets[i]));
  } catch (...) {
    Cancel();
    throw;
  }
  settled_ = true;
}

// Jobs are stopped and their files deleted first, because a folder can be removed only once it is
// empty.
void BatchRun::Cancel() {
  for (const auto& job : jobs_) job->StopAndDeleteOutput();
  std::error_code ignored;
  fs::remove(WithTemporarySuffix(IndexPath()), ignored);
  RemoveCreatedFolders();
  settled_ = true;
}

}  // namespace quor
