// The announcing label and the accessible interface that presents it as an alert.
#include "ui/announcing_label.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace quor {
namespace {

// Screen readers speak an alert when it appears and when its name changes; a plain label's
// role (static text) is read only when the user goes to it.
QAccessibleInterface* AlertInterface(const QString& className, QObject* object) {
  if (className != QLatin1String(AnnouncingLabel::staticMetaObject.className()) || !object->isWidgetType()) {
    return nullptr;
  }
  return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::AlertMessage);
}

}  // namespace

AnnouncingLabel::AnnouncingLabel(QWidget* parent) : QLabel(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(AlertInterface);
    return true;
  }();
  Q_UNUSED(installed);
}

void AnnouncingLabel::Announce(const QString& text) {
  setText(text);
  // The same text twice is two events (two files refused one after the other): the name is
  // set anew so that the change is sent either way.
  setAccessibleName(QString());
  setAccessibleName(text);
  show();
  QAccessibleEvent alert(this, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

}  // namespace quor
