// The taskbar progress where the platform's own is not built in: nothing is shown.
#include "app/taskbar_progress.h"

namespace quor {

TTaskbarProgress::~TTaskbarProgress() = default;

void TTaskbarProgress::Show(std::int64_t, std::int64_t total) { FShown = total > 0; }

void TTaskbarProgress::Clear() { FShown = false; }

}  // namespace quor
