// -p/--jobs.
#include "cli/jobs_option.h"

#include <CLI/CLI.hpp>

#include "cli/usage.h"
#include "engine/run/run_settings.h"

namespace quor::cli {

void AddJobsOption(CLI::App& command, int& jobs, const std::string& work, const std::string& defaultText) {
  std::string help = "Chunks " + work + " at once (worker threads), 1 to 32";
  if (!defaultText.empty()) help += " (default: " + defaultText + ")";
  CLI::Option* option = command.add_option("-p,--jobs", jobs, help)->check(Number())->check(CLI::Range(1, kMaxWorkerCount));
  if (defaultText.empty()) option->capture_default_str();
}

}  // namespace quor::cli
