// A C stream over a file handle of the system's own (Windows builds only), so that files opened
// with the sharing and flags the program needs are read and written like any other.
#pragma once

#include <cstdio>

namespace quor {

// Gives a stream that owns `handle` (a HANDLE), or nullptr after closing it when none can be
// made.
std::FILE* StreamOfHandle(void* handle, bool forWriting);

}  // namespace quor
