// -p/--jobs.
#include "cli/jobs_option.h"

#include <CLI/CLI.hpp>

#include "cli/usage.h"
#include "engine/run/run_settings.h"

namespace quor::cli {

void AddJobsOption(CLI::App& command, int& jobs, const std::string& work) {
  command.add_option("-p,--jobs", jobs, "Chunks " + work + " at once (worker threads), 1 to 32")
      ->check(Number())
      ->check(CLI::Range(1, kMaxWorkerCount))
      ->capture_default_str();
}

}  // namespace quor::cli
