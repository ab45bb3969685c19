// The quor command line as a whole: its commands, "quor help [COMMAND]", -V, and usage errors.
#pragma once

#include <string>
#include <vector>

namespace quor::cli {

// Parses the words after the program's name (UTF-8) and runs the command they name; gives
// the exit status.
int RunQuor(const std::vector<std::string>& words);

}  // namespace quor::cli
