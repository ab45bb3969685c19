// The text of a failed call of the C library or the system, for messages.
#pragma once

#include <string>

#include "engine/error.h"

namespace quor {

// What the system says of errno's code.
std::string LastSystemError();

// The failure errno tells of at `file`, with its code and the system's words.
Error SystemFailure(ErrorKind kind, const std::string& file);

}  // namespace quor
