// The text of a Windows system error, for messages (Windows builds only).
#pragma once

#include <string>

#include "engine/error.h"

namespace quor {

// What the system says of GetLastError()'s code.
std::string LastWindowsError();

// The failure GetLastError() tells of at `file`, with its code and the system's words.
Error WindowsFailure(ErrorKind kind, const std::string& file);

}  // namespace quor
