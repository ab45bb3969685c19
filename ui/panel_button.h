// A plain panel with a centred caption that acts as a button (the settings panel's Default and OK).
#pragma once

#include <QLabel>

namespace quor {

// Takes the focus from Tab like a button. Reports when it should be lit (the mouse over it or
// the focus in it) so that the owner can light it up, and a click: a press and a release both
// inside it with the left button, or Space or Enter while it has the focus.
class PanelButton : public QLabel {
  Q_OBJECT

 public:
  explicit PanelButton(QWidget* parent = nullptr);

 signals:
  void clicked();
  void highlighted(bool on);

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool pressed_ = false;
};

}  // namespace quor
