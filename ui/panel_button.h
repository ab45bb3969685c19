// A plain panel with a centred caption that acts as a button (the settings panel's Default and OK).
#pragma once

#include <QLabel>

namespace quor {

// Reports the mouse entering and leaving so that the owner can light it up, and a click:
// a press and a release both inside it with the left button.
class TPanelButton : public QLabel {
  Q_OBJECT

 public:
  explicit TPanelButton(QWidget* parent = nullptr);

 signals:
  void clicked();
  void mouseEntered();
  void mouseLeft();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool FPressed = false;
};

}  // namespace quor
