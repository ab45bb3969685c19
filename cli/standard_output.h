// The end of what quor writes on standard output.
#pragma once

namespace quor::cli {

// Flushes standard output, where what follows on stderr must come after it. A failure is kept,
// with its reason, for CloseStandardOutput.
void FlushStandardOutput();

// Flushes and closes standard output. When a write to it failed (a full disc, a device that
// takes nothing), says so on stderr and turns a successful `status` into 1, as gzip does: a
// script must not take a list or a JSON document that never arrived for one that did.
// Gives the exit status.
int CloseStandardOutput(int status);

}  // namespace quor::cli
