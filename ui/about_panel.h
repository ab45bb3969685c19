// The About panel: a credit line, the program's version and picture, and what it is compatible with.
#pragma once

#include <QFrame>

class QLabel;

namespace quor {

// An overlay of the main window's work area, hidden at start. Its lines are the same in
// both UI languages.
class AboutPanel : public QFrame {
  Q_OBJECT

 public:
  explicit AboutPanel(QWidget* parent = nullptr);

  QLabel* creditLabel;
  QLabel* versionLabel;  // the version the installer and quor --version name
  QLabel* picture;
  QLabel* compatibleLabel;
};

}  // namespace quor
