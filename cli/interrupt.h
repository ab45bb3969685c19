// Interruptions during a run (SIGINT, SIGTERM and SIGHUP; on Windows Ctrl-C, Ctrl-Break and
// closing the console, taken as SIGINT, SIGINT and SIGTERM): noted, so that the run can undo
// its work before exiting.
#pragma once

namespace quor::cli {

// Installs the handlers; until then the signals end the process as usual.
void CatchInterrupts();
// The signal that arrived, or 0.
int InterruptSignal();

}  // namespace quor::cli
