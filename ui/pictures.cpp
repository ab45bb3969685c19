// Pictures of the window, painted at run time so that the program carries no image files.
#include "ui/pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <cmath>
#include <functional>

namespace quor::pictures {
namespace {

// The colours of the window's theme (the type dialog's buttons, the READY panel).
const QColor kNavy(0x38, 0x4E, 0x77);
const QColor kNavyDark(0x1F, 0x2B, 0x41);
const QColor kSky(0xC0, 0xD5, 0xE6);
const QColor kPaper(0xEE, 0xF4, 0xFA);
const QColor kTeal(0, 168, 168);
const QColor kAmber(0xF2, 0xA5, 0x3A);
const QColor kPinRed(0xD9, 0x3B, 0x3B);
const QColor kGreen(0x2E, 0x9E, 0x4F);

QFont PictureFont(int pixelSize, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// A road map folded in three panels, with roads, a route and a destination pin, inside r.
void PaintFoldedMap(QPainter& p, const QRectF& r, bool detailed) {
  const qreal d = r.height() * 0.08;
  const qreal w = r.width() / 3;
  std::array<QPointF, 4> top;
  std::array<QPointF, 4> bottom;
  for (int i = 0; i < 4; ++i) {
    const qreal x = r.left() + w * i;
    const bool raised = (i % 2) == 1;
    top[static_cast<std::size_t>(i)] = QPointF(x, raised ? r.top() : r.top() + d);
    bottom[static_cast<std::size_t>(i)] = QPointF(x, raised ? r.bottom() - d : r.bottom());
  }
  QPolygonF outline;
  for (const QPointF& pt : top) outline << pt;
  for (auto it = bottom.rbegin(); it != bottom.rend(); ++it) outline << *it;

  p.setPen(Qt::NoPen);
  for (std::size_t i = 0; i < 3; ++i) {
    QPolygonF panel;
    panel << top[i] << top[i + 1] << bottom[i + 1] << bottom[i];
    p.setBrush(i == 1 ? kSky : kPaper);
    p.drawPolygon(panel);
  }

  p.save();
  QPainterPath clip;
  clip.addPolygon(outline);
  p.setClipPath(clip);
  const qreal unit = r.width() / 100;
  if (detailed) {
    // Side streets: a light grid that reads as a town.
    p.setPen(QPen(QColor(0xB4, 0xC4, 0xD4), 1.6 * unit, Qt::SolidLine, Qt::RoundCap));
    for (int i = 1; i < 6; ++i) {
      const qreal y = r.top() + r.height() * i / 6;
      p.drawLine(QPointF(r.left(), y + 4 * unit), QPointF(r.right(), y - 4 * unit));
    }
    for (int i = 1; i < 5; ++i) {
      const qreal x = r.left() + r.width() * i / 5 + 3 * unit;
      p.drawLine(QPointF(x, r.top()), QPointF(x - 6 * unit, r.bottom()));
    }
  }
  // The highway.
  QPainterPath highway(QPointF(r.left() - unit, r.top() + r.height() * 0.78));
  highway.cubicTo(QPointF(r.left() + r.width() * 0.35, r.top() + r.height() * 0.70),
                  QPointF(r.left() + r.width() * 0.45, r.top() + r.height() * 0.25),
                  QPointF(r.right() + unit, r.top() + r.height() * 0.30));
  p.setPen(QPen(Qt::white, 7 * unit, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(highway);
  p.setPen(QPen(kAmber, 4.5 * unit, Qt::SolidLine, Qt::RoundCap));
  p.drawPath(highway);
  // The planned route, from the lower right to the pin.
  QPainterPath route(QPointF(r.left() + r.width() * 0.82, r.bottom() + unit));
  route.cubicTo(QPointF(r.left() + r.width() * 0.80, r.top() + r.height() * 0.72),
                QPointF(r.left() + r.width() * 0.55, r.top() + r.height() * 0.70),
                QPointF(r.left() + r.width() * 0.62, r.top() + r.height() * 0.50));
  p.setPen(QPen(kTeal, 3.2 * unit, detailed ? Qt::DashLine : Qt::SolidLine, Qt::RoundCap));
  p.drawPath(route);
  p.restore();

  // Fold lines.
  p.setPen(QPen(QColor(0x8A, 0xA4, 0xBE), qMax<qreal>(1.0, 0.6 * unit)));
  p.setBrush(Qt::NoBrush);
  p.drawLine(top[1], bottom[1]);
  p.drawLine(top[2], bottom[2]);
  p.drawPolygon(outline);

  // The destination pin.
  const QPointF tip(r.left() + r.width() * 0.62, r.top() + r.height() * 0.48);
  const qreal rad = 9 * unit;
  QPainterPath pin;
  pin.moveTo(tip);
  pin.cubicTo(QPointF(tip.x() - rad * 0.4, tip.y() - rad * 1.1), QPointF(tip.x() - rad * 1.15, tip.y() - rad * 1.5),
              QPointF(tip.x() - rad, tip.y() - rad * 2.1));
  pin.arcTo(QRectF(tip.x() - rad, tip.y() - rad * 3.1, 2 * rad, 2 * rad), 180, -180);
  pin.cubicTo(QPointF(tip.x() + rad * 1.15, tip.y() - rad * 1.5), QPointF(tip.x() + rad * 0.4, tip.y() - rad * 1.1),
              tip);
  p.setPen(QPen(QColor(0x8E, 0x1F, 0x1F), qMax<qreal>(1.0, 0.8 * unit)));
  p.setBrush(kPinRed);
  p.drawPath(pin);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(tip.x(), tip.y() - rad * 2.1), rad * 0.42, rad * 0.42);
}

// A chevron pointing right (dir = 1) or left (dir = -1), centred on c.
void PaintChevron(QPainter& p, QPointF c, qreal size, int dir, const QColor& colour) {
  QPolygonF arrow;
  const qreal h = size / 2;
  const qreal t = size * 0.32;
  arrow << QPointF(c.x() - dir * h * 0.5, c.y() - h) << QPointF(c.x() - dir * h * 0.5 + dir * t, c.y() - h)
        << QPointF(c.x() + dir * h * 0.5 + dir * t, c.y()) << QPointF(c.x() - dir * h * 0.5 + dir * t, c.y() + h)
        << QPointF(c.x() - dir * h * 0.5, c.y() + h) << QPointF(c.x() + dir * h * 0.5, c.y());
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(arrow);
}

// A sheet of paper with a dog-ear and text lines, in a 16-unit square.
void PaintSheet(QPainter& p, const QColor& edge) {
  QPolygonF sheet;
  sheet << QPointF(2.5, 0.5) << QPointF(9.5, 0.5) << QPointF(13.5, 4.5) << QPointF(13.5, 15.5)
        << QPointF(2.5, 15.5);
  p.setPen(QPen(edge, 1));
  p.setBrush(Qt::white);
  p.drawPolygon(sheet);
  QPolygonF ear;
  ear << QPointF(9.5, 0.5) << QPointF(9.5, 4.5) << QPointF(13.5, 4.5);
  p.setBrush(kSky);
  p.drawPolygon(ear);
  p.setPen(QPen(QColor(0x9A, 0xAE, 0xC4), 1));
  for (qreal y : {7.5, 9.5, 11.5}) p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
}

// An entry's data file with a round badge of `badge` in its lower right corner; leaves the
// brush white and the pen off, for the sign drawn on the badge.
void PaintSheetWithBadge(QPainter& p, const QColor& badge) {
  PaintSheet(p, QColor(0x60, 0x70, 0x80));
  p.setPen(Qt::NoPen);
  p.setBrush(badge);
  p.drawEllipse(QRectF(7.5, 8.5, 8, 8) - QMarginsF(0.5, 0.5, 0.5, 0.5));
  p.setBrush(Qt::white);
}

void PaintListPicture(QPainter& p, ListPicture picture) {
  switch (picture) {
    case kNewIndexPicture: {
      // An index sheet with a star: something about to be made.
      PaintSheet(p, kNavy);
      p.setPen(Qt::NoPen);
      p.setBrush(kNavy);
      p.drawRect(QRectF(3, 13, 10, 2.5));
      QPolygonF star;
      for (int i = 0; i < 10; ++i) {
        const qreal a = (i * 36.0 - 90.0) * 3.14159265358979 / 180.0;
        const qreal rad = (i % 2 == 0) ? 4.2 : 1.8;
        star << QPointF(11.5 + rad * std::cos(a), 4.5 + rad * std::sin(a));
      }
      p.setPen(QPen(QColor(0xB0, 0x70, 0x10), 0.8));
      p.setBrush(QColor(0xFF, 0xC8, 0x3A));
      p.drawPolygon(star);
      break;
    }
    case kOpenedIndexPicture: {
      // An open folder holding an index sheet.
      p.setPen(QPen(QColor(0xA0, 0x6A, 0x10), 1));
      p.setBrush(QColor(0xF0, 0xB8, 0x4A));
      p.drawRect(QRectF(0.5, 3.5, 14, 11));
      p.setPen(QPen(kNavy, 1));
      p.setBrush(Qt::white);
      p.drawRect(QRectF(3.5, 1.5, 9, 9));
      p.setPen(QPen(QColor(0x9A, 0xAE, 0xC4), 1));
      for (qreal y : {4.5, 6.5}) p.drawLine(QPointF(5, y), QPointF(11, y));
      QPolygonF flap;
      flap << QPointF(0.5, 7.5) << QPointF(13, 7.5) << QPointF(15.5, 14.5) << QPointF(2.5, 14.5);
      p.setPen(QPen(QColor(0xA0, 0x6A, 0x10), 1));
      p.setBrush(QColor(0xFF, 0xD3, 0x6E));
      p.drawPolygon(flap);
      break;
    }
    case kNewFilePicture: {
      // A data file with a green plus: compressed in the next run.
      PaintSheetWithBadge(p, kGreen);
      p.drawRect(QRectF(9.5, 11.9, 4, 1.2));
      p.drawRect(QRectF(10.9, 10.5, 1.2, 4));
      break;
    }
    case kCarriedOverPicture: {
      // A data file with a blue arrow: its header is taken over as it stands.
      PaintSheetWithBadge(p, kNavy);
      QPolygonF arrow;
      arrow << QPointF(9.3, 11.8) << QPointF(11.3, 11.8) << QPointF(11.3, 10.4) << QPointF(13.8, 12.5)
            << QPointF(11.3, 14.6) << QPointF(11.3, 13.2) << QPointF(9.3, 13.2);
      p.drawPolygon(arrow);
      break;
    }
  }
}

QPixmap PaintedPixmap(int width, int height, qreal scale, const std::function<void(QPainter&)>& paint) {
  QPixmap pixmap(qRound(width * scale), qRound(height * scale));
  pixmap.setDevicePixelRatio(scale);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  paint(p);
  return pixmap;
}

}  // namespace

QIcon ListIcon(ListPicture picture) {
  QIcon icon;
  for (qreal scale : {1.0, 2.0}) {
    icon.addPixmap(PaintedPixmap(16, 16, scale, [picture](QPainter& p) { PaintListPicture(p, picture); }));
  }
  return icon;
}

QPixmap StartPicture() {
  return PaintedPixmap(514, 514, 1.0, [](QPainter& p) {
    const QRectF card(1, 1, 512, 512);
    QLinearGradient background(card.topLeft(), card.bottomLeft());
    background.setColorAt(0, kNavy);
    background.setColorAt(1, kNavyDark);
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(card, 28, 28);

    PaintFoldedMap(p, QRectF(127, 78, 260, 220), true);
    // Squeezed from both sides: what the program does to map data.
    for (int i = 0; i < 2; ++i) {
      const QColor colour = i == 0 ? QColor(0xC0, 0xD5, 0xE6, 110) : QColor(0xC0, 0xD5, 0xE6);
      PaintChevron(p, QPointF(52 + 30 * i, 188), 54, 1, colour);
      PaintChevron(p, QPointF(462 - 30 * i, 188), 54, -1, colour);
    }

    p.setPen(Qt::white);
    p.setFont(PictureFont(40, true));
    p.drawText(QRectF(0, 330, 514, 56), Qt::AlignCenter, QStringLiteral("Quor Compressor"));

    // A row of 2048-byte sectors filling up: chunks landing in the data file.
    const int sectors = 12;
    const qreal cell = 22;
    const qreal gap = 6;
    const qreal left = (514 - (sectors * cell + (sectors - 1) * gap)) / 2;
    for (int i = 0; i < sectors; ++i) {
      const QRectF box(left + i * (cell + gap), 410, cell, cell);
      p.setPen(QPen(kSky, 1.5));
      p.setBrush(i < 8 ? QBrush(kTeal) : QBrush(Qt::NoBrush));
      p.drawRoundedRect(box, 4, 4);
    }
    p.setPen(kSky);
    p.setFont(PictureFont(15, false));
    p.drawText(QRectF(0, 448, 514, 30), Qt::AlignCenter, QStringLiteral("05.CMP"));
  });
}

QPixmap AboutPicture() {
  return PaintedPixmap(73, 76, 2.0, [](QPainter& p) { PaintFoldedMap(p, QRectF(3, 8, 67, 60), false); });
}

QIcon WindowIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128}) {
    icon.addPixmap(PaintedPixmap(size, size, 1.0, [size](QPainter& p) {
      const qreal s = size;
      p.setPen(Qt::NoPen);
      p.setBrush(kNavy);
      p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.18, s * 0.18);
      PaintFoldedMap(p, QRectF(s * 0.14, s * 0.18, s * 0.72, s * 0.64), false);
    }));
  }
  return icon;
}

}  // namespace quor::pictures
