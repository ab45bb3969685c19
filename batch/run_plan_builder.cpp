// The step from the file list to a run.
#include "batch/run_plan_builder.h"

#include <algorithm>
#include <system_error>

#include "engine/error.h"
#include "engine/text/code_page.h"
#include "engine/text/path_text.h"

namespace quor {

namespace fs = std::filesystem;

bool LiesInTheOutputFolder(const OpenedIndex& index, const fs::path& outputFolder) {
  std::error_code ec;
  const fs::path absolute = fs::absolute(index.path, ec);
  return !ec && fs::equivalent(absolute.parent_path(), outputFolder, ec);
}

namespace {

// A carried-over entry keeps only its header record in the new index; its data file stays
// where it is, so the new index must lie beside it, in the opened index's folder.
void RefuseIndexOfAnotherFolder(const FileList& list, const OpenedIndex& openedIndex, const fs::path& outputFolder) {
  if (std::all_of(list.entries().begin(), list.entries().end(), [](const ListEntry& e) { return e.IsNewFile(); })) {
    return;
  }
  if (LiesInTheOutputFolder(openedIndex, outputFolder)) return;
  throw Error(ErrorKind::kOther, PathText(openedIndex.path),
              "lies in another folder than the output folder, which lacks the data files of its entries; give its "
              "folder as the output folder");
}

}  // namespace

RunPlan MakeRunPlan(const FileList& list, const OpenedIndex* openedIndex, const fs::path& outputFolder) {
  RunPlan plan;
  plan.outputFolder = outputFolder;
  if (openedIndex) RefuseIndexOfAnotherFolder(list, *openedIndex, outputFolder);
  plan.entries.reserve(list.entries().size());
  for (const ListEntry& e : list.entries()) {
    if (e.IsNewFile()) {
      PlannedEntry& planned = plan.entries.emplace_back(PlannedEntry::NewFile(e.entryName, PathFromText(e.sourcePath)));
      planned.indexName = EncodeText(e.entryName, list.codePage());
      continue;
    }
    const OpenedEntry* entry = openedIndex ? openedIndex->EntryAt(*e.directoryPosition) : nullptr;
    if (entry == nullptr) throw Error(ErrorKind::kOther, e.entryName, "carried over without an opened index");
    PlannedEntry& planned = plan.entries.emplace_back(PlannedEntry::CarriedOver(e.entryName, entry->typeCode, entry->record));
    planned.indexName = entry->indexName;  // the opened index's bytes, as they were
  }
  if (openedIndex && LiesInTheOutputFolder(*openedIndex, outputFolder)) plan.extendedIndex = openedIndex->stamp;
  return plan;
}

}  // namespace quor
