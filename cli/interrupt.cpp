// SIGINT and SIGTERM during a run.
#include "cli/interrupt.h"

#include <csignal>

namespace quor::cli {

namespace {

volatile std::sig_atomic_t gSignal = 0;

extern "C" void NoteSignal(int signal) { gSignal = signal; }

}  // namespace

void CatchInterrupts() {
  std::signal(SIGINT, NoteSignal);
  std::signal(SIGTERM, NoteSignal);
}

int InterruptSignal() { return gSignal; }

}  // namespace quor::cli
