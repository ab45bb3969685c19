// Painting of the flat push button.
#include "ui/flat_button.h"

#include <QFocusEvent>
#include <QPainter>

namespace quor {

FlatButton::FlatButton(QWidget* parent)
    : QAbstractButton(parent),
      Color(Qt::lightGray),
      ColorFocused(Qt::gray),
      ColorDown(Qt::darkGray),
      ColorBorder(Qt::darkGray),
      ColorShadow(Qt::white) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

QSize FlatButton::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(text()) + 24, metrics.height() + 16};
}

void FlatButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect face = rect();
  QColor fill = Color;
  if (isDown()) {
    fill = ColorDown;
  } else if (underMouse()) {
    fill = ColorFocused;
  }
  p.fillRect(face, isEnabled() ? fill : Color.lighter(130));
  p.setPen(ColorBorder);
  p.drawRect(face.adjusted(0, 0, -1, -1));
  if (isDown()) {
    // A lit lower-right edge makes the face look pushed in.
    p.setPen(ColorShadow);
    p.drawLine(face.bottomLeft() + QPoint(1, -1), face.bottomRight() + QPoint(-1, -1));
    p.drawLine(face.topRight() + QPoint(-1, 1), face.bottomRight() + QPoint(-1, -1));
  }
  if (keyboardFocus_ && hasFocus()) {
    p.setPen(QPen(ColorBorder, 1, Qt::DotLine));
    p.drawRect(face.adjusted(3, 3, -4, -4));
  }
  p.setPen(palette().color(QPalette::ButtonText));
  p.setFont(font());
  p.drawText(face, Qt::AlignCenter | Qt::TextSingleLine, text());
}

void FlatButton::enterEvent(QEnterEvent* event) {
  QAbstractButton::enterEvent(event);
  update();
}

void FlatButton::leaveEvent(QEvent* event) {
  QAbstractButton::leaveEvent(event);
  update();
}

void FlatButton::focusInEvent(QFocusEvent* event) {
  keyboardFocus_ = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
  QAbstractButton::focusInEvent(event);
}

void FlatButton::focusOutEvent(QFocusEvent* event) {
  keyboardFocus_ = false;
  QAbstractButton::focusOutEvent(event);
}

}  // namespace quor
