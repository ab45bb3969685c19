// Runs of the run core for the engine's tests.
#include "tests/support/run_support.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/format/cmp_format.h"
#include "engine/index/index_file.h"
#include "engine/text/entry_path.h"

namespace quor::test {

// Drives compression runs from start to commit and reads a result back from disk. CompressOne
// builds a plan of one new file, hands it to RunAndCommit with one worker, then opens the index in
// the output folder to find the entry and the data file that belongs to it.
void RunAndCommit(RunPlan plan, const CompressSettings& settings, int workers) {
  CompressRun run(std::move(plan), settings, workers);
  run.Start();
  while (!run.WaitUntilFinished(std::chrono::seconds(1))) {
  }
  const RunSnapshot snapshot = run.Snapshot();
  for (const EntryProgress& e : snapshot.entries) {
    // EXPECT_NE records a failed entry without leaving the function, so the remaining entries are
    // checked and the run is still committed.
    EXPECT_NE(e.state, EntryState::kFailed) << e.failure;
  }
  run.Commit();
}

CompressedEntry CompressOne(const std::filesystem::path& source, const std::string& entryName,
                            const std::filesystem::path& outputFolder, const CompressSettings& settings) {
  RunPlan plan{outputFolder, {PlannedEntry::NewFile(entryName, source)}};
  RunAndCommit(std::move(plan), settings, 1);
  IndexReader reader(outputFolder / kIndexFileName);
  const DirectoryListing listing = reader.ReadIndexDirectory();
  EXPECT_FALSE(listing.damage);
  EXPECT_EQ(listing.entries.size(), 1u);
  IndexEntry entry = reader.ReadIndexEntry(listing.entries.at(0).position);
  // The data file is located by the name read from the index, not by entryName.
  const auto dataPath = EntryPathInside(outputFolder, entry.name);
  return {entry.name, entry.typeCode, std::move(entry.record), ReadFile(dataPath.value())};
}

CompressSettings SettingsFor(std::uint16_t typeCode) {
  CompressSettings settings;
  settings.typeCode = typeCode;
  return settings;
}

}  // namespace quor::test
