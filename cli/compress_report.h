// What "quor compress" prints about a committed run on stdout: a summary line, the per-entry
// table of -v, or the JSON document of --json.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

#include "engine/run/compress_run.h"

namespace quor::cli {

struct RunOutcome {
  std::filesystem::path indexPath;
  std::vector<EntryResult> entries;  // in index order
  std::size_t replaced = 0;          // sources that replaced another source of the same entry name
  double seconds = 0;
};

// Files, bytes in and out with their ratio, time and speed; then the replaced sources and the
// files stored whole for a stored chunk, when there are any.
void PrintRunSummary(const RunOutcome& run);

// One row per entry: type, chunks, source and data-file bytes, ratio, entry name.
void PrintRunTable(const RunOutcome& run);

// {"index": ..., "entries": [{"name", "type", "typeCode", "carriedOver", "source",
// "sourceLength", "dataLength", "chunks", "stored"}...], "replaced": n, "storedForAStoredChunk": n}.
// A carried-over entry was not compressed by the run: its source and lengths are null.
void PrintRunJson(const RunOutcome& run);

}  // namespace quor::cli
