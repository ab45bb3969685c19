// -p/--jobs.
#include "cli/jobs_option.h"

#include <CLI/CLI.hpp>

#include "cli/usage.h"
#include "engine/run/run_settings.h"

namespace quor::cli {

// Binds a range-checked worker count to `jobs`, which must outlive the parsing.
void AddJobsOption(CLI::App& command, int& jobs, const std::string& work, const std::string& defaultText) {
  CLI::Option* option = command.add_option("-p,--jobs", jobs, "Chunks " + work + " at once (worker threads), 1 to 32")
                             ->check(Number())
                             ->check(Between(1, kMaxWorkerCount))
                             ->type_name("N");
  // Reads `jobs` now, so the caller must have set the default already.
  if (defaultText.empty()) {
    option->capture_default_str();
  } else {
    // Changes the help only, not `jobs`.
    option->default_str(defaultText);
  }
}

}  // namespace quor::cli
