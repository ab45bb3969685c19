// The time left and the chunks per second of a run.
#include "app/run_estimate.h"

#include <algorithm>
#include <cmath>

namespace quor {

namespace {

using Seconds = std::chrono::duration<double>;

}  // namespace

RunEstimate::RunEstimate(Clock::time_point start) : start_(start), lastReading_(start) {}

std::optional<RunEstimate::Reading> RunEstimate::Tick(Clock::time_point now, std::int64_t done, std::int64_t total) {
  if (done < 1) return std::nullopt;
  const double elapsed = Seconds(now - start_).count();
  const double estimate = elapsed * static_cast<double>(total - done) / static_cast<double>(done);
  avgTimeLeft_ = avgTimeLeft_ ? (*avgTimeLeft_ + estimate) / 2 : estimate;

  // Two readings at the same moment count as a millisecond apart rather than dividing by zero.
  const double sinceLast = std::max(Seconds(now - lastReading_).count(), 0.001);
  Reading reading;
  reading.timeLeft = std::chrono::milliseconds(std::llround(*avgTimeLeft_ * 1000));
  reading.chunksPerSecond = std::llround(static_cast<double>(done - lastReadingChunks_) / sinceLast);
  lastReading_ = now;
  lastReadingChunks_ = done;
  return reading;
}

std::chrono::milliseconds RunEstimate::Elapsed(Clock::time_point now) const {
  return std::chrono::duration_cast<std::chrono::milliseconds>(now - start_);
}

std::int64_t RunEstimate::AverageChunksPerSecond(Clock::time_point now, std::int64_t total) const {
  const std::chrono::milliseconds elapsed = Elapsed(now);
  const auto wholeSeconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
  if (wholeSeconds >= 1) return total / wholeSeconds;
  // Under a second there is no whole second to divide by; the exact time gives a figure that
  // meets the whole-second one at one second.
  return total * 1000 / std::max<std::int64_t>(elapsed.count(), 1);
}

QString FormatRunTime(std::chrono::milliseconds span) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(span).count();
  return QStringLiteral("%1:%2:%3")
      .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
      .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
      .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace quor
