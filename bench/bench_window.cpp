// The window at scale, on the offscreen platform: how long a list of 5,000 and of 20,000 files
// takes to be shown when given in one go (as the command line or a drop gives them), a Delete
// and an Undo in the longer list, choosing 5,000 and 20,000 files through the Add File(s)
// dialog (select all, Open) against adding their folder with Add Folder..., and how late the
// window answers while a run compresses with the default number of workers on every core.
//
//   bench_window [--only list|dialog|run] [--mib N]
//
// The list figures print with the ratio of the two sizes (4 for a cost that grows linearly);
// the run prints the percentiles of the window's lateness, measured by a timer that asks to be
// called every 20 ms.
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "bench/bench_support.h"
#include "engine/run/run_settings.h"
#include "tests/gui/scripted_dialogs.h"
#include "tests/gui/temporary_store.h"
#include "tests/gui/window_controls.h"

namespace {

using quor::MainWindow;
using quor::bench::Clock;
using quor::bench::Since;

// Empty files f0.dat ... in `folder`: the list reads no file's contents.
QStringList MakeFiles(const QString& folder, int count) {
  QDir().mkpath(folder);
  QStringList paths;
  for (int i = 0; i < count; ++i) {
    const QString path = folder + QStringLiteral("/f%1.dat").arg(i, 6, 10, QLatin1Char('0'));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot create %s", qPrintable(path));
    paths << path;
  }
  return paths;
}

struct ListFigures {
  double shown = 0;
  double deleted = 0;
  double undone = 0;
};

// A new window given `paths` in one go; then the middle entry deleted and brought back. Each
// figure runs until the window has laid out and painted what changed.
ListFigures MeasureList(const QStringList& paths) {
  MainWindow window;
  window.show();
  QApplication::processEvents();
  QTreeView& tree = *controls::FileTree(window);
  ListFigures figures;
  Clock::time_point start = Clock::now();
  window.AddDroppedItems(paths);
  QApplication::processEvents();
  tree.repaint();
  figures.shown = Since(start);
  if (window.list().entries().size() != static_cast<std::size_t>(paths.size())) qFatal("not every file was listed");

  const QAbstractItemModel& rows = *tree.model();
  tree.setCurrentIndex(rows.index(static_cast<int>(paths.size() / 2), 0, rows.index(0, 0)));
  QApplication::processEvents();
  start = Clock::now();
  window.DeleteSelectedEntry();
  QApplication::processEvents();
  tree.repaint();
  figures.deleted = Since(start);

  start = Clock::now();
  window.UndoDelete();
  QApplication::processEvents();
  tree.repaint();
  figures.undone = Since(start);
  return figures;
}

void BenchList(const QString& scratch) {
  const QStringList files = MakeFiles(scratch + QStringLiteral("/list"), 20000);
  const ListFigures small = MeasureList(files.mid(0, 5000));
  const ListFigures large = MeasureList(files);
  std::printf("list of  5000 files: shown %.3f s, Delete %.4f s, Undo %.4f s\n", small.shown, small.deleted, small.undone);
  std::printf("list of 20000 files: shown %.3f s, Delete %.4f s, Undo %.4f s\n", large.shown, large.deleted, large.undone);
  std::printf("20000 against 5000: shown x%.2f, Delete x%.2f, Undo x%.2f (x4 grows linearly)\n", large.shown / small.shown,
              large.deleted / small.deleted, large.undone / small.undone);
}

struct DialogFigures {
  double folderFirst = 0;  // Add Folder..., from its dialog's answer until the window shows the list
  double selectAll = 0;    // Ctrl+A in the dialog's file list, until the dialog has taken it
  double added = 0;        // from Open until the window shows the list
  double folderAfter = 0;  // Add Folder... again, once the Add File(s) dialog has shown the folder
};

// The dialog of Add File(s) answered as a person would: the folder opened, Ctrl+A in its file
// list once every file is shown, then Open.
ScriptedDialogs::Answer SelectEveryFile(const QString& folder, int count, double& selectAll, Clock::time_point& opened) {
  return [=, &selectAll, &opened](QDialog& dialog) {
    auto& files = static_cast<QFileDialog&>(dialog);
    files.setDirectory(folder);
    files.show();
    auto* model = files.findChild<QFileSystemModel*>();
    const QModelIndex root = model->index(folder);
    while (model->rowCount(root) < count) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    QAbstractItemView* view = files.findChild<QAbstractItemView*>(QStringLiteral("listView"));
    files.activateWindow();
    view->setFocus();
    QApplication::processEvents();
    const Clock::time_point start = Clock::now();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(view, &press);
    QApplication::processEvents();
    selectAll = Since(start);
    opened = Clock::now();
    dialog.accept();
    return dialog.result();
  };
}

// Add Folder... in a new window, the folder chosen from the one that holds it, as a person
// picks it, without opening it.
double MeasureAddFolder(ScriptedDialogs& dialogs, const QString& folder, std::size_t count) {
  MainWindow window;
  window.SetDialogRunner(&dialogs);
  window.show();
  Clock::time_point opened;
  dialogs.Then([&](QDialog& dialog) {
    auto& folders = static_cast<QFileDialog&>(dialog);
    folders.setDirectory(QFileInfo(folder).absolutePath());
    folders.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(folder).fileName());
    opened = Clock::now();
    dialog.accept();
    return dialog.result();
  });
  window.AddFolder();
  QApplication::processEvents();
  controls::FileTree(window)->repaint();
  const double seconds = Since(opened);
  if (window.list().entries().size() != count) qFatal("the folder did not give every file");
  return seconds;
}

DialogFigures MeasureDialog(const QString& folder, int count) {
  DialogFigures figures;
  ScriptedDialogs dialogs;
  figures.folderFirst = MeasureAddFolder(dialogs, folder, static_cast<std::size_t>(count));
  {
    MainWindow window;
    window.SetDialogRunner(&dialogs);
    window.show();
    Clock::time_point opened;
    dialogs.Then(SelectEveryFile(folder, count, figures.selectAll, opened));
    window.AddFiles();
    QApplication::processEvents();
    controls::FileTree(window)->repaint();
    figures.added = Since(opened);
    if (window.list().entries().size() != static_cast<std::size_t>(count)) qFatal("the dialog did not give every file");
  }
  figures.folderAfter = MeasureAddFolder(dialogs, folder, static_cast<std::size_t>(count));
  return figures;
}

void BenchDialog(const QString& scratch) {
  MakeFiles(scratch + QStringLiteral("/dialog5000"), 5000);
  MakeFiles(scratch + QStringLiteral("/dialog20000"), 20000);
  const DialogFigures small = MeasureDialog(scratch + QStringLiteral("/dialog5000"), 5000);
  const DialogFigures large = MeasureDialog(scratch + QStringLiteral("/dialog20000"), 20000);
  for (const auto& [count, f] : {std::pair{5000, small}, std::pair{20000, large}}) {
    std::printf("%5d files: Add Folder... %.3f s; Add File(s): Ctrl+A %.3f s, Open to listed %.3f s; then Add Folder... %.3f s\n",
                count, f.folderFirst, f.selectAll, f.added, f.folderAfter);
  }
  std::printf("20000 against 5000: Add Folder x%.2f, Ctrl+A x%.2f, Open x%.2f, Add Folder after x%.2f (x4 grows linearly)\n",
              large.folderFirst / small.folderFirst, large.selectAll / small.selectAll, large.added / small.added,
              large.folderAfter / small.folderAfter);
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

// A run of map-like files with the default settings, timed from START to READY, with the
// window's lateness sampled throughout.
void BenchRun(const QString& scratch, std::size_t mebibytes) {
  const QString source = scratch + QStringLiteral("/run");
  QDir().mkpath(source);
  QStringList paths;
  const std::size_t perFile = 4u << 20;
  for (std::size_t i = 0; i * perFile < mebibytes << 20; ++i) {
    const quor::test::Bytes bytes = quor::bench::MapLikeData(perFile, static_cast<std::uint32_t>(i + 1));
    const QString path = source + QStringLiteral("/map%1.dat").arg(i);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot create %s", qPrintable(path));
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    paths << path;
  }
  const QString out = scratch + QStringLiteral("/out");
  QDir().mkpath(out);

  ScriptedDialogs dialogs;
  MainWindow window;
  window.SetDialogRunner(&dialogs);
  window.show();
  window.AddDroppedItems(paths);
  window.SetOutputFolder(out);
  dialogs.Then(ChooseType(0x0102));

  std::vector<double> lateMs;
  QElapsedTimer sinceLast;
  QTimer probe;
  probe.setTimerType(Qt::PreciseTimer);
  probe.setInterval(20);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (sinceLast.isValid()) lateMs.push_back(std::max(0.0, static_cast<double>(sinceLast.nsecsElapsed()) / 1e6 - 20));
    sinceLast.start();
  });

  const QLabel& ready = *controls::ReadyPanel(window);
  const Clock::time_point start = Clock::now();
  window.StartRun();
  probe.start();
  while (!ready.isVisible()) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    if (Since(start) > 600) qFatal("the run did not end within ten minutes");
  }
  probe.stop();
  std::printf("run of %zu MiB in %lld files, %d workers on %u cores: %.2f s\n", mebibytes, static_cast<long long>(paths.size()),
              quor::kDefaultWorkerCount, std::thread::hardware_concurrency(), Since(start));
  std::printf("window lateness over %zu samples: p50 %.1f ms, p99 %.1f ms, max %.1f ms (goal: p99 under 100 ms)\n",
              lateMs.size(), Percentile(lateMs, 0.5), Percentile(lateMs, 0.99), Percentile(lateMs, 1.0));
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const quor::bench::Options options = quor::bench::ParseOptions(argc, argv, 256);
  QApplication app(argc, argv);
  // The window's per-user store is one of the bench's own, not the user's.
  const TemporaryStore store;
  QTemporaryDir scratch;
  if (options.only.empty() || options.only == "list") BenchList(scratch.path());
  if (options.only.empty() || options.only == "dialog") BenchDialog(scratch.path());
  if (options.only.empty() || options.only == "run") BenchRun(scratch.path(), options.mebibytes);
  return 0;
}
