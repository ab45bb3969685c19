// -p/--jobs, which every command that works through the chunk pool has: how many chunks are
// worked on at once.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace quor::cli {

// Adds the option to `command`; `jobs` receives 1 to kMaxWorkerCount and starts as the
// default. `work` says what is done to the chunks ("compressed", "decoded"). `defaultText`,
// when given, names a default that depends on the machine, which the help then shows in place
// of this machine's value.
void AddJobsOption(CLI::App& command, int& jobs, const std::string& work, const std::string& defaultText = {});

}  // namespace quor::cli
