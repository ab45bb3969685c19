// A flat push button painted in given colours, with a distinct colour under the mouse and pressed.
#pragma once

#include <QAbstractButton>
#include <QColor>

namespace quor {

// Space, Return and keypad Enter press it, as they press a dialog's buttons on the desktop.
class FlatButton : public QAbstractButton {
  Q_OBJECT

 public:
  // The face at rest, under the mouse and pressed; the frame; the lit edge of a pressed button.
  struct Colours {
    QColor face = Qt::lightGray;
    QColor hovered = Qt::gray;
    QColor pressed = Qt::darkGray;
    QColor border = Qt::darkGray;
    QColor shadow = Qt::white;
  };

  explicit FlatButton(QWidget* parent = nullptr);

  const Colours& colours() const { return colours_; }
  void SetColours(const Colours& colours);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Colours colours_;
  // Focus that arrived by the keyboard is drawn; the focus a dialog hands its first button is
  // not, or that button would look like the suggested one.
  bool keyboardFocus_ = false;
};

}  // namespace quor
