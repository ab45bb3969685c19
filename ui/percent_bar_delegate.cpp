// The run grid's gauge cells.
#include "ui/percent_bar_delegate.h"

#include <QPainter>

#include <algorithm>

namespace quor {

void PercentBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyledItemDelegate::paint(painter, option, index);
  const int percent = std::min(index.data(kPercentRole).toInt(), kGaugeWidth);
  if (percent <= 0) return;
  const QRect gauge(option.rect.left() + kInset, option.rect.top() + kInset, kGaugeWidth,
                    option.rect.height() - 2 * kInset);
  painter->save();
  painter->fillRect(QRect(gauge.topLeft(), QSize(percent, gauge.height())), kFillColour);
  // A one-pixel pen draws on the rectangle's edge pixels and one beyond its right and bottom
  // ones, so the rectangle it is given is a pixel smaller than the gauge.
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(QPen(kFrameColour, 0));
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(gauge.adjusted(0, 0, -1, -1));
  painter->restore();
}

}  // namespace quor
