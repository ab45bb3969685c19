// The step from the file list to a run.
#include "list/run_plan_builder.h"

#include <system_error>

#include "engine/code_page.h"
#include "engine/error.h"
#include "engine/path_text.h"
#include "index/index_file.h"

namespace quor {

namespace fs = std::filesystem;

RunPlan MakeRunPlan(const FileList& list, IndexReader* openedIndex, const std::filesystem::path& outputFolder) {
  RunPlan plan;
  plan.outputFolder = outputFolder;
  plan.entries.reserve(list.entries().size());
  for (const ListEntry& e : list.entries()) {
    if (e.IsNewFile()) {
      PlannedEntry& planned = plan.entries.emplace_back(PlannedEntry::NewFile(e.entryName, PathFromText(e.sourcePath)));
      // A new file's name is encoded here from the list's text, while a carried-over name further
      // down keeps the bytes read from the index and never passes through the code page again.
      planned.indexName = EncodeText(e.entryName, list.codePage());
      continue;
    }
    if (openedIndex == nullptr) throw Error(ErrorKind::kOther, e.entryName, "carried over without an opened index");
    IndexEntry entry = openedIndex->ReadIndexEntry(*e.directoryPosition);
    PlannedEntry& planned =
        plan.entries.emplace_back(PlannedEntry::CarriedOver(e.entryName, entry.typeCode, std::move(entry.record)));
    planned.indexName = std::move(entry.name);  // the opened index's bytes, as they were
  }
  std::error_code ec;
  // A bare "05.CMP" has an empty parent path, so the path is made absolute first. With `ec` a
  // failed comparison, such as against an output folder that does not exist yet, counts as a
  // different folder and leaves `extendedIndex` unset.
  if (openedIndex && fs::equivalent(fs::absolute(openedIndex->path()).parent_path(), outputFolder, ec)) {
    plan.extendedIndex = openedIndex->stamp();
  }
  return plan;
}

}  // namespace quor
