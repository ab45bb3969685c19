// A run must never write over one of its own sources. A data file is named after its source,
// upper-cased, so an output folder that holds sources with upper-case names (or hard links to
// them) would have a source replaced by its own data file.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/run/run_plan.h"

namespace quor {

struct OverwrittenSource {
  std::filesystem::path source;   // as the plan names it
  std::filesystem::path writtenBy;  // the data file or the 05.CMP the run would put in its place
};

// The sources of `plan` that its run would write over, in plan order. Files are compared by
// identity, not by spelling: the same file reached through another path, a link or a hard link
// counts. Sources that cannot be examined are left to the run, which reports them.
std::vector<OverwrittenSource> SourcesTheRunWouldOverwrite(const RunPlan& plan);

}  // namespace quor
