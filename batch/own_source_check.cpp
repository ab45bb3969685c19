// The check that a run writes over none of its sources.
#include "batch/own_source_check.h"

#include <map>
#include <optional>
#include <utility>

#include "engine/format/cmp_format.h"
#include "engine/storage/file_identity.h"
#include "engine/text/entry_path.h"

namespace quor {

namespace {

namespace fs = std::filesystem;

}  // namespace

// Two passes over the plan: all sources are collected before any target is checked, because one
// entry's data file may land on a source that comes later in the plan.
std::vector<OverwrittenSource> SourcesTheRunWouldOverwrite(const RunPlan& plan) {
  std::map<FileIdentity, const fs::path*> sources;
  for (const PlannedEntry& entry : plan.entries) {
    if (!entry.IsNewFile()) continue;
    // emplace keeps the first path of an identity, so a file planned under two paths is reported
    // by the earlier one.
    if (const auto identity = FileIdentityOf(entry.sourcePath)) sources.emplace(*identity, &entry.sourcePath);
  }
  std::vector<OverwrittenSource> overwritten;
  const auto check = [&](const fs::path& written) {
    const auto identity = FileIdentityOf(written);
    if (!identity) return;  // nothing there yet
    if (const auto source = sources.find(*identity); source != sources.end()) {
      overwritten.push_back({*source->second, written});
    }
  };
  for (const PlannedEntry& entry : plan.entries) {
    if (entry.IsNewFile()) check(DataFilePath(plan.outputFolder, entry.entryName, entry.sourcePath));
  }
  // The index belongs to no entry, so it gets a check of its own, after the data files.
  check(plan.outputFolder / kIndexFileName);
  return overwritten;
}

}  // namespace quor
