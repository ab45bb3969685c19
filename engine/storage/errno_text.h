// The text of a failed call of the C library or the system, for messages.
#pragma once

#include <string>

namespace quor {

// What the system says of errno's code.
std::string LastSystemError();

}  // namespace quor
