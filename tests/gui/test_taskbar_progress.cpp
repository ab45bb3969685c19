// Tests of the taskbar progress on Linux desktops: what a dock listening on the session bus
// hears of a run. Run on a session bus of its own (dbus-run-session).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QTest>
#include <QVariantMap>

#include <vector>

#include "app/taskbar_progress.h"

using quor::TaskbarProgress;

// Hears the launcher entry's updates as a dock would.
class Dock : public QObject {
  Q_OBJECT

 public:
  struct Update {
    QString application;
    QVariantMap properties;
  };
  std::vector<Update> Heard;

 public slots:
  void Hear(const QString& application, const QVariantMap& properties) { Heard.push_back({application, properties}); }
};

class TestTaskbarProgress : public QObject {
  Q_OBJECT

 private:
  Dock dock_;

  bool HeardAfter(std::size_t count) {
    return QTest::qWaitFor([&] { return dock_.Heard.size() > count; }, 5000);
  }

  // Shows and clears a progress of its own and waits for both: what was heard before them is
  // all that was sent before them, for the bus keeps one sender's signals in order.
  void ExpectNothingBeyond(std::size_t count) {
    {
      TaskbarProgress marker;
      marker.Show(1, 2);
    }
    QVERIFY(QTest::qWaitFor([&] { return dock_.Heard.size() >= count + 2; }, 5000));
    QCOMPARE(dock_.Heard.size(), count + 2);
    QCOMPARE(dock_.Heard[count].properties.value(QStringLiteral("progress")).toDouble(), 0.5);
  }

 private slots:
  void initTestCase() {
    QCoreApplication::setApplicationName(QStringLiteral("test"));
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
    QVERIFY(QDBusConnection::sessionBus().connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                  QStringLiteral("Update"), &dock_,
                                                  SLOT(Hear(QString, QVariantMap))));
  }

  void theLauncherEntryShowsTheShareDoneAndIsTakenAwayAtTheEnd() {
    dock_.Heard.clear();
    {
      TaskbarProgress progress;
      progress.Show(3, 4);
      QVERIFY(HeardAfter(0));
      QCOMPARE(dock_.Heard[0].application, QStringLiteral("application://quor-compressor.desktop"));
      QCOMPARE(dock_.Heard[0].properties.value(QStringLiteral("progress")).toDouble(), 0.75);
      QCOMPARE(dock_.Heard[0].properties.value(QStringLiteral("progress-visible")).toBool(), true);
      progress.Clear();
      QVERIFY(HeardAfter(1));
      QCOMPARE(dock_.Heard[1].properties.value(QStringLiteral("progress-visible")).toBool(), false);
      // Cleared once: neither a second Clear nor the end of the object says it again.
      progress.Clear();
    }
    ExpectNothingBeyond(2);
  }

  void aProgressLeftShownIsTakenAwayWithItsObject() {
    dock_.Heard.clear();
    {
      TaskbarProgress progress;
      progress.Show(1, 8);
      QVERIFY(HeardAfter(0));
      QCOMPARE(dock_.Heard[0].properties.value(QStringLiteral("progress")).toDouble(), 0.125);
    }
    QVERIFY(HeardAfter(1));
    QCOMPARE(dock_.Heard[1].properties.value(QStringLiteral("progress-visible")).toBool(), false);
  }

  // A failed run asks for attention until its message is answered; the end takes that back too.
  void aFailedRunAsksForAttentionUntilCleared() {
    dock_.Heard.clear();
    TaskbarProgress progress;
    progress.Show(2, 8);
    progress.ShowStopping();  // no paused bar on a launcher entry: nothing is said
    progress.ShowFailed();
    progress.Clear();
    QVERIFY(QTest::qWaitFor([&] { return dock_.Heard.size() >= 3; }, 5000));
    QCOMPARE(dock_.Heard[1].properties.value(QStringLiteral("urgent")).toBool(), true);
    QCOMPARE(dock_.Heard[1].properties.value(QStringLiteral("progress-visible")).toBool(), false);
    QCOMPARE(dock_.Heard[2].properties.value(QStringLiteral("urgent")).toBool(), false);
    QCOMPARE(dock_.Heard[2].properties.value(QStringLiteral("progress-visible")).toBool(), false);
    ExpectNothingBeyond(3);
  }

  void aRunWithNothingToCompressShowsNothing() {
    dock_.Heard.clear();
    TaskbarProgress progress;
    progress.Show(0, 0);
    progress.Clear();
    ExpectNothingBeyond(0);
  }
};

QTEST_GUILESS_MAIN(TestTaskbarProgress)
#include "test_taskbar_progress.moc"
