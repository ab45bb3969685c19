// Interruptions during a run (SIGINT, SIGTERM and SIGHUP; on Windows Ctrl-C, Ctrl-Break and
// closing the console, taken as SIGINT, SIGINT and SIGTERM): noted, so that the run can undo
// its work before the process ends by the signal.
#pragma once

namespace quor::cli {

// Installs the handlers; until then the signals end the process as usual. A signal that was
// ignored when quor started (nohup, a shell's background job) stays ignored.
void CatchInterrupts();
// The signal that arrived, or 0.
int InterruptSignal();

// Ends the process by `signal` as if it had never been caught, once the work is undone, so
// that whoever started quor sees it die by the signal: a shell loop stops at Ctrl-C as it does
// after gzip. On Windows, which has no such death, it exits with 128 + the signal.
[[noreturn]] void EndByInterrupt(int signal);

}  // namespace quor::cli
