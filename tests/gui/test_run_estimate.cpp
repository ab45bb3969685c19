// Tests of the time left and the chunks per second that the window shows of a run, on a clock
// the test moves by hand.
#include <QTest>

#include <chrono>
#include <cstdint>

#include "app/run_estimate.h"

using quor::FormatRunTime;
using quor::RunEstimate;
using namespace std::chrono_literals;

namespace {

// A moment `offset` after the run's start.
RunEstimate::Clock::time_point At(std::chrono::milliseconds offset) {
  return RunEstimate::Clock::time_point(std::chrono::hours(1000)) + offset;
}

}  // namespace

class TestRunEstimate : public QObject {
  Q_OBJECT

 private slots:
  void nothingIsEstimatedBeforeTheFirstChunk() {
    RunEstimate estimate(At(0ms));
    QVERIFY(!estimate.Tick(At(1000ms), 0, 500));
    QVERIFY(!estimate.Tick(At(2000ms), 0, 500));
    // The first chunk after two empty ticks counts from the start.
    const auto reading = estimate.Tick(At(4000ms), 8, 500);
    QVERIFY(reading);
    QCOMPARE(reading->chunksPerSecond, std::int64_t{2});
    QCOMPARE(reading->timeLeft, 246000ms);  // 4 s x 492 left / 8 done
  }

  // The time left is the time so far scaled by what is left per chunk done, not multiplied by
  // any count of workers; the first estimate stands as it is, later ones are averaged with the
  // value shown before.
  void theTimeLeftSettlesAsTheMeanOfTheShownAndTheNewEstimate() {
    RunEstimate estimate(At(0ms));
    const auto first = estimate.Tick(At(10000ms), 100, 400);
    QCOMPARE(first->timeLeft, 30000ms);  // 10 s x 300 / 100
    const auto second = estimate.Tick(At(20000ms), 250, 400);
    QCOMPARE(second->timeLeft, 21000ms);  // (30 + 20 s x 150 / 250) / 2
    const auto third = estimate.Tick(At(25000ms), 390, 400);
    // (21 + 25 s x 10 / 390) / 2
    QCOMPARE(third->timeLeft, std::chrono::milliseconds(std::llround((21.0 + 25.0 * 10 / 390) / 2 * 1000)));
  }

  void chunksPerSecondCountSinceThePreviousReadingOverItsTime() {
    RunEstimate estimate(At(0ms));
    QCOMPARE(estimate.Tick(At(1000ms), 40, 1000)->chunksPerSecond, std::int64_t{40});
    QCOMPARE(estimate.Tick(At(2000ms), 100, 1000)->chunksPerSecond, std::int64_t{60});
    // A tick that comes two seconds late does not show twice the pace.
    QCOMPARE(estimate.Tick(At(4000ms), 220, 1000)->chunksPerSecond, std::int64_t{60});
    // A tick with nothing new done shows 0.
    QCOMPARE(estimate.Tick(At(5000ms), 220, 1000)->chunksPerSecond, std::int64_t{0});
    // Two readings at the same moment give a figure, not a division by zero.
    QCOMPARE(estimate.Tick(At(5000ms), 221, 1000)->chunksPerSecond, std::int64_t{1000});
  }

  void theAverageAtTheEndDividesByWholeSecondsOrTheExactTimeUnderOne_data() {
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("perSecond");
    QTest::newRow("whole seconds, the fraction dropped") << 4700 << qint64{1000} << qint64{250};
    QTest::newRow("exactly a second") << 1000 << qint64{300} << qint64{300};
    QTest::newRow("under a second") << 250 << qint64{100} << qint64{400};
    QTest::newRow("just under a second meets the one-second figure") << 999 << qint64{300} << qint64{300};
    QTest::newRow("no time at all") << 0 << qint64{7} << qint64{7000};
    QTest::newRow("empty files only") << 30 << qint64{0} << qint64{0};
  }
  void theAverageAtTheEndDividesByWholeSecondsOrTheExactTimeUnderOne() {
    QFETCH(int, elapsedMs);
    QFETCH(qint64, total);
    QFETCH(qint64, perSecond);
    const RunEstimate estimate(At(0ms));
    QCOMPARE(estimate.AverageChunksPerSecond(At(std::chrono::milliseconds(elapsedMs)), total), perSecond);
    QCOMPARE(estimate.Elapsed(At(std::chrono::milliseconds(elapsedMs))), std::chrono::milliseconds(elapsedMs));
  }

  void spansReadAsHoursMinutesAndSeconds_data() {
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << qint64{0} << QStringLiteral("00:00:00");
    QTest::newRow("part of a second is dropped") << qint64{59999} << QStringLiteral("00:00:59");
    QTest::newRow("an hour, two minutes, five seconds") << qint64{3725000} << QStringLiteral("01:02:05");
    QTest::newRow("past a day the hours go on") << qint64{26} * 3600000 + 61000 << QStringLiteral("26:01:01");
  }
  void spansReadAsHoursMinutesAndSeconds() {
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(FormatRunTime(std::chrono::milliseconds(ms)), text);
  }
};

QTEST_APPLESS_MAIN(TestRunEstimate)
#include "test_run_estimate.moc"
