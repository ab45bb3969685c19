// "quor compress": a whole run, headless, the way START runs it in the window.
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace quor::cli {

struct CompressOptions {
  std::string type;  // "1.0", "2.0" or "2.x"
  std::string outputFolder;
  int jobs = 8;
  int level = 0;  // 0: no digit in the gzip mode (zlib's default level)
  bool huffman = false;
  int maxChars = 168;
  int threshold = 3;
  std::vector<std::string> files;
};

// Adds the subcommand to `app`; `options` receives its values.
CLI::App* AddCompressCommand(CLI::App& app, CompressOptions& options);

// Runs the batch; gives the exit status (0 success, 1 a file was refused or a job failed).
int RunCompress(const CompressOptions& options);

}  // namespace quor::cli
