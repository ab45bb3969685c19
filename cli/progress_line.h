// The progress line of a run on a terminal: percent, chunks, chunks per second, time left.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace quor::cli {

// The line's text. Time left is the time per chunk so far times the chunks left.
std::string FormatProgress(std::int64_t done, std::int64_t total, double elapsedSeconds);

// Redraws the line on stderr a few times a second, and only when stderr is a terminal.
class ProgressLine {
 public:
  explicit ProgressLine(bool enabled);
  ~ProgressLine();
  void Update(std::int64_t done, std::int64_t total);
  // Removes the line.
  void Clear();

 private:
  using Clock = std::chrono::steady_clock;
  bool enabled_;
  bool drawn_ = false;
  std::size_t width_ = 0;  // of the line drawn
  Clock::time_point start_ = Clock::now();
  Clock::time_point lastDraw_{};
};

}  // namespace quor::cli
