// The pace of a run as the bottom bar shows it: the time left, smoothed from tick to tick, and
// the chunks finished per second.
#pragma once

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

namespace quor {

// Fed by the window's tick with the run's chunk counts and the time of the tick, so that any
// clock can drive it.
class RunEstimate {
 public:
  using Clock = std::chrono::steady_clock;

  struct Reading {
    std::chrono::milliseconds timeLeft;  // smoothed
    std::int64_t chunksPerSecond = 0;    // since the previous reading
  };

  // The run started at `start`.
  explicit RunEstimate(Clock::time_point start);

  // A tick of a run still going, with `done` of `total` chunks finished. Before the first
  // chunk is done there is nothing to estimate from, and the reading is empty.
  //
  // The time left is the time so far scaled by the chunks still to do per chunk done; the first
  // estimate is shown as it is, each later one is the mean of the previous shown value and the
  // new estimate, so that the figure settles instead of jumping with every tick. The chunks per
  // second are those finished since the previous reading, over the time since it: a late tick
  // does not make the run look faster.
  std::optional<Reading> Tick(Clock::time_point now, std::int64_t done, std::int64_t total);

  std::chrono::milliseconds Elapsed(Clock::time_point now) const;

  // The run's mean chunks per second at its end: `total` over the whole seconds elapsed, or
  // over the exact time for a run shorter than a second.
  std::int64_t AverageChunksPerSecond(Clock::time_point now, std::int64_t total) const;

 private:
  Clock::time_point start_;
  Clock::time_point lastReading_;
  std::int64_t lastReadingChunks_ = 0;
  std::optional<double> avgTimeLeft_;  // seconds
};

// A span as hours, minutes and seconds, "HH:MM:SS"; hours go on past 24.
QString FormatRunTime(std::chrono::milliseconds span);

}  // namespace quor
