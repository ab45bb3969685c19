// The step from the file list to a run: what the batch hands to the run core.
#pragma once

#include <filesystem>

#include "batch/opened_index.h"
#include "engine/run/run_plan.h"
#include "list/file_list.h"

namespace quor {

// Whether `index` lies in `outputFolder`, so that its entries' data files are there.
bool LiesInTheOutputFolder(const OpenedIndex& index, const std::filesystem::path& outputFolder);

// The plan of a run into `outputFolder` with the list's entries in list order, their names
// for the index in the list's code page. A carried-over entry takes its type code, record and
// name bytes from `openedIndex`, whose stamp the plan keeps when the run extends the output
// folder's own 05.CMP. Throws quor::Error for a name the code page cannot hold, a carried-over
// entry that `openedIndex` lacks, or an index that does not lie in `outputFolder` (whose data
// files the new index would name but the folder would lack).
RunPlan MakeRunPlan(const FileList& list, const OpenedIndex* openedIndex, const std::filesystem::path& outputFolder);

}  // namespace quor
