// A batch: a run of the file list into an output folder, prepared only when nothing in it
// would lose data, and committed with everything it has to say. Both front ends drive runs
// through it and only gather input and present what it gives.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_report.h"
#include "batch/opened_index.h"
#include "engine/error.h"
#include "engine/run/compress_run.h"
#include "engine/run/run_settings.h"
#include "list/file_list.h"

namespace quor {

struct BatchRequest {
  const FileList* list = nullptr;
  const OpenedIndex* openedIndex = nullptr;  // the index whose entries are carried over; none for a new one
  std::filesystem::path outputFolder;
  CompressSettings settings;
  int workerCount = kDefaultWorkerCount;
  bool mayReplaceIndex = false;  // a 05.CMP in the output folder that is not extended may be replaced
  // For a front end that asks its user instead: called with such a 05.CMP when nothing else keeps
  // the run from starting (so that a No leaves nothing unsaid); true lets the run replace it.
  // Without it, or when it gives false, the index is a refusal.
  std::function<bool(const std::filesystem::path& index)> askReplaceIndex;
};

enum class CommitResult {
  kCommitted,           // the new 05.CMP and its data files are in place
  kRolledBack,          // the folder is as it was before the run
  kLeftForNextCommand,  // the commit's journal stays: the next run or command in the folder finishes or undoes it
};

struct CommitOutcome {
  CommitResult result = CommitResult::kCommitted;
  std::optional<Error> failure;  // why the commit failed, unless committed
  std::vector<Notice> notices;   // for a committed run
};

class Batch {
 public:
  Batch(std::unique_ptr<CompressRun> run, std::vector<Notice> notices, std::vector<std::string> replacedEntries,
        std::vector<Notice> replacements);

  // The run, to start, watch, stop or cancel; Commit is the batch's.
  CompressRun& run() { return *run_; }
  const CompressRun& run() const { return *run_; }

  // What preparing found: carried-over entries without a data file or a "BCMP" record, and an
  // interrupted earlier run finished or undone in the folder.
  const std::vector<Notice>& notices() const { return notices_; }

  // After a run that finished with no failure: CompressRun::Commit, with what it did. May be
  // called on another thread than the owner's, while the owner asks nothing else of the batch.
  CommitOutcome Commit();

 private:
  std::unique_ptr<CompressRun> run_;
  std::vector<Notice> notices_;
  std::vector<std::string> replacedEntries_;  // entry names of the 05.CMP the run replaces
  std::vector<Notice> replacements_;
};

struct Preparation {
  std::vector<Refusal> refusals;  // every reason the run may not start; nothing was written
  std::unique_ptr<Batch> batch;   // set exactly when there is no refusal
};

// Checks the request against the rules that need neither the settings nor the output folder's
// lock: a list with a new file, an opened index that lies in the output folder, names the code
// page holds, sources that can be read and that the run would not write over, and last a 05.CMP
// the run would replace (asked through askReplaceIndex when nothing else refuses). A front end
// calls it before it asks for the compression type, so that what is known then is said first.
// Writes nothing; never throws for a refusal.
std::vector<Refusal> CheckBatch(const BatchRequest& request);

// Checks the request against every rule of a run (CheckBatch's and the run core's) and, when it
// passes, takes the output folder's lock (creating the folder if needed) and measures the
// sources. Never throws for a refusal.
Preparation PrepareBatch(const BatchRequest& request);

// The output folder of a run that extends `index`: the folder it lies in, since the data files
// of its entries are there, when `list` carries any of its entries over; nullopt otherwise.
std::optional<std::filesystem::path> ExtensionFolder(const FileList& list, const OpenedIndex* index);

}  // namespace quor
