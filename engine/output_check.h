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

#include "engine/code_page.h"

namespace quor {

struct CheckProblem {
  std::string entry;    // the entry name (UTF-8); empty for a problem of the index as a whole
  std::string message;  // "FILE: reason", with the offset where there is one
};

struct CheckResult {
  std::vector<std::string> entryNames;  // the entries listed in 05.CMP, in index order (UTF-8)
  std::size_t entriesCompared = 0;  // entries compared with a source
  std::vector<CheckProblem> problems;
};

// Checks `folder`, whose 05.CMP holds its names in `codePage`. `sources` maps entry names to
// source files to compare with; entries with no source are only decoded. `onEntry`, when
// given, is told each entry before it is checked.
CheckResult CheckOutputFolder(const std::filesystem::path& folder, CodePage codePage,
                              const std::map<std::string, std::filesystem::path>& sources,
                              const std::function<void(const std::string&)>& onEntry = {});

}  // namespace quor
