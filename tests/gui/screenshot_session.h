// Saves pictures of the window in both languages, for looking at it without a person at the screen.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class QPixmap;

namespace quor {

// Shows the main window, the settings panel (at its defaults and changed), the About panel, the
// File menu, the compression type dialog, the list of an opened index extended by new files with
// the count panel and the output folder, the folder prompt with a refusal, a run in progress and
// READY, in English and in Russian, and saves each as a PNG into a folder. Nothing is stored: the per-user settings are
// pointed at a temporary folder, and the sample files lie in another.
class ScreenshotSession {
 public:
  explicit ScreenshotSession(QString folder);

  // Needs a running QApplication. Returns 0 when every picture was saved, else prints what
  // failed to stderr and returns 1.
  int Run();

 private:
  bool Save(const QPixmap& picture, const QString& name);
  // A run of `sources` into `output` pictured while it goes on and at READY.
  void PictureRun(qint32 language, const QString& suffix, const QStringList& sources, const QString& output);

  QString folder_;
  bool failed_ = false;
};

}  // namespace quor
