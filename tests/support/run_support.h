// Runs of the run core for the engine's tests: a whole run to its end, and what it wrote.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/run/compress_run.h"
#include "tests/support/test_support.h"

namespace quor::test {

// One compressed entry as a run left it: its index entry and its data file's bytes.
struct CompressedEntry {
  std::string name;
  std::uint16_t typeCode = 0;
  Bytes record;
  Bytes data;
};

// Runs `plan` to its end with `workers` workers and commits it; fails the test on a failure.
void RunAndCommit(RunPlan plan, const CompressSettings& settings, int workers = 2);

// Compresses `source` alone as entry `entryName` into `outputFolder` and gives what the run
// wrote for it.
CompressedEntry CompressOne(const std::filesystem::path& source, const std::string& entryName,
                            const std::filesystem::path& outputFolder, const CompressSettings& settings);

// Settings of `typeCode` with everything else at its default.
CompressSettings SettingsFor(std::uint16_t typeCode);

}  // namespace quor::test
