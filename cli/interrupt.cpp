// Interruptions during a run: SIGINT, SIGTERM and SIGHUP (the terminal closed), and on Windows the console's Ctrl-C,
// Ctrl-Break and close events.
#include "cli/interrupt.h"

#include <atomic>
#include <csignal>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#endif

namespace quor::cli {

namespace {

// Set by whichever thread takes the signal and read by the thread that drives the run: a
// lock-free atomic, since a volatile flag is safe only within one thread.
std::atomic<int> gSignal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the flag is set from a signal handler");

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

// Catches `signal` unless it is ignored: what nohup and a shell's background jobs ask for
// holds for the whole run.
void CatchUnlessIgnored(int signal) {
  struct sigaction now {};
  if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) return;
  struct sigaction note {};
  note.sa_handler = NoteSignal;
  sigemptyset(&note.sa_mask);
  sigaction(signal, &note, nullptr);
}
#endif

}  // namespace

void CatchInterrupts() {
#ifdef _WIN32
  SetConsoleCtrlHandler(NoteConsoleEvent, TRUE);
#else
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) CatchUnlessIgnored(signal);
#endif
}

int InterruptSignal() { return gSignal.load(); }

void EndByInterrupt(int signal) {
#ifndef _WIN32
  std::signal(signal, SIG_DFL);
  std::raise(signal);
#endif
  std::_Exit(128 + signal);  // Windows; elsewhere only if the signal could not end the process
}

}  // namespace quor::cli
