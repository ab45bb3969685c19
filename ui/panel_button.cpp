// Mouse handling of the panel button.
#include "ui/panel_button.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace quor {
namespace {

// A panel button looks like a label to the toolkit; screen readers and UI automation must see
// a button they can press.
class PanelButtonAccessible : public QAccessibleWidget {
 public:
  explicit PanelButtonAccessible(PanelButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    // An accessible name set by the owner wins; without one the caption serves as the name.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return Button()->text();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override { return QAccessibleWidget::actionNames() << pressAction(); }
  void doAction(const QString& action) override {
    if (action == pressAction()) {
      // Sends the same signal as a mouse click or a key, so the owner needs no separate handling
      // for assistive tools.
      emit Button()->clicked();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  PanelButton* Button() const { return static_cast<PanelButton*>(widget()); }
};

QAccessibleInterface* PanelButtonAccessibleFactory(const QString& className, QObject* object) {
  // Null for any other class lets Qt go on to its other factories. The name is compared exactly,
  // so a subclass with its own Q_OBJECT would not match.
  if (className == QLatin1String(PanelButton::staticMetaObject.className())) {
    return new PanelButtonAccessible(static_cast<PanelButton*>(object));
  }
  return nullptr;
}

}  // namespace

PanelButton::PanelButton(QWidget* parent) : QLabel(parent) {
  // A static initialiser runs once, so further buttons do not install the factory again.
  static const bool accessibleAsButton = (QAccessible::installFactory(PanelButtonAccessibleFactory), true);
  Q_UNUSED(accessibleAsButton);
  setAlignment(Qt::AlignCenter);
  setAutoFillBackground(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
}

void PanelButton::enterEvent(QEnterEvent* event) {
  QLabel::enterEvent(event);
  emit highlighted(true);
}

void PanelButton::leaveEvent(QEvent* event) {
  QLabel::leaveEvent(event);
  // The mouse has gone, but a button with the focus stays lit.
  emit highlighted(hasFocus());
}

void PanelButton::focusInEvent(QFocusEvent* event) {
  QLabel::focusInEvent(event);
  emit highlighted(true);
}

void PanelButton::focusOutEvent(QFocusEvent* event) {
  QLabel::focusOutEvent(event);
  // The converse of leaveEvent: it stays lit while the mouse is over it.
  emit highlighted(underMouse());
}

void PanelButton::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      emit clicked();
      return;
    default:
      QLabel::keyPressEvent(event);
  }
}

void PanelButton::mousePressEvent(QMouseEvent* event) {
  // Assigned for each button, so a right press during a left one cancels the pending click.
  pressed_ = event->button() == Qt::LeftButton;
  event->accept();
}

void PanelButton::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  event->accept();
  // Comes last, so that a slot finds the press already cleared.
  if (click) emit clicked();
}

}  // namespace quor
