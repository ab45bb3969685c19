// The text of a Windows system error, for messages (Windows builds only).
#pragma once

#include <string>

namespace quor {

// What the system says of GetLastError()'s code.
std::string LastWindowsError();

}  // namespace quor
