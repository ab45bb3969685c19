// Checks an output folder: its 05.CMP, and every data file it lists, decoded chunk by chunk
// and, where the source is at hand, compared with it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/codecs/inflate_backend.h"
#include "engine/text/code_page.h"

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
// source files to compare with; entries with no source are only decoded. The data files are
// decoded on `workerCount` workers with inflaters of `library`; the result is the same for any
// number of workers and either library, its problems in index order and, within an entry, in
// the order of the chunks.
CheckResult CheckOutputFolder(const std::filesystem::path& folder, CodePage codePage,
                              const std::map<std::string, std::filesystem::path>& sources, int workerCount,
                              DeflateBackendKind library = FastestInflateBackend());

}  // namespace quor
