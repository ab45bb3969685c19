// Interruptions during a run: SIGINT, SIGTERM and SIGHUP (the terminal closed), and on Windows the console's Ctrl-C,
// Ctrl-Break and close events.
#include "cli/interrupt.h"

#include <csignal>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quor::cli {

namespace {

volatile std::sig_atomic_t gSignal = 0;

#ifdef _WIN32
// Runs on a thread of its own. The C runtime's signal() would reset its handler after the
// first Ctrl-C and knows nothing of Ctrl-Break or the console being closed.
BOOL WINAPI NoteConsoleEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      gSignal = SIGINT;
      return TRUE;
    default:
      // The console is closing, or the user logging off: the process ends as soon as this
      // returns, so it never does. The process ends when the run has undone its work and
      // main returns (the system allows a few seconds for that).
      gSignal = SIGTERM;
      Sleep(INFINITE);
      return TRUE;
  }
}
#else
extern "C" void NoteSignal(int signal) { gSignal = signal; }
#endif

}  // namespace

void CatchInterrupts() {
#ifdef _WIN32
  SetConsoleCtrlHandler(NoteConsoleEvent, TRUE);
#else
  std::signal(SIGINT, NoteSignal);
  std::signal(SIGTERM, NoteSignal);
  std::signal(SIGHUP, NoteSignal);
#endif
}

int InterruptSignal() { return gSignal; }

}  // namespace quor::cli
