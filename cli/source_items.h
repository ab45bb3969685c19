// The sources of "quor compress": the FILE arguments and the lines of --files-from, added to
// the file list the way the window adds a drop.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "batch/batch_report.h"

namespace quor {
class FileList;
}

namespace quor::cli {

struct AddedSources {
  // Named items that cannot be read (missing ones among them): they refuse the whole run, so
  // that a run never goes ahead without a file the user asked for.
  std::vector<Refusal> refusals;
  bool allTaken = true;       // no item of a given folder refused, no name unusable or forbidden
  std::size_t replaced = 0;   // files that replaced an earlier file of the same entry name
};

// The paths in `file` ("-" for stdin), each ended by `end`: a line end ("\n", where a carriage
// return before it is dropped) or a NUL ('\0', where every other byte belongs to the path).
// Empty paths are skipped. Throws quor::Error when the file cannot be read.
std::vector<std::string> ReadFilesFrom(const std::string& file, char end);

// Adds every file of `items` (folders give the files lying directly in them) to `list` under
// `prefix`. A file enters the list by its absolute, normalized path, as the window receives
// it, so that the list's order does not depend on how the path was typed; messages name it as
// it was typed. Says on stderr what was left out and which file replaced which.
AddedSources AddSources(const std::vector<std::string>& items, const std::string& prefix, FileList& list);

}  // namespace quor::cli
