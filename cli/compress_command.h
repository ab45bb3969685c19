// "quor compress": a whole run, headless, the way START runs it in the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/run/run_settings.h"

namespace CLI {
class App;
}

namespace quor::cli {

struct CompressOptions {
  std::uint16_t typeCode = kType2X;  // --type: kType1, kType2 or kType2X
  std::string outputFolder;
  int jobs = kDefaultWorkerCount;
  int level = GzipSettings::kDefaultLevel;  // the last of --level and -1 ... -9, after parsing
  bool bestLevel = false;  // --best came last: the highest level of the deflate library
  bool huffman = false;
  DeflateBackendKind deflate = DeflateBackendKind::kZlib;
  int maxChars = BytePairSettings::kDefaultMaxChars;
  int threshold = BytePairSettings::kDefaultThreshold;
  int codePage = 0;          // of the entry names in 05.CMP: 1252 or 1251
  std::string folderPrefix;  // as typed
  std::string openIndex;     // an existing 05.CMP to extend
  std::string filesFrom;     // a file of source paths, one per line; "-" for stdin
  bool nullSeparated = false;  // --files-from ends each path with a NUL, not a line end
  std::string locale;        // whose string order sorts the entries; empty: the code page's
  bool force = false;        // replace a 05.CMP that is not being extended
  bool quiet = false;
  bool verbose = false;      // a table of the entries after the run
  bool json = false;         // the entries as JSON after the run
  std::vector<std::string> items;  // files, and folders taken like a dropped folder
  std::vector<std::string> warnings;  // options that do not apply to the type, found by parsing
};

// Adds the subcommand to `app`; `options` receives its values once the command line is parsed.
CLI::App* AddCompressCommand(CLI::App& app, CompressOptions& options);

// Runs the batch; gives the exit status (0 success, 1 a file was refused or a job failed,
// 2 a usage error such as a folder prefix that cannot be used, 128 + the signal when
// interrupted).
int RunCompress(const CompressOptions& options);

}  // namespace quor::cli
