// The text of a failed call.
#include "engine/storage/errno_text.h"

#include <cerrno>
#include <cstring>

namespace quor {

std::string LastSystemError() { return std::strerror(errno); }

Error SystemFailure(ErrorKind kind, const std::string& file) {
  const int code = errno;
  return Error(kind, file, std::strerror(code), std::error_code(code, std::generic_category()));
}

}  // namespace quor
