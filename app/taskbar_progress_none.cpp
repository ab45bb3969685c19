// The taskbar progress where the platform's own is not built in: nothing is shown.
#include "app/taskbar_progress.h"

namespace quor {

TaskbarProgress::~TaskbarProgress() = default;

void TaskbarProgress::Show(std::int64_t, std::int64_t total) { shown_ = total > 0; }

void TaskbarProgress::ShowStopping() {}

void TaskbarProgress::ShowFailed() { shown_ = true; }

void TaskbarProgress::Clear() { shown_ = false; }

}  // namespace quor
