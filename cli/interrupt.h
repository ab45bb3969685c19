// SIGINT and SIGTERM during a run: noted, so that the run can undo its work before exiting.
#pragma once

namespace quor::cli {

// Installs the handlers; until then the signals end the process as usual.
void CatchInterrupts();
// The signal that arrived, or 0.
int InterruptSignal();

}  // namespace quor::cli
