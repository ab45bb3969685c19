// The end of what quor writes on standard output.
#include "cli/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "cli/report.h"

namespace quor::cli {

namespace {

int gFlushError = 0;  // the reason of the first flush that failed; main thread only

}  // namespace

void FlushStandardOutput() {
  errno = 0;
  if (std::fflush(stdout) != 0 && gFlushError == 0) gFlushError = errno;
}

int CloseStandardOutput(int status) {
  // A write that failed earlier left the stream's error flag; the last one fails at the close.
  const bool failedEarlier = std::ferror(stdout) != 0;
  errno = 0;
  const bool closeFailed = std::fclose(stdout) != 0;
  if (!failedEarlier && !closeFailed) return status;
  const int error = gFlushError != 0 ? gFlushError : closeFailed ? errno : 0;
  PrintError("standard output", error ? std::generic_category().message(error) : "a write failed");
  return status == 0 ? 1 : status;
}

}  // namespace quor::cli
