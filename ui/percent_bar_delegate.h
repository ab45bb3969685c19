// The run grid's gauge: a cell drawn as a bar 100 pixels wide, filled one pixel per percent.
#pragma once

#include <QStyledItemDelegate>

namespace quor {

// Draws a cell as every other cell is drawn, then, when the cell holds a percentage p above 0
// under kPercentRole, fills p pixels in green from 3 pixels inside the cell's left, top and
// bottom edges, and frames the 100 pixels of the whole gauge with a one-pixel silver line.
class PercentBarDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  static constexpr int kPercentRole = Qt::UserRole;
  static constexpr int kInset = 3;
  static constexpr int kGaugeWidth = 100;
  static inline const QColor kFillColour{0, 206, 52};
  static inline const QColor kFrameColour{192, 192, 192};

  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace quor
