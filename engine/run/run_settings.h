// The settings of a run that are not the codecs': how many chunks are compressed at once, and
// how many are decoded at once when data files are read back.
#pragma once

#include <algorithm>
#include <thread>

#include "engine/codecs/compress_settings.h"

namespace quor {

// How many chunks are compressed at once: the window's "Number of Threads", the command line's --jobs.
inline constexpr int kDefaultWorkerCount = 8;
inline constexpr int kMaxWorkerCount = 32;

// How many chunks are decoded at once when none is asked for: one per processor. A chunk
// inflates in a fraction of a millisecond, so workers beyond the processors only add switching
// between them (8 workers on 2 processors read back 1.2 times slower than 2).
inline int DefaultReadBackWorkerCount() {
  return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxWorkerCount);
}

}  // namespace quor
