// Checks an output folder: its 05.CMP, and every data file it lists, decoded chunk by chunk
// and, where the source is at hand, compared with it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quor {

struct CheckProblem {
  std::string entry;    // empty for a problem of the index as a whole
  std::string message;  // "FILE: reason", with the offset where there is one
};

struct CheckResult {
  std::size_t entries = 0;       // entries listed in 05.CMP
  std::size_t entriesCompared = 0;  // entries compared with a source
  std::vector<CheckProblem> problems;
};

// Checks `folder`. `sources` maps entry names to source files to compare with; entries with
// no source are only decoded. `onEntry`, when given, is told each entry before it is checked.
CheckResult CheckOutputFolder(const std::filesystem::path& folder,
                              const std::map<std::string, std::filesystem::path>& sources,
                              const std::function<void(const std::string&)>& onEntry = {});

}  // namespace quor
