// "quor compress": a whole run, headless, the way START runs it in the window.
#pragma once

#include <string>
#include <vector>

#include "engine/run_settings.h"

namespace CLI {
class App;
}

namespace quor::cli {

struct CompressOptions {
  std::string type;  // "1.0", "2.0" or "2.x"
  std::string outputFolder;
  int jobs = kDefaultWorkerCount;
  int level = GzipSettings::kDefaultLevel;
  bool huffman = false;
  std::string deflate = "zlib";  // the deflate backend: "zlib" or "libdeflate"
  int maxChars = BytePairSettings::kDefaultMaxChars;
  int threshold = BytePairSettings::kDefaultThreshold;
  std::string folderPrefix;  // as typed
  std::string openIndex;     // an existing 05.CMP to extend
  bool force = false;        // replace a 05.CMP that is not being extended
  bool quiet = false;
  std::vector<std::string> items;  // files, and folders taken like a dropped folder
};

// Adds the subcommand to `app`; `options` receives its values.
CLI::App* AddCompressCommand(CLI::App& app, CompressOptions& options);

// Runs the batch; gives the exit status (0 success, 1 a file was refused or a job failed,
// 2 a folder prefix that cannot be used, 128 + the signal when interrupted).
int RunCompress(const CompressOptions& options);

}  // namespace quor::cli
