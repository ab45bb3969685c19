// Saves pictures of the window in both languages, for looking at it without a person at the screen.
#pragma once

#include <QString>

class QPixmap;

namespace quor {

// Shows the main window, the settings panel (at its defaults and changed), the About panel, the
// File menu and the compression type dialog in English and in Russian, and saves each as a PNG
// into a folder. Nothing is stored: the per-user settings are pointed at a temporary folder.
class TScreenshotSession {
 public:
  explicit TScreenshotSession(QString folder);

  // Needs a running QApplication. Returns 0 when every picture was saved, else prints what
  // failed to stderr and returns 1.
  int Run();

 private:
  bool Save(const QPixmap& picture, const QString& name);

  QString FFolder;
  bool FFailed = false;
};

}  // namespace quor
