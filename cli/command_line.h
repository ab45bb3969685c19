// The quor command line as a whole: its commands, "quor help [COMMAND]", -V, and usage errors.
#pragma once

namespace quor::cli {

// Parses the command line and runs the command it names; gives the exit status.
int RunQuor(int argc, char** argv);

}  // namespace quor::cli
