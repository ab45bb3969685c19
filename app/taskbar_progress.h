// The run's progress on the program's taskbar button or launcher entry, where the desktop has one.
#pragma once

#include <cstdint>

namespace quor {

// Mirrors the window's progress bar outside the window. Each platform has its own
// implementation file: on Linux desktops the launcher entry, which KDE's task manager and most
// docks show as a bar over the program's icon; where there is none yet, nothing is shown.
// Main thread only.
class TaskbarProgress {
 public:
  TaskbarProgress() = default;
  // Takes the bar away.
  ~TaskbarProgress();
  TaskbarProgress(const TaskbarProgress&) = delete;
  TaskbarProgress& operator=(const TaskbarProgress&) = delete;

  // Shows `done` of `total` (total above 0).
  void Show(std::int64_t done, std::int64_t total);
  // Keeps the bar where it is and shows that the run is stopping (paused on Windows).
  void ShowStopping();
  // Shows that the run failed (the bar in error on Windows, the entry asking for attention on
  // Linux) until Clear.
  void ShowFailed();
  // Takes the bar away.
  void Clear();

 private:
  bool shown_ = false;
  bool failed_ = false;
};

}  // namespace quor
