// The text of a failed call.
#include "engine/storage/errno_text.h"

#include <cerrno>
#include <cstring>

namespace quor {

std::string LastSystemError() { return std::strerror(errno); }

}  // namespace quor
