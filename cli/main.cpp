// quor: the command-line front end of Quor Compressor.
#include <cstdlib>

#include "cli/arguments.h"
#include "cli/command_line.h"
#include "cli/interrupt.h"
#include "cli/standard_output.h"

#ifdef QUOR_TEST_HOOKS
#include "engine/storage/fault_injection.h"
#endif

int main(int argc, char** argv) {
#ifdef QUOR_TEST_HOOKS
  // The tests of what an interrupted run leaves behind make the file layer fail or the
  // process die at a chosen moment. Only a build with test hooks has the seam; in a build to
  // ship the engine's checks are empty and nothing reads the variable.
  if (const char* fault = std::getenv(quor::kFileFaultVariable)) quor::ArmFileFault(fault);
#endif
  quor::cli::UseUtf8Console();
  const int status = quor::cli::CloseStandardOutput(quor::cli::RunQuor(quor::cli::CommandLineArguments(argc, argv)));
  // The command has undone its work and every object it held is gone (the folder's lock
  // among them): nothing is left to do but to die as the signal asked.
  if (const int signal = quor::cli::InterruptSignal()) quor::cli::EndByInterrupt(signal);
  return status;
}
