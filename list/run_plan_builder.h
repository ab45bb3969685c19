// The step from the file list to a run: what both front ends hand to the run core.
#pragma once

#include <filesystem>

#include "engine/run_plan.h"
#include "list/file_list.h"

namespace quor {

class IndexReader;

// The plan of a run into `outputFolder` with the list's entries in list order, their names
// for the index in the list's code page. A carried-over entry's type code, record and name
// bytes are read from `openedIndex` now, so that the index can be closed before the run.
// Throws quor::Error (kDamagedIndex) when such an entry cannot be read, and quor::Error when the
// list holds carried-over entries and no index is given, or an index that does not lie in
// `outputFolder` (whose data files the new index would name but the folder would lack).
RunPlan MakeRunPlan(const FileList& list, IndexReader* openedIndex, const std::filesystem::path& outputFolder);

}  // namespace quor
