// A combo box that screen readers name by its label, as they name a slider or a check box, and
// describe by the item it shows. (Qt's own interface names a combo box by its current item on
// Linux, so that "zlib" is read where "Library (Type 2)" is meant.)
#pragma once

#include <QComboBox>

namespace quor {

class LabelledComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit LabelledComboBox(QWidget* parent = nullptr);
};

}  // namespace quor
