// The settings of a run that are not the codecs': how many chunks are compressed at once.
#pragma once

#include "engine/codecs/compress_settings.h"

namespace quor {

// How many chunks are compressed at once: the window's "Number of Threads", the command line's --jobs.
inline constexpr int kDefaultWorkerCount = 8;
inline constexpr int kMaxWorkerCount = 32;

}  // namespace quor
