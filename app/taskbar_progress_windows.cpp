// The taskbar progress on Windows: the taskbar's own progress interface (ITaskbarList3) on the
// main window's button.
#include <QApplication>
#include <QMainWindow>

#include <shobjidl.h>
#include <windows.h>

#include "app/taskbar_progress.h"

namespace quor {
namespace {

// The bar belongs to the main window's button. The window is looked up at each call because
// the progress object is made before the window has a native handle.
HWND MainWindowHandle() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (qobject_cast<QMainWindow*>(widget) != nullptr && widget->isVisible()) {
      return reinterpret_cast<HWND>(widget->winId());
    }
  }
  return nullptr;
}

// Calls `use` with the taskbar's interface and the main window's handle. COM is already
// initialised on the window's thread: Qt's Windows platform does it at start. Where there is
// no taskbar (no shell, or a window not shown) nothing happens, which is what should happen.
template <typename Use>
void OnTaskbar(Use use) {
  HWND window = MainWindowHandle();
  if (window == nullptr) return;
  ITaskbarList3* taskbar = nullptr;
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                              reinterpret_cast<void**>(&taskbar)))) {
    return;
  }
  if (SUCCEEDED(taskbar->HrInit())) use(*taskbar, window);
  taskbar->Release();
}

}  // namespace

TaskbarProgress::~TaskbarProgress() { Clear(); }

void TaskbarProgress::Show(std::int64_t done, std::int64_t total) {
  if (total <= 0) return;
  OnTaskbar([&](ITaskbarList3& taskbar, HWND window) {
    taskbar.SetProgressState(window, TBPF_NORMAL);
    taskbar.SetProgressValue(window, static_cast<ULONGLONG>(done), static_cast<ULONGLONG>(total));
  });
  shown_ = true;
}

void TaskbarProgress::ShowStopping() {
  if (!shown_) return;
  OnTaskbar([](ITaskbarList3& taskbar, HWND window) { taskbar.SetProgressState(window, TBPF_PAUSED); });
}

void TaskbarProgress::ShowFailed() {
  OnTaskbar([](ITaskbarList3& taskbar, HWND window) {
    taskbar.SetProgressState(window, TBPF_ERROR);
    taskbar.SetProgressValue(window, 1, 1);
  });
  shown_ = true;
}

void TaskbarProgress::Clear() {
  if (!shown_) return;
  OnTaskbar([](ITaskbarList3& taskbar, HWND window) { taskbar.SetProgressState(window, TBPF_NOPROGRESS); });
  shown_ = false;
}

}  // namespace quor
