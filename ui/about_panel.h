// The About panel: a credit line, the program's version and picture, and what it is compatible with.
#pragma once

#include <QFrame>

class QLabel;

namespace quor {

// An overlay of the main window's work area, hidden at start. Its lines are the same in
// both UI languages; what screen readers call the panel and its picture follows the installed
// language, at every LanguageChange. Its labels are reached by their object names, the members'
// names (creditLabel, versionLabel, picture, compatibleLabel).
class AboutPanel : public QFrame {
  Q_OBJECT

 public:
  explicit AboutPanel(QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Retranslate();

  QLabel* creditLabel_;
  QLabel* versionLabel_;  // the version the installer and quor --version name
  QLabel* picture_;
  QLabel* compatibleLabel_;
};

}  // namespace quor
