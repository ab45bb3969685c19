// The run's progress on the program's taskbar button or launcher entry, where the desktop has one.
#pragma once

#include <cstdint>

namespace quor {

// Mirrors the window's progress bar outside the window. Each platform has its own
// implementation file: on Linux desktops the launcher entry, which KDE's task manager and most
// docks show as a bar over the program's icon; where there is none yet, nothing is shown.
// Main thread only.
class TTaskbarProgress {
 public:
  TTaskbarProgress() = default;
  // Takes the bar away.
  ~TTaskbarProgress();
  TTaskbarProgress(const TTaskbarProgress&) = delete;
  TTaskbarProgress& operator=(const TTaskbarProgress&) = delete;

  // Shows `done` of `total` (total above 0).
  void Show(std::int64_t done, std::int64_t total);
  // Takes the bar away.
  void Clear();

 private:
  bool FShown = false;
};

}  // namespace quor
