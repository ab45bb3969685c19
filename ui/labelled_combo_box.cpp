// The labelled combo box and its accessible interface.
#include "ui/labelled_combo_box.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>

namespace quor {
namespace {

// Named by its accessible name (the label's caption), its value the item it shows, its
// description the one it was given or else that item; pressing it, or showing its menu, opens
// the list of items, which is its one child.
class LabelledComboBoxInterface : public QAccessibleWidget {
 public:
  explicit LabelledComboBoxInterface(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Value: return box()->currentText();
      // A description the box was given (why it is disabled, say) says more than its item.
      case QAccessible::Description:
        return box()->accessibleDescription().isEmpty() ? box()->currentText() : box()->accessibleDescription();
      default: return QAccessibleWidget::text(t);
    }
  }

  int childCount() const override { return 1; }
  QAccessibleInterface* child(int index) const override {
    return index == 0 ? QAccessible::queryAccessibleInterface(box()->view()) : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && child->object() == box()->view() ? 0 : -1;
  }

  QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) box()->showPopup();
  }

 private:
  QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* Interface(const QString& className, QObject* object) {
  if (className != QLatin1String(LabelledComboBox::staticMetaObject.className()) || !object->isWidgetType()) {
    return nullptr;
  }
  return new LabelledComboBoxInterface(static_cast<QComboBox*>(object));
}

}  // namespace

LabelledComboBox::LabelledComboBox(QWidget* parent) : QComboBox(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(Interface);
    return true;
  }();
  Q_UNUSED(installed);
  // With a screen reader connected, Qt's own interface may already have been made while the
  // combo box was being built (when it was still a plain QComboBox): it goes, so that the next
  // question makes this one.
  if (QAccessibleInterface* early = QAccessible::queryAccessibleInterface(this);
      early && dynamic_cast<LabelledComboBoxInterface*>(early) == nullptr) {
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(early));
  }
  // The item shown changes the description a screen reader reads.
  connect(this, &QComboBox::currentIndexChanged, this, [this] {
    QAccessibleValueChangeEvent event(this, currentText());
    QAccessible::updateAccessibility(&event);
  });
}

}  // namespace quor
