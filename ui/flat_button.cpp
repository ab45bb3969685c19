// Painting of the flat push button.
#include "ui/flat_button.h"

#include <QKeyEvent>
#include <QPainter>

namespace quor {

// Draws a push button by hand from colours_ and the button state that QAbstractButton tracks.
// Changes of colour or hover only call update(); paintEvent then reads the state afresh and layers
// face, border, pressed edges, focus ring and caption. Enter clicks the button directly, while
// other keys go to the base class.
FlatButton::FlatButton(QWidget* parent)
    : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

void FlatButton::SetColours(const Colours& colours) {
  colours_ = colours;
  update();
}

QSize FlatButton::sizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.horizontalAdvance(text()) + 24, metrics.height() + 16};
}

void FlatButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect face = rect();
  QColor fill = colours_.face;
  // Pressed is tested first because the mouse is usually still over a button it holds down.
  if (isDown()) {
    fill = colours_.pressed;
  } else if (underMouse()) {
    fill = colours_.hovered;
  }
  p.fillRect(face, isEnabled() ? fill : colours_.face.lighter(130));
  p.setPen(colours_.border);
  // A one-pixel pen draws a rectangle one pixel larger than its size, so the right and bottom
  // edges are pulled in to stay visible.
  p.drawRect(face.adjusted(0, 0, -1, -1));
  if (isDown()) {
    // A lit lower-right edge makes the face look pushed in.
    p.setPen(colours_.shadow);
    p.drawLine(face.bottomLeft() + QPoint(1, -1), face.bottomRight() + QPoint(-1, -1));
    p.drawLine(face.topRight() + QPoint(-1, 1), face.bottomRight() + QPoint(-1, -1));
  }
  if (hasFocus()) {
    // A solid ring two pixels wide inside the frame, clear of the caption.
    p.setPen(QPen(colours_.focusRing, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRect(QRectF(face).adjusted(4, 4, -4, -4));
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

void FlatButton::keyPressEvent(QKeyEvent* event) {
  // A held key clicks once: its repeats go to the base class instead.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
    click();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

}  // namespace quor
