// A batch run without a window: one compression job per entry, a bounded number running at
// once, started in list order, and 05.CMP written from the finished jobs in list order.
// The caller drives it with Tick() on its own clock (the window's timer, the command line's
// redraw loop); nothing here calls back per chunk.
//
// A run loses nothing: jobs write their data files under temporary names, and only when every
// job has finished are the data files moved into place and the new 05.CMP written last. A run
// that is cancelled or fails leaves the output folder as it was: the old 05.CMP, the data
// files it refers to, and no files or folders of the run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/compress_job.h"

namespace quor {

class IndexReader;

// One entry of the run, in list order.
struct RunEntry {
  std::string entryName;
  std::filesystem::path sourcePath;                // a new file
  std::optional<std::uint64_t> directoryPosition;  // or an entry carried over from the opened index
};

struct RunSettings {
  std::filesystem::path outputFolder;
  std::uint16_t typeCode = 0;  // 1, 2 or 0x0102
  std::string gzipMode;        // see MakeGzipMode
  int maxChars = 168;          // Type 1.0
  int threshold = 3;           // Type 1.0
};

// What a tick sees.
struct RunProgress {
  std::int64_t chunksDone = 0;
  std::int64_t totalChunks = 0;
  int running = 0;        // started jobs that have not ended
  bool finished = false;  // every job has ended
};

// A job that ended by an error.
struct RunFailure {
  std::string entryName;
  JobFailure failure;
};

// The index's name in the output folder.
inline constexpr const char* kIndexFileName = "05.CMP";
// Appended to the names of the files a run writes until it moves them into place.
inline constexpr const char* kTemporarySuffix = ".quor-part";

class BatchRun {
 public:
  // Creates the output folder if needed and every job, suspended: a new-file job measures its
  // source, a carried-over job copies its record out of `openedIndex`. Throws quor::Error at
  // the first entry that cannot be set up, after undoing what was created.
  BatchRun(const RunSettings& settings, std::span<const RunEntry> entries, IndexReader* openedIndex);
  // A run neither committed nor cancelled is cancelled.
  ~BatchRun();
  BatchRun(const BatchRun&) = delete;
  BatchRun& operator=(const BatchRun&) = delete;

  // Starts jobs in list order while fewer than `jobLimit` started jobs are unfinished, and
  // gives the progress. A job with an empty source is started like any other, so that every
  // entry the index lists has its data file.
  RunProgress Tick(int jobLimit);

  // Jobs that ended by an error so far, in list order.
  std::vector<RunFailure> Failures() const;

  // After the run finished without failures: moves the data files into place and writes the
  // new 05.CMP, replacing the old one. Throws quor::Error (the run is then cancelled).
  void Commit();

  // Stops every job, waits for each, and removes every file and folder the run created.
  void Cancel();

  const std::vector<std::unique_ptr<TZD_CompressFileThread>>& jobs() const { return jobs_; }
  std::int64_t totalChunks() const { return totalChunks_; }
  std::filesystem::path IndexPath() const { return settings_.outputFolder / kIndexFileName; }

 private:
  void NoteFoldersToCreate(const std::filesystem::path& folder);
  void RemoveCreatedFolders();

  RunSettings settings_;
  std::vector<std::unique_ptr<TZD_CompressFileThread>> jobs_;
  std::int64_t totalChunks_ = 0;
  std::vector<std::filesystem::path> createdFolders_;  // folders that did not exist before the run
  bool settled_ = false;                                // committed or cancelled
};

}  // namespace quor
