// The rules a run is checked against before it writes anything.
#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "batch/batch.h"
#include "batch/own_source_check.h"
#include "batch/run_plan_builder.h"
#include "engine/format/cmp_format.h"
#include "engine/index/carried_record.h"
#include "engine/index/index_file.h"
#include "engine/storage/file_io.h"
#include "engine/text/code_page.h"
#include "engine/text/entry_path.h"
#include "engine/text/path_text.h"

namespace quor {

namespace {

namespace fs = std::filesystem;

// A 05.CMP already in the output folder is replaced only when it is being extended or the
// user has said it may be.
std::optional<Refusal> IndexReplacementRefusal(const BatchRequest& request) {
  const fs::path existing = request.outputFolder / kIndexFileName;
  std::error_code ec;
  if (request.mayReplaceIndex || !fs::exists(existing, ec)) return std::nullopt;
  if (request.openedIndex && fs::equivalent(existing, request.openedIndex->path, ec)) return std::nullopt;
  return Refusal{RefusalKind::kIndexWouldBeReplaced, existing, {}, {}, {}, {}};
}

// Every source must be there and readable now: a run that stopped at the first one that is
// not would name only that one.
void RefuseUnreadableSources(const FileList& list, std::vector<Refusal>& refusals) {
  for (const ListEntry& e : list.entries()) {
    if (!e.IsNewFile()) continue;
    try {
      InputFile source(PathFromText(e.sourcePath));
    } catch (const Error& failure) {
      refusals.push_back(
          {RefusalKind::kSourceUnreadable, PathFromText(e.sourcePath), {}, e.entryName, failure.reason(), failure.code()});
    }
  }
}

void RefuseNamesOutsideTheCodePage(const FileList& list, std::vector<Refusal>& refusals) {
  for (const ListEntry& e : list.entries()) {
    if (!e.IsNewFile()) continue;
    if (auto problem = EncodingProblem(e.entryName, list.codePage())) {
      refusals.push_back(
          {RefusalKind::kNameNotInCodePage, PathFromText(e.sourcePath), {}, e.entryName, std::move(*problem), {}});
    }
  }
}

// Carried-over entries keep referring to the data files of their names in the output folder;
// such a file may be missing (an index opened from another folder, say), and a record may not
// be one a compression job wrote.
std::vector<Notice> CarriedOverNotices(const RunPlan& plan) {
  std::vector<Notice> notices;
  for (const PlannedEntry& entry : plan.entries) {
    if (entry.IsNewFile()) continue;
    const std::optional<fs::path> data = EntryPathInside(plan.outputFolder, entry.entryName);
    std::error_code ec;
    if (!data || !fs::is_regular_file(*data, ec)) {
      notices.push_back({NoticeKind::kCarriedWithoutDataFile, data.value_or(fs::path()), {}, entry.entryName, {}});
    }
    if (RecordLacksHeaderMagic(entry.carriedRecord)) {
      notices.push_back({NoticeKind::kCarriedRecordWithoutMagic, {}, {}, entry.entryName, {}});
    }
  }
  return notices;
}

// The entry names of the 05.CMP the run will replace, as far as it can be read, so that the
// data files the new index no longer lists can be named after the run.
std::vector<std::string> EntriesOfTheReplacedIndex(const fs::path& outputFolder, CodePage codePage) {
  std::vector<std::string> names;
  std::error_code ec;
  if (!fs::exists(outputFolder / kIndexFileName, ec)) return names;
  try {
    IndexReader reader(outputFolder / kIndexFileName);
    for (const DirectoryEntry& d : reader.ReadIndexDirectory().entries) names.push_back(DecodeText(d.name, codePage));
  } catch (const Error&) {
    // An index that cannot be read names no data files.
  }
  return names;
}

std::vector<Notice> Replacements(const FileList& list) {
  std::vector<Notice> notices;
  for (const ListEntry& e : list.entries()) {
    if (e.replacedSource.empty()) continue;
    notices.push_back({NoticeKind::kEntryReplaced, PathFromText(e.sourcePath), PathFromText(e.replacedSource), e.entryName, {}});
  }
  return notices;
}

Refusal RefusalOfTheRunCore(const Error& failure, const fs::path& outputFolder) {
  const RefusalKind kind = failure.kind() == ErrorKind::kFolderBusy     ? RefusalKind::kFolderBusy
                           : failure.kind() == ErrorKind::kIndexChanged ? RefusalKind::kIndexChanged
                                                                        : RefusalKind::kCannotStart;
  return {kind, failure.file().empty() ? outputFolder : PathFromText(failure.file()), {}, {}, failure.reason(),
          failure.code()};
}

// What taking the folder's lock put right of an interrupted run. A repair that failed never
// arrives here: it keeps the run from starting.
std::optional<Notice> NoticeOf(const FolderRepair& repair, const fs::path& outputFolder) {
  switch (repair.kind) {
    case FolderRepairKind::kCommitFinished:
      return Notice{NoticeKind::kInterruptedCommitFinished, outputFolder, repair.index, {}, {}};
    case FolderRepairKind::kCommitUndone:
      return Notice{NoticeKind::kInterruptedCommitUndone, outputFolder, repair.index, {}, {}};
    case FolderRepairKind::kUnfinishedFilesRemoved:
      return Notice{NoticeKind::kUnfinishedFilesRemoved, outputFolder, {}, {}, {}, repair.count};
    case FolderRepairKind::kRepairFailed:
      break;
  }
  return std::nullopt;
}

bool CarriesOver(const FileList& list) {
  return std::any_of(list.entries().begin(), list.entries().end(), [](const ListEntry& e) { return !e.IsNewFile(); });
}

}  // namespace

std::vector<Refusal> CheckBatch(const BatchRequest& request) {
  std::vector<Refusal> refusals;
  const FileList& list = *request.list;
  if (!list.HasNewFile()) {
    refusals.push_back({RefusalKind::kNothingToCompress, request.outputFolder, {}, {}, {}, {}});
    return refusals;
  }
  std::optional<Refusal> indexRefusal = IndexReplacementRefusal(request);
  if (request.openedIndex && !LiesInTheOutputFolder(*request.openedIndex, request.outputFolder) && CarriesOver(list)) {
    refusals.push_back({RefusalKind::kIndexOfAnotherFolder, request.openedIndex->path, {}, {}, {}, {}});
  }
  RefuseNamesOutsideTheCodePage(list, refusals);
  RefuseUnreadableSources(list, refusals);
  // The plan can be made only of names the code page holds and of an index in the folder.
  if (refusals.empty()) {
    const RunPlan plan = MakeRunPlan(list, request.openedIndex, request.outputFolder);
    for (const OverwrittenSource& o : SourcesTheRunWouldOverwrite(plan)) {
      refusals.push_back({RefusalKind::kSourceWouldBeOverwritten, o.source, o.writtenBy, {}, {}, {}});
    }
  }
  if (indexRefusal) {
    const bool replaceAllowed = refusals.empty() && request.askReplaceIndex && request.askReplaceIndex(indexRefusal->path);
    if (!replaceAllowed) refusals.insert(refusals.begin(), std::move(*indexRefusal));
  }
  return refusals;
}

std::optional<fs::path> ExtensionFolder(const FileList& list, const OpenedIndex* index) {
  if (!index || !CarriesOver(list)) return std::nullopt;
  std::error_code ec;
  const fs::path absolute = fs::absolute(index->path, ec);
  return (ec ? index->path : absolute).parent_path();
}

Preparation PrepareBatch(const BatchRequest& request) {
  Preparation prepared;
  std::vector<Refusal>& refusals = prepared.refusals;
  refusals = CheckBatch(request);
  if (!refusals.empty()) return prepared;

  const FileList& list = *request.list;
  RunPlan plan = MakeRunPlan(list, request.openedIndex, request.outputFolder);
  std::vector<Notice> notices = CarriedOverNotices(plan);
  std::vector<std::string> replacedEntries = EntriesOfTheReplacedIndex(request.outputFolder, list.codePage());
  std::unique_ptr<CompressRun> run;
  try {
    run = std::make_unique<CompressRun>(std::move(plan), request.settings, request.workerCount);
  } catch (const Error& failure) {
    refusals.push_back(RefusalOfTheRunCore(failure, request.outputFolder));
    return prepared;
  }
  for (const FolderRepair& repair : run->folderRepairs()) {
    if (auto notice = NoticeOf(repair, request.outputFolder)) notices.push_back(*notice);
  }
  prepared.batch = std::make_unique<Batch>(std::move(run), std::move(notices), std::move(replacedEntries), Replacements(list));
  return prepared;
}

}  // namespace quor
