// quor: the command-line front end of Quor Compressor.
#include <cstdlib>

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "engine/storage/fault_injection.h"

int main(int argc, char** argv) {
#ifdef QUOR_TEST_HOOKS
  // The tests of what an interrupted run leaves behind make the file layer fail or the
  // process die at a chosen moment; a build to ship has no such seam.
  if (const char* fault = std::getenv(quor::kFileFaultVariable)) quor::ArmFileFault(fault);
#endif
  quor::cli::UseUtf8Console();
  return quor::cli::RunQuor(quor::cli::CommandLineArguments(argc, argv));
}
