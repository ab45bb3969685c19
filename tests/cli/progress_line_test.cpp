// The progress line's figures: percent, chunks per second and time left.
#include <gtest/gtest.h>

#include "cli/progress_line.h"

namespace quor::cli {
namespace {

// Compares the whole text from FormatProgress with fixed strings; the elapsed seconds are passed
// in, so the result depends on no clock.
TEST(ProgressLine, TimeLeftIsTimePerChunkSoFarTimesChunksLeft) {
  struct Case {
    std::int64_t done, total;
    double seconds;
    const char* text;
  } cases[] = {
      {0, 100, 1.0, "  0%  0/100 chunks  0 chunks/s  calculating left"},
      {25, 100, 10.0, " 25%  25/100 chunks  2 chunks/s  0:00:30 left"},
      {1, 7201, 1.0, "  0%  1/7201 chunks  1 chunks/s  2:00:00 left"},
      {100, 100, 4.0, "100%  100/100 chunks  25 chunks/s  0:00:00 left"},
      {0, 0, 0.0, "100%  0/0 chunks  0 chunks/s  calculating left"},
  };
  // With 25 of 100 done in 10 s, a chunk takes 0.4 s, so 75 more take 30 s.
  for (const Case& c : cases) EXPECT_EQ(FormatProgress(c.done, c.total, c.seconds), c.text);
}

}  // namespace
}  // namespace quor::cli
