// The progress line of a run on a terminal.
#include "cli/progress_line.h"

#include <unistd.h>

#include <cstdio>

namespace quor::cli {

namespace {

// Turns a count of finished chunks into one stderr line that is redrawn in place. Update skips
// calls that come too soon after the last draw, and width_ keeps the length of the line on screen
// so that the next draw or Clear can blank it. Other stderr text has to follow a Clear, or it
// starts in the middle of the line; the destructor clears whatever is still drawn.
constexpr auto kRedrawInterval = std::chrono::milliseconds(250);

std::string HoursMinutesSeconds(double seconds) {
  const auto s = static_cast<long long>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return text;
}

}  // namespace

std::string FormatProgress(std::int64_t done, std::int64_t total, double elapsedSeconds) {
  const long long percent = total > 0 ? done * 100 / total : 100;
  const double perSecond = elapsedSeconds > 0 ? static_cast<double>(done) / elapsedSeconds : 0.0;
  // Ten seconds for 50 of 200 chunks is 0.2 s per chunk, so the 150 left give 30 s, shown as
  // 0:00:30. With no chunk done there is no time per chunk to work from.
  const std::string left = done > 0 ? HoursMinutesSeconds(elapsedSeconds / static_cast<double>(done) * static_cast<double>(total - done))
                                    : std::string("calculating");
  char text[160];
  std::snprintf(text, sizeof text, "%3lld%%  %lld/%lld chunks  %.0f chunks/s  %s left", percent,
                static_cast<long long>(done), static_cast<long long>(total), perSecond, left.c_str());
  return text;
}

ProgressLine::ProgressLine(bool enabled) : enabled_(enabled && isatty(STDERR_FILENO)) {}

ProgressLine::~ProgressLine() { Clear(); }

void ProgressLine::Update(std::int64_t done, std::int64_t total) {
  if (!enabled_) return;
  const Clock::time_point now = Clock::now();
  // drawn_ is false before the first draw and after Clear, so the next draw then does not wait for
  // the interval.
  if (drawn_ && now - lastDraw_ < kRedrawInterval) return;
  lastDraw_ = now;
  const double elapsed = std::chrono::duration<double>(now - start_).count();
  const std::string text = FormatProgress(done, total, elapsed);
  // Spaces, not an escape sequence, wipe the rest of a longer line: every terminal, a dumb one
  // included, takes a carriage return and spaces.
  const std::size_t wipe = width_ > text.size() ? width_ - text.size() : 0;
  std::fprintf(stderr, "\r%s%s", text.c_str(), std::string(wipe, ' ').c_str());
  std::fflush(stderr);
  // The wiping spaces are not counted: those columns are blank already.
  width_ = text.size();
  drawn_ = true;
}

void ProgressLine::Clear() {
  if (!drawn_) return;
  std::fprintf(stderr, "\r%s\r", std::string(width_, ' ').c_str());
  std::fflush(stderr);
  drawn_ = false;
  width_ = 0;
}

}  // namespace quor::cli
