// Tests of the window's two item models, the file list and the run grid: consistent in Qt's own
// model checks through every change, and telling the views of the rows a change concerns only,
// so that a long list is never rebuilt.
#include <QAbstractItemModelTester>
#include <QDir>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <string>

#include "app/file_list_model.h"
#include "app/run_grid_model.h"
#include "ui/percent_bar_delegate.h"

namespace {

using quor::AddOutcome;
using quor::EntryProgress;
using quor::EntryState;
using quor::FileListModel;
using quor::RunGridModel;

// Every signal through which a model tells its views of a change.
struct ModelSignals {
  explicit ModelSignals(const QAbstractItemModel& model)
      : inserted(&model, &QAbstractItemModel::rowsInserted),
        removed(&model, &QAbstractItemModel::rowsRemoved),
        changed(&model, &QAbstractItemModel::dataChanged),
        layout(&model, &QAbstractItemModel::layoutChanged),
        reset(&model, &QAbstractItemModel::modelReset) {}

  // The counts of the five, in that order.
  QList<qsizetype> Counts() const { return {inserted.count(), removed.count(), changed.count(), layout.count(), reset.count()}; }
  void Clear() {
    for (QSignalSpy* spy : {&inserted, &removed, &changed, &layout, &reset}) spy->clear();
  }

  QSignalSpy inserted, removed, changed, layout, reset;
};

std::string File(int i) { return "/maps/f" + std::to_string(100000 + i) + ".dat"; }

QString EntryText(const FileListModel& model, int row) { return model.index(row, 0, model.RootIndex()).data().toString(); }

EntryProgress Progress(int done, int count, EntryState state = EntryState::kRunning) {
  EntryProgress p;
  p.chunksDone = done;
  p.chunkCount = count;
  p.state = state;
  return p;
}

}  // namespace

class TestListModels : public QObject {
  Q_OBJECT

 private slots:
  // A long list changed one entry at a time: each change is one signal of its rows, and the
  // rows say what the list holds.
  void theFileListTellsOfTheRowsAChangeConcerns() {
    FileListModel model(quor::CodePage::kWestern);
    QAbstractItemModelTester checks(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    constexpr int kEntries = 3000;
    // Added in reverse, so that sorting has to move every row.
    for (int i = kEntries - 1; i >= 0; --i) QCOMPARE(model.AddFile(File(i), {}, nullptr), AddOutcome::kAdded);
    QCOMPARE(model.rowCount(model.RootIndex()), 0);  // shown with the rest of the action, when it sorts
    ModelSignals heard(model);
    model.Sort();
    QCOMPARE(heard.Counts(), (QList<qsizetype>{1, 0, 0, 1, 0}));
    QCOMPARE(model.rowCount(model.RootIndex()), kEntries);
    QVERIFY(EntryText(model, 0).startsWith(QStringLiteral("F100000.DAT")));

    heard.Clear();
    model.Delete(1500);
    QCOMPARE(heard.Counts(), (QList<qsizetype>{0, 1, 0, 0, 0}));
    QCOMPARE(heard.removed.first().at(1).toInt(), 1500);
    QVERIFY(EntryText(model, 1500).startsWith(QStringLiteral("F101501.DAT")));

    heard.Clear();
    QCOMPARE(model.Undo(), std::optional<std::size_t>(1500));
    QCOMPARE(heard.Counts(), (QList<qsizetype>{1, 0, 0, 0, 0}));
    QVERIFY(EntryText(model, 1500).startsWith(QStringLiteral("F101500.DAT")));

    heard.Clear();
    QCOMPARE(model.AddFile("/other/F100007.DAT", {}, nullptr), AddOutcome::kReplaced);
    QCOMPARE(heard.Counts(), (QList<qsizetype>{0, 0, 1, 0, 0}));
    QCOMPARE(EntryText(model, 7), QStringLiteral("F100007.DAT     |->  ") + QDir::toNativeSeparators(QStringLiteral("/other/F100007.DAT")));

    // A row the views do not have yet (added since the last sort) is not spoken of when its
    // entry is replaced: it is shown with the rest at the next sort.
    heard.Clear();
    QCOMPARE(model.AddFile("/new/G.DAT", {}, nullptr), AddOutcome::kAdded);
    QCOMPARE(model.AddFile("/other/G.DAT", {}, nullptr), AddOutcome::kReplaced);
    QCOMPARE(heard.Counts(), (QList<qsizetype>{0, 0, 0, 0, 0}));

    heard.Clear();
    model.Clear();
    QCOMPARE(heard.Counts(), (QList<qsizetype>{0, 1, 0, 0, 0}));
    QCOMPARE(model.rowCount(model.RootIndex()), 0);
    QCOMPARE(model.rowCount(), 1);  // the root stays
  }

  // Sorting moves the rows, and what a view holds on to (its selection) moves with its entry.
  void theSelectionFollowsItsEntryWhenTheListIsSorted() {
    FileListModel model(quor::CodePage::kWestern);
    QItemSelectionModel selection(&model);
    model.AddFile("/a/m.dat", {}, nullptr);
    model.AddFile("/a/z.dat", {}, nullptr);
    model.Sort();
    selection.setCurrentIndex(model.EntryIndex(1), QItemSelectionModel::ClearAndSelect);  // Z.DAT
    model.AddFile("/a/b.dat", {}, nullptr);
    model.AddFile("/a/a.dat", {}, nullptr);
    model.Sort();
    QCOMPARE(model.EntryOf(selection.currentIndex()), std::optional<std::size_t>(3));
    QVERIFY(EntryText(model, 3).startsWith(QStringLiteral("Z.DAT")));
    QCOMPARE(selection.selectedRows().size(), 1);
  }

  // A tick removes the rows of the files done since the last one and changes the others with
  // one signal; a failed file keeps its row and says why.
  void theRunGridChangesRowsInPlace() {
    RunGridModel grid;
    QAbstractItemModelTester checks(&grid, QAbstractItemModelTester::FailureReportingMode::QtTest);
    grid.SetTexts({QStringLiteral("File"), QStringLiteral("Chunks done"), QStringLiteral("Chunks in all"),
                   QStringLiteral("Done"), QStringLiteral("Progress bar")},
                  QStringLiteral("failed"));
    grid.StartRun({"OLD.DAT", "A.DAT", "B.DAT", "C.DAT"});
    quor::RunSnapshot snapshot;
    snapshot.entries = {Progress(0, 0, EntryState::kCarriedOver), Progress(0, 4, EntryState::kWaiting), Progress(1, 4),
                        Progress(0, 2, EntryState::kWaiting)};
    grid.Show(snapshot);
    QCOMPARE(grid.rowCount(), 3);  // the carried-over entry has no row
    QCOMPARE(grid.index(1, RunGridModel::kPercentColumn).data().toString(), QStringLiteral("25 %"));
    QCOMPARE(grid.index(1, RunGridModel::kBarColumn).data(quor::PercentBarDelegate::kPercentRole).toInt(), 25);
    QCOMPARE(grid.headerData(RunGridModel::kCountColumn, Qt::Horizontal).toString(), QStringLiteral("Chunks in all"));

    ModelSignals heard(grid);
    snapshot.entries[1] = Progress(4, 4, EntryState::kDone);
    snapshot.entries[2] = Progress(3, 4);
    snapshot.entries[3] = Progress(0, 2, EntryState::kFailed);
    snapshot.entries[3].failure = "C.DAT: cannot be read";
    grid.Show(snapshot);
    QCOMPARE(heard.Counts(), (QList<qsizetype>{0, 1, 1, 0, 0}));
    QCOMPARE(grid.rowCount(), 2);
    QCOMPARE(grid.index(0, RunGridModel::kNameColumn).data().toString(), QStringLiteral("B.DAT"));
    QCOMPARE(grid.index(0, RunGridModel::kDoneColumn).data().toString(), QStringLiteral("3"));
    QCOMPARE(grid.index(1, RunGridModel::kPercentColumn).data().toString(), QStringLiteral("failed"));
    QCOMPARE(grid.index(1, RunGridModel::kBarColumn).data(Qt::AccessibleTextRole).toString(),
             QStringLiteral("C.DAT: cannot be read"));
  }
};

QTEST_MAIN(TestListModels)
#include "test_list_models.moc"
