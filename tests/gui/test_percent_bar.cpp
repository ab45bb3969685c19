// Tests of the run grid's gauge: the green fill of one pixel per percent inside the silver
// frame of a 100-pixel gauge, 3 pixels in from the cell's edges, and nothing at 0.
#include <QHeaderView>
#include <QImage>
#include <QTableWidget>
#include <QTest>

#include "ui/percent_bar_delegate.h"

using quor::PercentBarDelegate;

namespace {

const QColor kGreen(0, 206, 52);
const QColor kSilver(192, 192, 192);

}  // namespace

class TestPercentBar : public QObject {
  Q_OBJECT

 private:
  // A grid like the run's with one gauge cell per percentage, drawn into an image.
  struct Drawn {
    QImage image;
    QRect cell;
  };
  static Drawn Draw(int percent) {
    QTableWidget grid(1, 5);
    grid.horizontalHeader()->hide();
    grid.verticalHeader()->hide();
    grid.setItemDelegateForColumn(4, new PercentBarDelegate(&grid));
    grid.setColumnWidth(4, 120);
    grid.setRowHeight(0, 24);
    auto* cell = new QTableWidgetItem;
    cell->setData(PercentBarDelegate::kPercentRole, percent);
    grid.setItem(0, 4, cell);
    grid.resize(700, 100);
    grid.show();
    if (!QTest::qWaitForWindowExposed(&grid)) qFatal("the grid is not shown");
    return {grid.viewport()->grab().toImage(), grid.visualItemRect(cell)};
  }

  static QColor At(const Drawn& drawn, int x, int y) {
    return drawn.image.pixelColor(drawn.cell.left() + x, drawn.cell.top() + y);
  }

 private slots:
  void theFillIsOnePixelPerPercentInsideTheFrame_data() {
    QTest::addColumn<int>("percent");
    QTest::newRow("2 %") << 2;
    QTest::newRow("42 %") << 42;
    QTest::newRow("99 %") << 99;
  }
  void theFillIsOnePixelPerPercentInsideTheFrame() {
    QFETCH(int, percent);
    const Drawn drawn = Draw(percent);
    const int middle = drawn.cell.height() / 2;
    const int bottom = drawn.cell.height() - 1 - 3;
    // The frame: the gauge's outermost pixels, from x 3 to 102 and from y 3 to 3 above the bottom.
    for (const QPoint frame : {QPoint(3, 3), QPoint(102, 3), QPoint(3, bottom), QPoint(102, bottom), QPoint(50, 3),
                               QPoint(50, bottom), QPoint(3, middle), QPoint(102, middle)}) {
      QCOMPARE(At(drawn, frame.x(), frame.y()), kSilver);
    }
    // The fill starts at the frame and takes `percent` pixels; the frame covers its first one.
    QCOMPARE(At(drawn, 4, middle), kGreen);
    QCOMPARE(At(drawn, 3 + percent - 1, middle), kGreen);
    QCOMPARE(At(drawn, 3 + percent - 1, 4), kGreen);
    QCOMPARE(At(drawn, 3 + percent - 1, bottom - 1), kGreen);
    QVERIFY(At(drawn, 3 + percent, middle) != kGreen);
    // Nothing outside the gauge.
    for (const QPoint outside : {QPoint(2, middle), QPoint(103, middle), QPoint(50, 2), QPoint(50, bottom + 1)}) {
      const QColor colour = At(drawn, outside.x(), outside.y());
      QVERIFY(colour != kGreen);
      QVERIFY(colour != kSilver);
    }
  }

  void aFullGaugeIsGreenToItsFrame() {
    const Drawn drawn = Draw(100);
    const int middle = drawn.cell.height() / 2;
    QCOMPARE(At(drawn, 101, middle), kGreen);
    QCOMPARE(At(drawn, 102, middle), kSilver);
    QVERIFY(At(drawn, 103, middle) != kGreen);
  }

  void nothingIsDrawnAtZero() {
    const Drawn drawn = Draw(0);
    const QColor background = At(drawn, 60, drawn.cell.height() / 2);
    for (int x = 0; x < drawn.cell.width(); ++x) {
      for (int y = 0; y < drawn.cell.height(); ++y) QCOMPARE(At(drawn, x, y), background);
    }
  }
};

QTEST_MAIN(TestPercentBar)
#include "test_percent_bar.moc"
