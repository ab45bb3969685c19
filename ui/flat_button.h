// A flat push button painted in given colours, with a distinct colour under the mouse and pressed.
#pragma once

#include <QAbstractButton>
#include <QColor>

namespace quor {

// Space, Return and keypad Enter press it, as they press a dialog's buttons on the desktop. The
// focus is drawn whenever the button has it, however it came, so that a keyboard user sees from
// the first frame where a key would act.
class FlatButton : public QAbstractButton {
  Q_OBJECT

 public:
  // The face at rest, under the mouse and pressed; the frame; the lit edge of a pressed button;
  // the ring of the focused button, which must stand out against all three faces.
  struct Colours {
    QColor face = Qt::lightGray;
    QColor hovered = Qt::gray;
    QColor pressed = Qt::darkGray;
    QColor border = Qt::darkGray;
    QColor shadow = Qt::white;
    QColor focusRing = Qt::black;
  };

  explicit FlatButton(QWidget* parent = nullptr);

  const Colours& colours() const { return colours_; }
  void SetColours(const Colours& colours);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Colours colours_;
};

}  // namespace quor
