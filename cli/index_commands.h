// "quor list", "quor verify" and "quor extract": reading an output folder back.
#pragma once

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace quor::cli {

struct ListOptions {
  std::string index;
  bool json = false;
};

struct VerifyOptions {
  std::string folder;
  std::vector<std::string> sources;  // files, or folders whose files lie directly in them
  bool quiet = false;
};

struct ExtractOptions {
  std::string folder;
  std::vector<std::string> entries;  // all when empty
  std::string output;
  bool force = false;
};

CLI::App* AddListCommand(CLI::App& app, ListOptions& options);
CLI::App* AddVerifyCommand(CLI::App& app, VerifyOptions& options);
CLI::App* AddExtractCommand(CLI::App& app, ExtractOptions& options);

// Each gives the exit status: 0 success, 1 problems found.
int RunList(const ListOptions& options);
int RunVerify(const VerifyOptions& options);
int RunExtract(const ExtractOptions& options);

}  // namespace quor::cli
