// What "quor compress" prints about a committed run.
#include "cli/compress_report.h"

#include <cstdio>
#include <optional>

#include "cli/report.h"
#include "engine/format/cmp_format.h"
#include "engine/text/path_text.h"

namespace quor::cli {

namespace {

// Used by both the summary and the JSON document, so the two give the same number.
std::size_t StoredWholeForAStoredChunk(const RunOutcome& run) {
  std::size_t count = 0;
  for (const EntryResult& entry : run.entries) count += entry.storedForAStoredChunk ? 1 : 0;
  return count;
}

// An empty source path is the only mark of an entry taken over from the extended index. A result
// of this run must therefore have its path set, or it drops out of the totals and shows as
// carried.
bool IsCarriedOver(const EntryResult& entry) { return entry.sourcePath.empty(); }

// A stored entry's data file is its source unchanged, with no record and so no chunks, as
// "quor list" reads it back.
std::optional<std::uint64_t> ChunksOf(const EntryResult& entry) {
  if (IsCarriedOver(entry) || entry.typeCode == kTypeStored) return std::nullopt;
  return entry.chunkCount;
}

}  // namespace

// Carried-over entries are left out of the sums, so the ratio and the speed describe only what
// this run compressed.
void PrintRunSummary(const RunOutcome& run) {
  std::size_t files = 0;
  std::uint64_t bytesIn = 0, bytesOut = 0;
  for (const EntryResult& entry : run.entries) {
    if (IsCarriedOver(entry)) continue;
    ++files;
    bytesIn += entry.sourceLength;
    bytesOut += entry.dataLength;
  }
  // For example, 2,000,000 bytes in, 500,000 out and 0.5 s give 25.0% and 4.0 MB/s, a megabyte
  // being 1,000,000 bytes. With no bytes in, the ratio is set to 100.0% instead of dividing by
  // zero.
  const double ratio = bytesIn ? static_cast<double>(bytesOut) / static_cast<double>(bytesIn) : 1.0;
  const double mbPerSecond = run.seconds > 0 ? static_cast<double>(bytesIn) / 1e6 / run.seconds : 0.0;
  std::printf("%zu file(s), %llu bytes in, %llu bytes out (%.1f%%), %.2f s, %.1f MB/s\n", files,
              static_cast<unsigned long long>(bytesIn), static_cast<unsigned long long>(bytesOut), ratio * 100.0,
              run.seconds, mbPerSecond);
  if (run.replaced > 0) std::printf("%zu replaced by a later file of the same entry name\n", run.replaced);
  if (const std::size_t storedWhole = StoredWholeForAStoredChunk(run)) {
    std::printf("%zu file(s) stored whole for a stored chunk that would read back wrong\n", storedWhole);
  }
}

void PrintRunTable(const RunOutcome& run) {
  PrintEntryTableHeader();
  for (const EntryResult& entry : run.entries) {
    if (IsCarriedOver(entry)) {
      const bool stored = entry.typeCode == kTypeStored;
      // Reads the chunk count directly, because ChunksOf gives none for a carried-over entry. The
      // table shows its count and lengths, while the JSON document has null in their place.
      PrintEntryRow({"carried", stored ? std::nullopt : std::optional<std::uint64_t>(entry.chunkCount), entry.sourceLength,
                     entry.dataLength, entry.entryName});
    } else {
      PrintEntryRow({TypeName(entry.typeCode), ChunksOf(entry), entry.sourceLength, entry.dataLength, entry.entryName});
    }
  }
}

void PrintRunJson(const RunOutcome& run) {
  std::printf("{\n  \"index\": %s,\n  \"entries\": [", JsonString(PathText(run.indexPath)).c_str());
  for (std::size_t i = 0; i < run.entries.size(); ++i) {
    const EntryResult& entry = run.entries[i];
    const bool carried = IsCarriedOver(entry);
    const auto measured = [carried](std::uint64_t value) {
      return JsonNumber(carried ? std::nullopt : std::optional<std::uint64_t>(value));
    };
    // The comma goes before each entry but the first, so none trails after the last. The strings
    // behind the c_str() calls are temporaries that live until this whole statement ends, so the
    // call must not be split up around them.
    std::printf(
        "%s\n    {\"name\": %s, \"type\": %s, \"typeCode\": %u, \"carriedOver\": %s, \"source\": %s, "
        "\"sourceLength\": %s, \"dataLength\": %s, \"chunks\": %s, \"stored\": %s}",
        i ? "," : "", JsonString(entry.entryName).c_str(), JsonString(TypeName(entry.typeCode)).c_str(),
        entry.typeCode, carried ? "true" : "false",
        carried ? "null" : JsonString(PathText(entry.sourcePath)).c_str(), measured(entry.sourceLength).c_str(),
        measured(entry.dataLength).c_str(), JsonNumber(ChunksOf(entry)).c_str(),
        entry.typeCode == kTypeStored ? "true" : "false");
  }
  // With no entries the bracket closes at once and the list reads [].
  std::printf("%s],\n  \"replaced\": %zu,\n  \"storedForAStoredChunk\": %zu\n}\n", run.entries.empty() ? "" : "\n  ",
              run.replaced, StoredWholeForAStoredChunk(run));
}

}  // namespace quor::cli
