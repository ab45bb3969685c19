// Tests of the window's batch run: START and its dialogs, the grid while the run goes on, READY
// with an output folder the same, byte for byte, as the one the command line makes of the same
// files and settings, the files that fail, and Cancel and closing during a run, which must leave
// the output folder exactly as it was.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>

#include "app/file_system_path.h"
#include "app/main_window.h"
#include "batch/batch.h"
#include "batch/opened_index.h"
#include "engine/storage/fault_injection.h"
#include "engine/storage/folder_lock.h"
#include "tests/gui/folder_contents.h"
#include "tests/gui/window_under_test.h"
#include "tests/gui/sample_files.h"
#include "ui/percent_bar_delegate.h"
#include "ui/settings_panel.h"

using quor::MainWindow;

namespace {

constexpr int kRunTimeoutMs = 180000;

// The command line's name of a type code.
QString CliType(quint16 code) {
  switch (code) {
    case 1: return QStringLiteral("1.0");
    case 2: return QStringLiteral("2.0");
    default: return QStringLiteral("2.x");
  }
}

struct RunSettings {
  int level = 5;  // the level bar's position; 5 is zlib's default level
  bool huffman = false;
  int maxChars = 168;
  int threshold = 3;
  int threads = 8;
};

}  // namespace

Q_DECLARE_METATYPE(RunSettings)

class TestBatchRun : public WindowUnderTest {
  Q_OBJECT

 private:


  QString Path(const QString& relative) const { return files_->filePath(relative); }

  QString WriteFile(const QString& relative, const QByteArray& bytes) {
    const QString path = Path(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot create %s", qPrintable(path));
    file.write(bytes);
    return path;
  }

  QString MakeFolder(const QString& relative) {
    QDir().mkpath(Path(relative));
    return Path(relative);
  }

  // Runs "quor ARGUMENTS" and fails the test unless it succeeds.
  static bool RunQuor(const QStringList& arguments) {
    QProcess quor;
    quor.start(QStringLiteral(QUOR_CLI_PROGRAM), arguments);
    if (!quor.waitForFinished(kRunTimeoutMs)) return false;
    if (quor.exitStatus() != QProcess::NormalExit || quor.exitCode() != 0) {
      qWarning("quor %s: %s", qPrintable(arguments.join(u' ')), quor.readAllStandardError().constData());
      return false;
    }
    return true;
  }

  // What the command line makes of `files` into `folder` with the same settings as the window.
  static bool RunQuorLikeTheWindow(quint16 type, const RunSettings& s, const QString& folder, const QStringList& files,
                                   const QString& openIndex = {}) {
    QStringList arguments{QStringLiteral("compress"), QStringLiteral("-q"), QStringLiteral("-t"), CliType(type),
                          QStringLiteral("-o"), folder};
    if (s.level != 5) arguments << QStringLiteral("--level") << QString::number(s.level);
    if (s.huffman) arguments << QStringLiteral("--huffman");
    arguments << QStringLiteral("--max-chars") << QString::number(s.maxChars) << QStringLiteral("--threshold")
              << QString::number(s.threshold);
    if (!openIndex.isEmpty()) arguments << QStringLiteral("--open") << openIndex;
    return RunQuor(arguments + files);
  }

  void SetSettings(const RunSettings& s) {
    controls::LevelBar(Window())->setValue(s.level);
    controls::HuffmanOnlyBox(Window())->setChecked(s.huffman);
    controls::MaxCharsBar(Window())->setValue(s.maxChars);
    controls::ThresholdBar(Window())->setValue(s.threshold);
    controls::ThreadsBar(Window())->setValue(s.threads);
  }

  // Presses START and answers its dialogs: the folder browser when the window has no existing
  // output folder and extends no index, Yes to replacing a 05.CMP that was not opened when
  // `replaceIndex` is set, then the type dialog. START opens them once its click has been
  // answered.
  void PressStart(const QString& folder, quint16 type, bool replaceIndex = false) {
    const bool extension = quor::ExtensionFolder(Window().list(), Window().openedIndex()).has_value();
    if (!extension && !QFileInfo(Window().outputFolder()).isDir()) dialogs_->Then(ChooseFolder(folder));
    if (replaceIndex) dialogs_->Then(PressButton(QMessageBox::Yes));
    dialogs_->Then(ChooseType(type));
    controls::StartButton(Window())->click();
    QCoreApplication::processEvents();
    QVERIFY(dialogs_->AllAnswered());
  }

  bool WaitForReady() {
    return QTest::qWaitFor([&] { return controls::ReadyPanel(Window())->isVisible(); }, kRunTimeoutMs);
  }

  // Ticks until the run has finished its first chunk, as the timer would, but without waiting
  // a second between ticks. Gives false if the run ended first.
  bool WaitForFirstChunk() {
    return QTest::qWaitFor(
        [&] {
          Window().OnTick();
          return controls::ProgressBar(Window())->value() >= 1 || controls::ReadyPanel(Window())->isVisible();
        },
        kRunTimeoutMs) &&
           !controls::ReadyPanel(Window())->isVisible();
  }

  QStringList GridColumn(int column) {
    QStringList texts;
    const QAbstractItemModel& grid = *controls::RunGrid(Window())->model();
    for (int row = 0; row < grid.rowCount(); ++row) texts << grid.index(row, column).data().toString();
    return texts;
  }

  void ExpectListClosedForGood() {
    for (QWidget* control : std::initializer_list<QWidget*>{controls::FileTree(Window()), controls::AddFilesButton(Window()), controls::OutputFolderButton(Window()),
                                                             controls::StartButton(Window()), controls::CancelButton(Window()),
                                                             controls::MaxCharsBar(Window()),
                                                             controls::ThresholdBar(Window())}) {
      QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    }
    for (QAction* command : {controls::FileMenu(Window())->menuAction(), controls::SettingsAction(Window()), controls::CreateNewAction(Window()),
                             controls::OpenIndexAction(Window()), controls::DeleteAction(Window()), controls::UndoAction(Window())}) {
      QVERIFY2(!command->isEnabled(), qPrintable(command->objectName()));
    }
    // The language and About menus stay.
    QVERIFY(controls::EnglishAction(Window())->isEnabled());
    QVERIFY(controls::RussianAction(Window())->isEnabled());
    QVERIFY(controls::AboutAction(Window())->isEnabled());
  }

 private slots:
  void init() { StartWindow(); }
  void cleanup() { StopWindow(); }

  void aWholeRunWritesWhatTheCommandLineWrites_data() {
    QTest::addColumn<quint16>("type");
    QTest::addColumn<RunSettings>("settings");
    QTest::addColumn<bool>("extend");
    QTest::newRow("Type 2.X at the default level") << quint16{0x0102} << RunSettings{} << false;
    QTest::newRow("Type 2.0 at level 9, Huffman-only") << quint16{2} << RunSettings{9, true, 168, 3, 8} << false;
    QTest::newRow("Type 1.0 with its own settings, one thread") << quint16{1} << RunSettings{5, false, 120, 4, 1} << false;
    QTest::newRow("Type 2.X at level 1 extending an opened index") << quint16{0x0102} << RunSettings{1, false, 168, 3, 3}
                                                                   << true;
  }
  void aWholeRunWritesWhatTheCommandLineWrites() {
    QFETCH(quint16, type);
    QFETCH(RunSettings, settings);
    QFETCH(bool, extend);
    const QStringList files{WriteFile(QStringLiteral("src/ROADS.DAT"), MapText(300000, 1)),
                            WriteFile(QStringLiteral("src/Road.idx"), MapText(70000, 2)),
                            WriteFile(QStringLiteral("src/logo.bmp"), NoiseBytes(5000, 3)),
                            WriteFile(QStringLiteral("src/EMPTY.DAT"), {}),
                            WriteFile(QStringLiteral("src/OLD.DAT"), MapText(1000, 4))};
    const QString windowOut = MakeFolder(QStringLiteral("window"));
    const QString cliOut = MakeFolder(QStringLiteral("cli"));
    if (extend) {
      // The same earlier run in both folders: an index with an entry that stays and one that a
      // new file replaces.
      const QStringList earlier{WriteFile(QStringLiteral("old/CITY.IDX"), MapText(90000, 5)),
                                WriteFile(QStringLiteral("old/OLD.DAT"), MapText(5000, 6))};
      QVERIFY(RunQuorLikeTheWindow(0x0102, RunSettings{}, windowOut, earlier));
      QVERIFY(RunQuorLikeTheWindow(0x0102, RunSettings{}, cliOut, earlier));
      Window().OpenIndexFile(QDir(windowOut).filePath(QStringLiteral("05.CMP")));
    }
    Window().AddDroppedItems(files);
    SetSettings(settings);
    QVERIFY(RunQuorLikeTheWindow(type, settings, cliOut, files,
                                 extend ? QDir(cliOut).filePath(QStringLiteral("05.CMP")) : QString()));

    PressStart(windowOut, type);
    QCOMPARE(Window().windowTitle(), QStringLiteral("Quor Compressor -> Creating New ") + Shown(windowOut + QStringLiteral("/05.CMP")));
    QVERIFY(WaitForReady());

    QCOMPARE(ContentsOf(windowOut), ContentsOf(cliOut));
    QVERIFY(!controls::RunGrid(Window())->isVisible());
    QVERIFY(controls::FileTree(Window())->isVisible());
    QVERIFY(!controls::RunTimer(Window())->isActive());
    QVERIFY(controls::StatusLine(Window())->text().startsWith(QStringLiteral("Elapsed Time: ")));
    QVERIFY(controls::FileCount(Window())->text().endsWith(QStringLiteral(" bl/s")));
    QCOMPARE(controls::ProgressBar(Window())->value(), controls::ProgressBar(Window())->maximum());
    const QPoint offCentre = controls::ReadyPanel(Window())->geometry().center() - controls::FileTree(Window())->geometry().center();
    QVERIFY2(qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1, "READY stands in the middle of the list");
    ExpectListClosedForGood();

    // After READY the program is left by closing it, which removes nothing.
    QVERIFY(Window().close());
    QCOMPARE(ContentsOf(windowOut), ContentsOf(cliOut));
  }

  void startAsksForTheFolderUnlessOneExists() {
    const QString out = MakeFolder(QStringLiteral("out"));
    Window().AddDroppedItems({WriteFile(QStringLiteral("A.DAT"), MapText(1000, 1))});
    Window().SetOutputFolder(out);
    dialogs_->Then(ChooseType(2));
    controls::StartButton(Window())->click();
    QCoreApplication::processEvents();
    QVERIFY(WaitForReady());
    QCOMPARE(dialogs_->Seen.size(), std::size_t{1});
    QCOMPARE(dialogs_->Seen[0].name, QStringLiteral("typeDialog"));
    QCOMPARE(dialogs_->Seen[0].title, QStringLiteral("  Select Compression Type"));
    QVERIFY(QFile::exists(QDir(out).filePath(QStringLiteral("05.CMP"))));
  }

  void closingTheFolderBrowserOrTheTypeDialogLeavesTheWindowAsItWas_data() {
    QTest::addColumn<bool>("folderChosen");
    QTest::newRow("folder browser closed") << false;
    QTest::newRow("type dialog closed") << true;
  }
  void closingTheFolderBrowserOrTheTypeDialogLeavesTheWindowAsItWas() {
    QFETCH(bool, folderChosen);
    const QString out = MakeFolder(QStringLiteral("out"));
    Window().AddDroppedItems({WriteFile(QStringLiteral("A.DAT"), MapText(1000, 1))});
    const QString caption = Window().windowTitle();
    dialogs_->Then(folderChosen ? ChooseFolder(out) : Cancel());
    if (folderChosen) dialogs_->Then(Cancel());
    controls::StartButton(Window())->click();
    QCoreApplication::processEvents();
    QVERIFY(dialogs_->AllAnswered());
    QCOMPARE(Window().windowTitle(), caption);
    QVERIFY(controls::StartButton(Window())->isEnabled());
    QVERIFY(controls::AddFilesButton(Window())->isEnabled());
    QVERIFY(controls::FileTree(Window())->isEnabled());
    QVERIFY(controls::FileMenu(Window())->menuAction()->isEnabled());
    QVERIFY(controls::SettingsAction(Window())->isEnabled());
    QVERIFY(!controls::CancelButton(Window())->isEnabled());
    QVERIFY(controls::FileTree(Window())->isVisible());
    QVERIFY(!controls::RunGrid(Window())->isVisible());
    QVERIFY(!controls::RunTimer(Window())->isActive());
    QVERIFY(!controls::StartPicture(Window())->isVisible());
    QVERIFY(!QFile::exists(QDir(out).filePath(QStringLiteral("05.CMP"))));
  }

  // START refused by the run core: nothing is written, and the window goes back to the list so
  // that the cause can be put right.
  void aStartTheRunCannotTakeLeavesTheListOpen_data() {
    QTest::addColumn<bool>("folderLocked");
    QTest::newRow("another run holds the output folder") << true;
    QTest::newRow("a listed file is gone") << false;
  }
  void aStartTheRunCannotTakeLeavesTheListOpen() {
    QFETCH(bool, folderLocked);
    const QString out = MakeFolder(QStringLiteral("out"));
    const QString gone = WriteFile(QStringLiteral("GONE.DAT"), MapText(1000, 2));
    Window().AddDroppedItems({WriteFile(QStringLiteral("A.DAT"), MapText(1000, 1)), gone});
    Window().SetOutputFolder(out);
    std::unique_ptr<quor::FolderLock> otherRun;
    if (folderLocked) {
      otherRun = quor::FolderLock::Acquire(QFile::encodeName(out).toStdString());
    } else {
      QVERIFY(QFile::remove(gone));
    }
    const FolderContents before = ContentsOf(out);
    const QString caption = Window().windowTitle();
    // A source that is gone is known before the type is asked for; a folder another run holds
    // only when the run is about to take it.
    if (folderLocked) dialogs_->Then(ChooseType(2));
    dialogs_->Then(PressOk());
    controls::StartButton(Window())->click();
    QCoreApplication::processEvents();
    QVERIFY(dialogs_->AllAnswered());
    QCOMPARE(dialogs_->Seen.size(), std::size_t{folderLocked ? 2u : 1u});
    QCOMPARE(dialogs_->Seen.back().name, QStringLiteral("messageBox"));
    QVERIFY2(dialogs_->Seen.back().text.contains(Shown(folderLocked ? out : gone)), qPrintable(dialogs_->Seen.back().text));
    QVERIFY(dialogs_->Seen.back().text.endsWith(QStringLiteral("No 05.CMP was written; the output folder is as it was.")));
    QCOMPARE(ContentsOf(out), before);
    QCOMPARE(Window().windowTitle(), caption);
    QVERIFY(controls::StartButton(Window())->isEnabled());
    QVERIFY(controls::FileTree(Window())->isEnabled());
    QVERIFY(!controls::CancelButton(Window())->isEnabled());
    QVERIFY(!controls::RunGrid(Window())->isVisible());
    QVERIFY(!controls::RunTimer(Window())->isActive());
  }

  // Nothing of an opened index stays open until START, so another program may change it
  // meanwhile; the run then refuses to build on what it read, and the message offers to read the
  // index again keeping the new files, after which START builds on the index as it is now.
  void anIndexChangedSinceItWasOpenedIsReopenedKeepingTheNewFiles() {
    const QString out = MakeFolder(QStringLiteral("out"));
    QVERIFY(RunQuorLikeTheWindow(2, RunSettings{}, out, {WriteFile(QStringLiteral("old/A.DAT"), MapText(5000, 9))}));
    Window().OpenIndexFile(QDir(out).filePath(QStringLiteral("05.CMP")));
    Window().AddDroppedItems({WriteFile(QStringLiteral("src/B.DAT"), MapText(3000, 2))});
    QVERIFY(RunQuor({QStringLiteral("compress"), QStringLiteral("-q"), QStringLiteral("--open"),
                     QDir(out).filePath(QStringLiteral("05.CMP")), QStringLiteral("-t"), QStringLiteral("2.0"),
                     QStringLiteral("-o"), out, WriteFile(QStringLiteral("other/C.DAT"), MapText(4000, 3))}));
    const FolderContents before = ContentsOf(out);
    dialogs_->Then(ChooseType(2));
    dialogs_->Then([](QDialog& dialog) {
      auto* reopen = dialog.findChild<QPushButton*>(QStringLiteral("reopenIndexButton"));
      if (!reopen) return int(QDialog::Rejected);
      reopen->click();
      return dialog.result();
    });
    controls::StartButton(Window())->click();
    QCoreApplication::processEvents();
    QVERIFY(dialogs_->AllAnswered());
    const QString said = dialogs_->Seen.back().text;
    QVERIFY2(said.contains(Shown(QDir(out).filePath(QStringLiteral("05.CMP"))) +
                           QStringLiteral(" was changed by another program after it was opened. Reopen it")),
             qPrintable(said));
    QCOMPARE(ContentsOf(out), before);
    QStringList listed;
    for (const quor::ListEntry& e : Window().list().entries()) {
      listed << QString::fromStdString(e.entryName) + (e.IsNewFile() ? QStringLiteral(" new") : QStringLiteral(" carried"));
    }
    QCOMPARE(listed, (QStringList{QStringLiteral("A.DAT carried"), QStringLiteral("B.DAT new"), QStringLiteral("C.DAT carried")}));
    QVERIFY(controls::StartButton(Window())->isEnabled());

    PressStart(out, 2);
    QVERIFY(WaitForReady());
    QStringList indexed;
    for (const quor::OpenedEntry& e : quor::ReadOpenedIndex(quor::ToEnginePath(QDir(out).filePath(QStringLiteral("05.CMP"))),
                                                             Window().list().codePage()).entries) {
      indexed << QString::fromStdString(e.entryName);
    }
    QCOMPARE(indexed, (QStringList{QStringLiteral("A.DAT"), QStringLiteral("B.DAT"), QStringLiteral("C.DAT")}));
  }

  // Carried-over entries keep their data files beside the opened index: START takes that folder
  // without asking for one, whichever folder was chosen before.
  void anExtensionWritesBesideTheOpenedIndexWithoutAskingForAFolder_data() {
    QTest::addColumn<bool>("otherFolderChosen");
    QTest::newRow("no folder chosen") << false;
    QTest::newRow("another folder chosen") << true;
  }
  void anExtensionWritesBesideTheOpenedIndexWithoutAskingForAFolder() {
    QFETCH(bool, otherFolderChosen);
    const QString out = MakeFolder(QStringLiteral("out"));
    QVERIFY(RunQuorLikeTheWindow(2, RunSettings{}, out, {WriteFile(QStringLiteral("old/A.DAT"), MapText(5000, 9))}));
    if (otherFolderChosen) Window().SetOutputFolder(MakeFolder(QStringLiteral("elsewhere")));
    Window().OpenIndexFile(QDir(out).filePath(QStringLiteral("05.CMP")));
    Window().AddDroppedItems({WriteFile(QStringLiteral("src/B.DAT"), MapText(3000, 2))});
    dialogs_->Then(ChooseType(2));
    controls::StartButton(Window())->click();
    QCoreApplication::processEvents();
    QVERIFY(WaitForReady());
    QCOMPARE(dialogs_->Seen.size(), std::size_t{1});
    QCOMPARE(dialogs_->Seen[0].name, QStringLiteral("typeDialog"));
    QCOMPARE(QDir::cleanPath(Window().outputFolder()), QDir::cleanPath(Shown(out)));
    QCOMPARE(controls::StatusLine(Window())->text().startsWith(QStringLiteral("Elapsed Time: ")), true);
    QVERIFY(QFile::exists(QDir(out).filePath(QStringLiteral("B.DAT"))));
  }

  // What START can tell without the type comes before the type dialog, once, in the window's
  // language, with the system's reason in that language too.
  void refusalsKnownBeforeTheTypeComeFirstInTheWindowsLanguage_data() {
    QTest::addColumn<qint32>("language");
    QTest::addColumn<bool>("sourceGone");  // else the source lies where its data file would go
    QTest::addColumn<QString>("said");     // %1: the source
    QTest::newRow("a source gone") << 0 << true << QStringLiteral("%1: cannot be read (no such file or folder)");
    QTest::newRow("a source gone, in Russian")
        << 1 << true << QStringLiteral("%1: не удаётся прочитать (нет такого файла или папки)");
    QTest::newRow("a source in its data file's place")
        << 0 << false
        << QStringLiteral("%1: lies in the output folder where its own compressed file would be written; "
                          "move it elsewhere or choose another output folder");
    QTest::newRow("a source in its data file's place, in Russian")
        << 1 << false
        << QStringLiteral("%1: лежит в выходной папке там, куда был бы записан его сжатый файл; "
                          "перенесите его или выберите другую выходную папку");
  }
  void refusalsKnownBeforeTheTypeComeFirstInTheWindowsLanguage() {
    QFETCH(qint32, language);
    QFETCH(bool, sourceGone);
    QFETCH(QString, said);
    Window().SetLanguage(language);
    const QString out = MakeFolder(QStringLiteral("out"));
    const QString source = WriteFile(sourceGone ? QStringLiteral("GONE.DAT") : QStringLiteral("out/A.DAT"), MapText(1000, 1));
    Window().AddDroppedItems({source});
    if (sourceGone) QVERIFY(QFile::remove(source));
    Window().SetOutputFolder(out);
    const FolderContents before = ContentsOf(out);
    dialogs_->Then(PressOk());
    controls::StartButton(Window())->click();
    QCoreApplication::processEvents();
    QVERIFY(dialogs_->AllAnswered());
    QCOMPARE(dialogs_->Seen.size(), std::size_t{1});
    QCOMPARE(dialogs_->Seen[0].name, QStringLiteral("messageBox"));
    const QString text = dialogs_->Seen[0].text;
    QVERIFY2(text.startsWith(said.arg(Shown(source)) + u'\n'), qPrintable(text));
    QCOMPARE(text.count(Shown(source)), 1);
    QCOMPARE(ContentsOf(out), before);
    QVERIFY(controls::StartButton(Window())->isEnabled());
  }

  // One worker: the files are compressed one after another in list order; the grid shows every
  // file not yet done, and only the first of them has chunks done.
  void withOneThreadTheFilesRunOneAfterAnotherInListOrder() {
    const QStringList names{QStringLiteral("A.DAT"), QStringLiteral("B.DAT"), QStringLiteral("C.DAT")};
    QStringList files;
    for (int i = 0; i < names.size(); ++i) {
      files << WriteFile(names[i], SlowToDeflate(8 * 65536, static_cast<quint32>(i)));
    }
    Window().AddDroppedItems(files);
    SetSettings(RunSettings{9, false, 168, 3, 1});
    PressStart(MakeFolder(QStringLiteral("out")), 2);
    QVERIFY(controls::RunGrid(Window())->isVisible());
    QVERIFY(!controls::FileTree(Window())->isVisible());
    QVERIFY(!controls::ListMessage(Window())->isVisible());
    QCOMPARE(controls::RunGrid(Window())->columnWidth(0), 260);

    QStringList seenRunning;
    const QDeadlineTimer deadline(kRunTimeoutMs);
    while (!controls::ReadyPanel(Window())->isVisible() && !deadline.hasExpired()) {
      Window().OnTick();
      const QStringList rows = GridColumn(0);
      QVERIFY2(names.mid(names.size() - rows.size()) == rows, qPrintable(rows.join(u',')));
      for (int row = 0; row < rows.size(); ++row) {
        const int done = controls::RunGrid(Window())->model()->index(row, 1).data().toInt();
        const int percent = done * 100 / 8;
        QVERIFY2(row == 0 || done == 0, qPrintable(rows[row] + QStringLiteral(" runs beside ") + rows[0]));
        QCOMPARE(controls::RunGrid(Window())->model()->index(row, 2).data().toString(), QStringLiteral("8"));
        QCOMPARE(controls::RunGrid(Window())->model()->index(row, 3).data().toString(), QString::number(percent) + QStringLiteral(" %"));
        QCOMPARE(controls::RunGrid(Window())->model()->index(row, 4).data(quor::PercentBarDelegate::kPercentRole).toInt(), percent);
        if (done > 0 && !seenRunning.contains(rows[row])) seenRunning << rows[row];
      }
      QTest::qWait(1);
    }
    QVERIFY(controls::ReadyPanel(Window())->isVisible());
    QCOMPARE(seenRunning, names);
  }

  void aRunOfEmptyFilesEndsAtOnce() {
    const QStringList files{WriteFile(QStringLiteral("EMPTY.DAT"), {}), WriteFile(QStringLiteral("NONE.IDX"), {})};
    const QString windowOut = MakeFolder(QStringLiteral("window"));
    const QString cliOut = MakeFolder(QStringLiteral("cli"));
    QVERIFY(RunQuorLikeTheWindow(0x0102, RunSettings{}, cliOut, files));
    Window().AddDroppedItems(files);
    PressStart(windowOut, 0x0102);
    QVERIFY(WaitForReady());
    QCOMPARE(ContentsOf(windowOut), ContentsOf(cliOut));
    QCOMPARE(controls::FileCount(Window())->text(), QStringLiteral("0 bl/s"));
    QCOMPARE(controls::ProgressBar(Window())->value(), controls::ProgressBar(Window())->maximum());
    QCOMPARE(controls::RunGrid(Window())->model()->rowCount(), 0);
    // One start runs one batch: after READY the File menu stays closed, and Ctrl+Q (its Exit)
    // ends the program.
    QVERIFY(!controls::FileMenu(Window())->menuAction()->isEnabled());
    Window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&Window()));
    QTest::keyClick(&Window(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(QTest::qWaitFor([&] { return !Window().isVisible(); }));
  }

  void carriedOverEntriesAloneCannotBeStarted() {
    const QString out = MakeFolder(QStringLiteral("out"));
    QVERIFY(RunQuorLikeTheWindow(2, RunSettings{}, out, {WriteFile(QStringLiteral("A.DAT"), MapText(1000, 1))}));
    Window().OpenIndexFile(QDir(out).filePath(QStringLiteral("05.CMP")));
    QCOMPARE(EntryRowCount(Window()), 1);
    QVERIFY(!controls::StartButton(Window())->isEnabled());
    Window().StartRun();
    QVERIFY(dialogs_->Seen.empty());
    QVERIFY(!controls::RunTimer(Window())->isActive());
    QVERIFY(!controls::RunGrid(Window())->isVisible());
    QVERIFY(controls::FileTree(Window())->isEnabled());
  }

  // A file that changes before its turn fails; the others run on. At the end one message lists
  // it with its reason, its row stays in the grid, no index is written and the folder, with its
  // earlier index, is as it was.
  void aFailedFileIsShownAndTheFolderIsLeftAsItWas() {
    const QString out = MakeFolder(QStringLiteral("out"));
    QVERIFY(RunQuorLikeTheWindow(2, RunSettings{}, out, {WriteFile(QStringLiteral("old/B.DAT"), MapText(5000, 9))}));
    WriteFile(QStringLiteral("out/notes.txt"), "kept");
    const FolderContents before = ContentsOf(out);
    const QString changing = WriteFile(QStringLiteral("src/B.DAT"), MapText(70000, 2));
    Window().AddDroppedItems({WriteFile(QStringLiteral("src/A.DAT"), SlowToDeflate(16 * 65536, 1)), changing,
                            WriteFile(QStringLiteral("src/C.DAT"), MapText(3000, 3))});
    SetSettings(RunSettings{9, false, 168, 3, 1});
    PressStart(out, 2, true);
    // One worker is on A.DAT; B.DAT is opened after it, and no longer has the length START measured.
    QFile append(changing);
    QVERIFY(append.open(QIODevice::Append));
    append.write("more");
    append.close();
    dialogs_->Then(PressOk());
    QVERIFY(QTest::qWaitFor([&] { return dialogs_->AllAnswered(); }, kRunTimeoutMs));

    const ScriptedDialogs::Shown& message = dialogs_->Seen.back();
    QCOMPARE(message.name, QStringLiteral("messageBox"));
    QCOMPARE(message.title, QStringLiteral("START"));
    const QStringList lines = message.text.split(u'\n');
    QCOMPARE(lines.first(), QStringLiteral("Files that could not be compressed: 1"));
    QVERIFY2(lines.size() == 5 && lines[2].startsWith(Shown(changing) + QStringLiteral(": changed while")), qPrintable(message.text));
    QCOMPARE(lines.last(), QStringLiteral("No 05.CMP was written; the output folder is as it was."));
    QCOMPARE(ContentsOf(out), before);

    QVERIFY(!controls::ReadyPanel(Window())->isVisible());
    QCOMPARE(GridColumn(0), QStringList{QStringLiteral("B.DAT")});
    QCOMPARE(GridColumn(3), QStringList{QStringLiteral("failed")});
    QVERIFY(GridColumn(4).first().startsWith(Shown(changing)));
    QCOMPARE(controls::StatusLine(Window())->text(), QStringLiteral("No 05.CMP was written; the output folder is as it was."));
    ExpectListClosedForGood();
    QVERIFY(Window().close());
    QCOMPARE(ContentsOf(out), before);
  }

  // The commit fails at its first move and the folder is put back; or putting it back fails
  // too, and the journal stays for the next command in the folder to finish or undo the commit.
  // Either way the window says which, and the folder ends up as it was.
  void aCommitThatFailsSaysWhatBecameOfTheFolder_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("undone") << QStringLiteral("rename:1")
                            << QStringLiteral("No 05.CMP was written; the output folder is as it was.");
    // Every rename from the second on fails: the commit stops, and so does putting it back.
    QTest::newRow("left for the next command")
        << QStringLiteral("rename:2+")
        << QStringLiteral("The run could not be committed or undone; the next command in the output folder finishes "
                          "or undoes it.");
  }
  void aCommitThatFailsSaysWhatBecameOfTheFolder() {
#ifndef QUOR_TEST_HOOKS
    QSKIP("the file layer's fault seam is only in builds with test hooks");
#else
    QFETCH(QString, fault);
    QFETCH(QString, outcome);
    const QString out = MakeFolder(QStringLiteral("out"));
    QVERIFY(RunQuorLikeTheWindow(2, RunSettings{}, out, {WriteFile(QStringLiteral("old/A.DAT"), MapText(5000, 9))}));
    const FolderContents before = ContentsOf(out);
    // A run long enough to queue the message's answer while it goes on.
    Window().AddDroppedItems({WriteFile(QStringLiteral("src/A.DAT"), SlowToDeflate(8 * 65536, 1)),
                            WriteFile(QStringLiteral("src/Road.idx"), MapText(3000, 2))});
    SetSettings(RunSettings{9, false, 168, 3, 1});
    QVERIFY(quor::ArmFileFault(fault.toStdString()));
    PressStart(out, 0x0102, true);
    dialogs_->Then(PressOk());
    QVERIFY(QTest::qWaitFor([&] { return dialogs_->AllAnswered(); }, kRunTimeoutMs));
    quor::ArmFileFault({});
    QCOMPARE(dialogs_->Seen.back().name, QStringLiteral("messageBox"));
    QVERIFY2(dialogs_->Seen.back().text.contains(QStringLiteral("\n\n") + outcome), qPrintable(dialogs_->Seen.back().text));
    QVERIFY(!controls::ReadyPanel(Window())->isVisible());
    QCOMPARE(controls::StatusLine(Window())->text(), outcome);
    ExpectListClosedForGood();
    // The next command in the folder, whatever it is, puts it in order.
    QProcess list;
    list.start(QStringLiteral(QUOR_CLI_PROGRAM), {QStringLiteral("list"), out});
    QVERIFY(list.waitForFinished(kRunTimeoutMs));
    QCOMPARE(ContentsOf(out), before);
#endif
  }

  void cancelOrClosingDuringARunLeavesTheFolderAsItWas_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << QStringLiteral("cancel");
    QTest::newRow("closing the window") << QStringLiteral("close");
    // The File menu is closed during a run; its Exit key still asks the window to close.
    QTest::newRow("Ctrl+Q") << QStringLiteral("Ctrl+Q");
  }
  void cancelOrClosingDuringARunLeavesTheFolderAsItWas() {
    QFETCH(QString, how);
    const QString out = MakeFolder(QStringLiteral("out"));
    // An earlier index and data file of the same entry name as the new one, and a stranger.
    QVERIFY(RunQuorLikeTheWindow(2, RunSettings{}, out, {WriteFile(QStringLiteral("old/BIG.DAT"), MapText(5000, 9))}));
    WriteFile(QStringLiteral("out/notes.txt"), "kept");
    const FolderContents before = ContentsOf(out);
    Window().AddDroppedItems({WriteFile(QStringLiteral("src/BIG.DAT"), SlowToDeflate(64 * 65536, 1)),
                            WriteFile(QStringLiteral("src/SMALL.IDX"), MapText(1000, 2))});
    SetSettings(RunSettings{9, false, 168, 3, 1});
    PressStart(out, 2, true);
    QVERIFY(WaitForFirstChunk());
    QVERIFY(controls::ProgressBar(Window())->value() < controls::ProgressBar(Window())->maximum());

    if (how == QStringLiteral("cancel")) {
      controls::CancelButton(Window())->click();
      // Answered at once, before any worker has stopped.
      QCOMPARE(controls::StatusLine(Window())->text(), Window().texts().canceling);
      QCOMPARE(controls::ProgressBar(Window())->value(), 0);
      QVERIFY(!controls::CancelButton(Window())->isEnabled());
    } else if (how == QStringLiteral("close")) {
      const QString label = controls::StatusLine(Window())->text();
      QVERIFY2(!Window().close(), "the window closes once the run is cancelled");
      QCOMPARE(controls::StatusLine(Window())->text(), label);
    } else {
      Window().activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(&Window()));
      QTest::keyClick(&Window(), Qt::Key_Q, Qt::ControlModifier);
      QVERIFY2(Window().isVisible(), "the window closes once the run is cancelled");
    }
    QVERIFY(!controls::RunTimer(Window())->isActive());
    QVERIFY(QTest::qWaitFor([&] { return !Window().isVisible(); }, kRunTimeoutMs));
    QCOMPARE(ContentsOf(out), before);
    // The close request ran to its end once the run was cancelled.
    QVERIFY(!Window().acceptDrops());
  }

  // The bottom line and the status panel while the run goes on.
  void theBottomLineShowsTheTimeLeftOnceAChunkIsDone() {
    Window().AddDroppedItems({WriteFile(QStringLiteral("BIG.DAT"), SlowToDeflate(16 * 65536, 1))});
    SetSettings(RunSettings{9, false, 168, 3, 1});
    PressStart(MakeFolder(QStringLiteral("out")), 2);
    QCOMPARE(controls::StatusLine(Window())->text(), QStringLiteral("Calculating time . . . "));
    QCOMPARE(controls::FileCount(Window())->text(), QStringLiteral("1 file(s)"));
    QVERIFY(WaitForFirstChunk());
    QVERIFY2(QRegularExpression(QStringLiteral("^Average Time Left: \\d\\d:\\d\\d:\\d\\d$"))
                 .match(controls::StatusLine(Window())->text())
                 .hasMatch(),
             qPrintable(controls::StatusLine(Window())->text()));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+ bl/s$")).match(controls::FileCount(Window())->text()).hasMatch(),
             qPrintable(controls::FileCount(Window())->text()));
    // The language switch puts the drop hint back; the next tick writes the time again.
    Window().SetLanguage(1);
    Window().OnTick();
    QVERIFY(controls::StatusLine(Window())->text().startsWith(QStringLiteral("Примерное время до завершения: ")) ||
            controls::ReadyPanel(Window())->isVisible());
    QVERIFY(WaitForReady());
    QVERIFY(controls::StatusLine(Window())->text().startsWith(QStringLiteral("Затраченное время: ")));
    QCOMPARE(controls::ReadyPanel(Window())->text(), QStringLiteral("ГОТОВО"));
  }
};

QTEST_MAIN(TestBatchRun)
#include "test_batch_run.moc"
