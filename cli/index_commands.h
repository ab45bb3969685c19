// "quor list", "quor verify" and "quor extract": reading an output folder back.
#pragma once

#include <string>
#include <vector>

#include "engine/run/run_settings.h"

namespace CLI {
class App;
}

namespace quor::cli {

struct ListOptions {
  std::string index;  // a 05.CMP, or the folder that holds it
  int codePage = 0;  // of the entry names: 1252 or 1251
  bool quiet = false;  // no header line
  bool json = false;
};

struct VerifyOptions {
  std::string folder;
  std::vector<std::string> sources;  // files, or folders whose files lie directly in them
  int codePage = 0;  // of the entry names: 1252 or 1251
  int jobs = DefaultReadBackWorkerCount();  // chunks decoded at once
  bool quiet = false;    // problems only
  bool verbose = false;  // a line for every entry found sound
  bool json = false;
};

struct ExtractOptions {
  std::string folder;
  std::vector<std::string> entries;  // all when empty
  std::string output;
  int codePage = 0;  // of the entry names: 1252 or 1251
  int jobs = DefaultReadBackWorkerCount();  // chunks decoded at once
  bool force = false;
  bool verbose = false;  // names every file written
};

CLI::App* AddListCommand(CLI::App& app, ListOptions& options);
CLI::App* AddVerifyCommand(CLI::App& app, VerifyOptions& options);
CLI::App* AddExtractCommand(CLI::App& app, ExtractOptions& options);

// Each gives the exit status: 0 success, 1 problems found, 2 a usage error, and for extract
// 128 + the signal when interrupted.
int RunList(const ListOptions& options);
int RunVerify(const VerifyOptions& options);
int RunExtract(const ExtractOptions& options);

}  // namespace quor::cli
