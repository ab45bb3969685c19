// The window on a screen of 1280 x 1000 pixels at the scale QT_SCALE_FACTOR gives (CTest runs
// this at 100 %, 150 % and 200 %): the first start and a stored geometry larger than the screen
// both fit its available area, every control of the bottom bars lies inside the window, and
// the settings panel scrolls where the work area is shorter than the panel. Also the fitting
// rule itself, on a table of cases.
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <memory>

#include "app/screen_fit.h"
#include "tests/gui/window_under_test.h"
#include "ui/stored_settings.h"

class TestWindowFit : public WindowUnderTest {
  Q_OBJECT

 private:
  // The window's frame lies in the screen's available area, and each bottom-bar control lies
  // whole in the window's client area.
  void CheckFits() {
    QVERIFY(QTest::qWaitForWindowExposed(&Window()));
    const QRect available = Window().screen()->availableGeometry();
    QVERIFY2(available.contains(Window().frameGeometry()),
             qPrintable(QStringLiteral("%1 x %2 at %3, %4 on a screen area of %5 x %6")
                            .arg(Window().frameGeometry().width()).arg(Window().frameGeometry().height())
                            .arg(Window().frameGeometry().x()).arg(Window().frameGeometry().y())
                            .arg(available.width()).arg(available.height())));
    const QRect client = Window().rect();
    for (QWidget* control : std::initializer_list<QWidget*>{
             controls::AddFilesButton(Window()), controls::OutputFolderButton(Window()), controls::StartButton(Window()),
             controls::CancelButton(Window()), controls::StatusLine(Window()), controls::ProgressBar(Window()),
             controls::FileCount(Window()), controls::FileTree(Window())}) {
      const QRect inWindow(control->mapTo(&Window(), QPoint(0, 0)), control->size());
      QVERIFY2(control->isVisible() && client.contains(inWindow), qPrintable(control->objectName()));
    }
  }

 private slots:
  void init() { StartWindow(); }
  void cleanup() { StopWindow(); }

  void theFirstStartFitsTheScreen() {
    CheckFits();
    // Where the screen has room, the designed client area.
    const QSize room = Window().screen()->availableGeometry().size();
    if (room.width() >= 800 && room.height() >= 800) QCOMPARE(controls::WorkArea(Window())->parentWidget()->size(), QSize(771, 667));
  }

  void aStoredGeometryLargerThanTheScreenIsFitted() {
    Window().setGeometry(QRect(-200, 300, 3000, 2500));
    QVERIFY(Window().close());  // stores the geometry
    RestartWindow();
    CheckFits();
  }

  // Every setting can be reached: the panel lies in the work area, and what it cannot show
  // scrolls into view.
  void theSettingsPanelLiesInTheWorkAreaAndScrollsWhenShorter() {
    controls::SettingsAction(Window())->trigger();
    quor::SettingsPanel& panel = *controls::SettingsPanel(Window());
    QVERIFY(panel.isVisible());
    QVERIFY(controls::WorkArea(Window())->rect().contains(panel.geometry()));
    auto* scroll = panel.findChild<QScrollArea*>();
    QVERIFY(scroll != nullptr);
    QCOMPARE(scroll->verticalScrollBar()->maximum(),
             std::max(0, scroll->widget()->height() - scroll->viewport()->height()));
    QWidget* last = controls::OkButton(Window());
    scroll->ensureWidgetVisible(last);
    const QRect shown(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
    QVERIFY2(scroll->viewport()->rect().contains(shown),
             qPrintable(QStringLiteral("the OK button at %1 x %2 + %3 + %4 scrolls into view of %5 x %6")
                            .arg(shown.width()).arg(shown.height()).arg(shown.x()).arg(shown.y())
                            .arg(scroll->viewport()->width()).arg(scroll->viewport()->height())));
  }

  void theFittingRuleKeepsTheFramedWindowInsideTheArea_data() {
    QTest::addColumn<QRect>("client");
    QTest::addColumn<QRect>("fitted");
    // A frame of 4 pixels and a title bar of 20, on an area of 800 x 600 at (0, 0).
    QTest::newRow("fits where it is") << QRect(50, 60, 400, 300) << QRect(50, 60, 400, 300);
    QTest::newRow("too tall") << QRect(50, 60, 400, 900) << QRect(50, 20, 400, 576);
    QTest::newRow("too wide and too tall") << QRect(0, 0, 2000, 2000) << QRect(4, 20, 792, 576);
    QTest::newRow("off the right and bottom") << QRect(700, 500, 300, 200) << QRect(496, 396, 300, 200);
    QTest::newRow("off the left and top") << QRect(-100, -50, 300, 200) << QRect(4, 20, 300, 200);
  }
  void theFittingRuleKeepsTheFramedWindowInsideTheArea() {
    QFETCH(QRect, client);
    QFETCH(QRect, fitted);
    QCOMPARE(quor::FitClientIntoArea(client, QMargins(4, 20, 4, 4), QRect(0, 0, 800, 600)), fitted);
  }
};

QTEST_MAIN(TestWindowFit)
#include "test_window_fit.moc"
