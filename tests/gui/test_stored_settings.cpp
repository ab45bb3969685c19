// Tests of the per-user store: where the values land, the fall-backs, and values kept as stored.
#include <QSettings>
#include <QTest>

#include <limits>
#include <memory>

#include "tests/gui/temporary_store.h"
#include "ui/stored_settings.h"

using quor::StoredSettings;

// Checks what StoredSettings writes and reads against the same store opened directly. Qt Test runs
// init before every test function and every data row, so each starts with a new TemporaryStore and
// no value is carried over. WriteRaw plants values that StoredSettings would not have written
// itself, and ReadRaw looks at what its setters left, so a read and a write that err in the same
// way cannot hide each other.
class TestStoredSettings : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TemporaryStore> store_;

  // The store as the test reads and writes it, bypassing the code under test.
  void WriteRaw(const QString& name, const QVariant& value) const { store_->Values().setValue(name, value); }
  QVariant ReadRaw(const QString& name) const { return store_->Values().value(name); }

 private slots:
  void init() {
    // The new store is built before the assignment destroys the previous one, so the two exist
    // together for a moment.
    store_ = std::make_unique<TemporaryStore>();
    QVERIFY(store_->isValid());
  }

  void missingStoreReadsAsEmptyAndZeroWithoutCreatingIt() {
    QCOMPARE(StoredSettings::ReadRegString(QStringLiteral("CmpFolder")), QString());
    QCOMPARE(StoredSettings::ReadRegInteger(QStringLiteral("Language")), 0);
    QCOMPARE(StoredSettings::Language(), 0);
    QCOMPARE(StoredSettings::CmpFolder(), QString());
    // Asked last, so that it answers for all four reads above.
    QVERIFY2(!store_->Exists(), "a read created the store");
  }

  void accessorsWriteTheNamedValuesOfTheVelmarootStore() {
    const QString folder = QStringLiteral("/home/карты/Lexus 2024/out");
    StoredSettings::SetLanguage(1);
    StoredSettings::SetCmpFolder(folder);
    QVERIFY2(store_->Exists(), "the values are not in the organisation's per-user store");
    QCOMPARE(ReadRaw(QStringLiteral("Language")).toInt(), 1);
    QCOMPARE(ReadRaw(QStringLiteral("CmpFolder")).toString(), folder);
    // Two keys in all: a setter that also wrote under a second name would fail here.
    QCOMPARE(store_->Values().allKeys().size(), 2);
    QCOMPARE(StoredSettings::Language(), 1);
    QCOMPARE(StoredSettings::CmpFolder(), folder);
  }

  void integersComeBackAsWritten_data() {
    QTest::addColumn<qint32>("value");
    QTest::newRow("english") << 0;
    QTest::newRow("russian") << 1;
    QTest::newRow("out-of-menu value 7") << 7;
    QTest::newRow("negative") << -1;
    QTest::newRow("largest") << std::numeric_limits<qint32>::max();
    QTest::newRow("smallest") << std::numeric_limits<qint32>::min();
  }
  void integersComeBackAsWritten() {
    QFETCH(qint32, value);
    StoredSettings::WriteRegInteger(QStringLiteral("Language"), value);
    QCOMPARE(StoredSettings::ReadRegInteger(QStringLiteral("Language")), value);
  }

  void integerReadOfAForeignValue_data() {
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<qint32>("expected");
    QTest::newRow("digits") << QVariant(QStringLiteral("7")) << 7;
    QTest::newRow("words") << QVariant(QStringLiteral("Russian")) << 0;
    QTest::newRow("empty text") << QVariant(QString()) << 0;
    // 4294967295 is 0xFFFFFFFF: it fits in 32 bits unsigned, and the same bits read as qint32 are
    // -1.
    QTest::newRow("unsigned 32-bit keeps its bits") << QVariant(QStringLiteral("4294967295")) << -1;
    // Too large even for unsigned 32 bits, so the fall-back 0 is expected and not the low 32 bits,
    // which would be 1215752191.
    QTest::newRow("beyond 32 bits") << QVariant(QStringLiteral("99999999999")) << 0;
  }
  void integerReadOfAForeignValue() {
    QFETCH(QVariant, stored);
    QFETCH(qint32, expected);
    WriteRaw(QStringLiteral("Language"), stored);
    QCOMPARE(StoredSettings::ReadRegInteger(QStringLiteral("Language")), expected);
  }

  void missingValueInAnExistingStoreFallsBack() {
    // An unrelated value makes the store exist, so the reads below miss the name and not the whole
    // store.
    WriteRaw(QStringLiteral("Other"), 5);
    QCOMPARE(StoredSettings::ReadRegInteger(QStringLiteral("Language")), 0);
    QCOMPARE(StoredSettings::ReadRegString(QStringLiteral("CmpFolder")), QString());
  }

  void unwritableStoreIsIgnoredSilently() {
    QVERIFY(store_->MakeUnwritable());
    StoredSettings::SetLanguage(1);
    StoredSettings::SetCmpFolder(QStringLiteral("/maps"));
    QVERIFY(!store_->Exists());
    // Nothing was stored, so a 1 here would mean that the setter's value was kept in memory.
    QCOMPARE(StoredSettings::Language(), 0);
    QCOMPARE(StoredSettings::CmpFolder(), QString());
  }
};

QTEST_GUILESS_MAIN(TestStoredSettings)
#include "test_stored_settings.moc"
