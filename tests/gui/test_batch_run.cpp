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
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

#include "app/main_form.h"
#include "engine/storage/fault_injection.h"
#include "engine/storage/folder_lock.h"
#include "tests/gui/folder_contents.h"
#include "tests/gui/form_under_test.h"
#include "tests/gui/sample_files.h"
#include "ui/percent_bar_delegate.h"
#include "ui/settings_panel.h"

using quor::TForm1;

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

class TestBatchRun : public TFormUnderTest {
  Q_OBJECT

 private:


  QString Path(const QString& relative) const { return FFiles->filePath(relative); }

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
    quor::TSettingsPanel& panel = *Form().SettingsPanel;
    panel.CmpLevelTrackBar->setValue(s.level);
    panel.HoffmanCheckBox->setChecked(s.huffman);
    panel.MaxCharsTrackBar->setValue(s.maxChars);
    panel.ThresholdTrackBar->setValue(s.threshold);
    panel.ThreadsTrackBar->setValue(s.threads);
  }

  // Presses START and answers its dialogs: the folder browser when the window has no existing
  // output folder, then the type dialog, and Yes to replacing a 05.CMP that was not opened when
  // `replaceIndex` is set. START opens them once its click has been answered.
  void PressStart(const QString& folder, quint16 type, bool replaceIndex = false) {
    if (!QFileInfo(Form().OutputFolder()).isDir()) FDialogs->Then(ChooseFolder(folder));
    FDialogs->Then(ChooseType(type));
    if (replaceIndex) FDialogs->Then(PressButton(QMessageBox::Yes));
    Form().StartBtn->click();
    QCoreApplication::processEvents();
    QVERIFY(FDialogs->AllAnswered());
  }

  bool WaitForReady() {
    return QTest::qWaitFor([&] { return Form().ReadyPanel->isVisible(); }, kRunTimeoutMs);
  }

  // Ticks until the run has finished its first chunk, as the timer would, but without waiting
  // a second between ticks. Gives false if the run ended first.
  bool WaitForFirstChunk() {
    return QTest::qWaitFor(
        [&] {
          Form().Timer1Timer();
          return Form().ProgressBar1->value() >= 1 || Form().ReadyPanel->isVisible();
        },
        kRunTimeoutMs) &&
           !Form().ReadyPanel->isVisible();
  }

  QStringList GridColumn(int column) {
    QStringList texts;
    for (int row = 0; row < Form().StringGrid1->rowCount(); ++row) texts << Form().StringGrid1->item(row, column)->text();
    return texts;
  }

  void ExpectListClosedForGood() {
    for (QWidget* control : std::initializer_list<QWidget*>{Form().TreeView1, Form().AddFilesBtn, Form().OutFolderBtn,
                                                             Form().StartBtn, Form().CancelBtn,
                                                             Form().SettingsPanel->MaxCharsTrackBar,
                                                             Form().SettingsPanel->ThresholdTrackBar}) {
      QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    }
    for (QAction* command : {Form().FileMenuItem->menuAction(), Form().SettingsMenuItem, Form().CreateNewMenuItem,
                             Form().OpenCmpMenuItem, Form().DeleteFileAction, Form().UndoAction}) {
      QVERIFY2(!command->isEnabled(), qPrintable(command->objectName()));
    }
    // The language and About menus stay.
    QVERIFY(Form().EnglishMenuItem->isEnabled() && Form().RusMenuItem->isEnabled() && Form().AboutMenuItem->isEnabled());
  }

 private slots:
  void init() { StartForm(); }
  void cleanup() { StopForm(); }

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
      Form().OpenIndexFile(QDir(windowOut).filePath(QStringLiteral("05.CMP")));
    }
    Form().AddDroppedItems(files);
    SetSettings(settings);
    QVERIFY(RunQuorLikeTheWindow(type, settings, cliOut, files,
                                 extend ? QDir(cliOut).filePath(QStringLiteral("05.CMP")) : QString()));

    PressStart(windowOut, type);
    QCOMPARE(Form().windowTitle(), QStringLiteral("Quor Compressor -> Creating New ") + windowOut + QStringLiteral("/05.CMP"));
    QVERIFY(WaitForReady());

    QCOMPARE(ContentsOf(windowOut), ContentsOf(cliOut));
    QVERIFY(!Form().StringGrid1->isVisible());
    QVERIFY(Form().TreeView1->isVisible());
    QVERIFY(!Form().Timer1.isActive());
    QVERIFY(Form().Label1->text().startsWith(QStringLiteral("Elapsed Time: ")));
    QVERIFY(Form().StatusBar1->text().endsWith(QStringLiteral(" bl/s")));
    QCOMPARE(Form().ProgressBar1->value(), Form().ProgressBar1->maximum());
    const QPoint offCentre = Form().ReadyPanel->geometry().center() - Form().TreeView1->geometry().center();
    QVERIFY2(qAbs(offCentre.x()) <= 1 && qAbs(offCentre.y()) <= 1, "READY stands in the middle of the list");
    ExpectListClosedForGood();

    // After READY the program is left by closing it, which removes nothing.
    QVERIFY(Form().close());
    QCOMPARE(ContentsOf(windowOut), ContentsOf(cliOut));
  }

  void startAsksForTheFolderUnlessOneExists() {
    const QString out = MakeFolder(QStringLiteral("out"));
    Form().AddDroppedItems({WriteFile(QStringLiteral("A.DAT"), MapText(1000, 1))});
    Form().SetOutputFolder(out);
    FDialogs->Then(ChooseType(2));
    Form().StartBtn->click();
    QCoreApplication::processEvents();
    QVERIFY(WaitForReady());
    QCOMPARE(FDialogs->Seen.size(), std::size_t{1});
    QCOMPARE(FDialogs->Seen[0].name, QStringLiteral("DefineTypeForm"));
    QCOMPARE(FDialogs->Seen[0].title, QStringLiteral("  Select Compression Type"));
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
    Form().AddDroppedItems({WriteFile(QStringLiteral("A.DAT"), MapText(1000, 1))});
    const QString caption = Form().windowTitle();
    FDialogs->Then(folderChosen ? ChooseFolder(out) : Cancel());
    if (folderChosen) FDialogs->Then(Cancel());
    Form().StartBtn->click();
    QCoreApplication::processEvents();
    QVERIFY(FDialogs->AllAnswered());
    QCOMPARE(Form().windowTitle(), caption);
    QVERIFY(Form().StartBtn->isEnabled() && Form().AddFilesBtn->isEnabled() && Form().TreeView1->isEnabled());
    QVERIFY(Form().FileMenuItem->menuAction()->isEnabled() && Form().SettingsMenuItem->isEnabled());
    QVERIFY(!Form().CancelBtn->isEnabled());
    QVERIFY(Form().TreeView1->isVisible() && !Form().StringGrid1->isVisible());
    QVERIFY(!Form().Timer1.isActive());
    QVERIFY(!Form().StartPanel->isVisible());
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
    Form().AddDroppedItems({WriteFile(QStringLiteral("A.DAT"), MapText(1000, 1)), gone});
    Form().SetOutputFolder(out);
    std::unique_ptr<quor::FolderLock> otherRun;
    if (folderLocked) {
      otherRun = quor::FolderLock::Acquire(QFile::encodeName(out).toStdString());
    } else {
      QVERIFY(QFile::remove(gone));
    }
    const FolderContents before = ContentsOf(out);
    const QString caption = Form().windowTitle();
    FDialogs->Then(ChooseType(2));
    FDialogs->Then(PressOk());
    Form().StartBtn->click();
    QCoreApplication::processEvents();
    QVERIFY(FDialogs->AllAnswered());
    QCOMPARE(FDialogs->Seen.back().name, QStringLiteral("MessageBox"));
    QVERIFY2(FDialogs->Seen.back().text.contains(folderLocked ? out : gone), qPrintable(FDialogs->Seen.back().text));
    QVERIFY(FDialogs->Seen.back().text.endsWith(QStringLiteral("No 05.CMP was written; the output folder is as it was.")));
    QCOMPARE(ContentsOf(out), before);
    QCOMPARE(Form().windowTitle(), caption);
    QVERIFY(Form().StartBtn->isEnabled() && Form().TreeView1->isEnabled() && !Form().CancelBtn->isEnabled());
    QVERIFY(!Form().StringGrid1->isVisible() && !Form().Timer1.isActive());
  }

  // Nothing of an opened index stays open until START, so another program may change it
  // meanwhile; the run then refuses to build on what it read.
  void anIndexChangedSinceItWasOpenedIsRefusedAtStart() {
    const QString out = MakeFolder(QStringLiteral("out"));
    QVERIFY(RunQuorLikeTheWindow(2, RunSettings{}, out, {WriteFile(QStringLiteral("old/A.DAT"), MapText(5000, 9))}));
    Form().OpenIndexFile(QDir(out).filePath(QStringLiteral("05.CMP")));
    Form().AddDroppedItems({WriteFile(QStringLiteral("src/B.DAT"), MapText(3000, 2))});
    Form().SetOutputFolder(out);
    QVERIFY(RunQuor({QStringLiteral("compress"), QStringLiteral("-q"), QStringLiteral("-f"), QStringLiteral("-t"),
                     QStringLiteral("2.0"), QStringLiteral("-o"), out, WriteFile(QStringLiteral("other/C.DAT"), MapText(4000, 3))}));
    const FolderContents before = ContentsOf(out);
    FDialogs->Then(ChooseType(2));
    FDialogs->Then(PressOk());
    Form().StartBtn->click();
    QCoreApplication::processEvents();
    QVERIFY(FDialogs->AllAnswered());
    QVERIFY2(FDialogs->Seen.back().text.contains(QStringLiteral("05.CMP changed since it was read; open it again")),
             qPrintable(FDialogs->Seen.back().text));
    QCOMPARE(ContentsOf(out), before);
    QVERIFY(Form().StartBtn->isEnabled() && Form().TreeView1->isEnabled());
  }

  // One worker: the files are compressed one after another in list order; the grid shows every
  // file not yet done, and only the first of them has chunks done.
  void withOneThreadTheFilesRunOneAfterAnotherInListOrder() {
    const QStringList names{QStringLiteral("A.DAT"), QStringLiteral("B.DAT"), QStringLiteral("C.DAT")};
    QStringList files;
    for (int i = 0; i < names.size(); ++i) {
      files << WriteFile(names[i], SlowToDeflate(8 * 65536, static_cast<quint32>(i)));
    }
    Form().AddDroppedItems(files);
    SetSettings(RunSettings{9, false, 168, 3, 1});
    PressStart(MakeFolder(QStringLiteral("out")), 2);
    QVERIFY(Form().StringGrid1->isVisible() && !Form().TreeView1->isVisible());
    QVERIFY(!Form().FilesAddedPanel->isVisible());
    QCOMPARE(Form().StringGrid1->columnWidth(0), 260);

    QStringList seenRunning;
    const QDeadlineTimer deadline(kRunTimeoutMs);
    while (!Form().ReadyPanel->isVisible() && !deadline.hasExpired()) {
      Form().Timer1Timer();
      const QStringList rows = GridColumn(0);
      QVERIFY2(names.mid(names.size() - rows.size()) == rows, qPrintable(rows.join(u',')));
      for (int row = 0; row < rows.size(); ++row) {
        const int done = Form().StringGrid1->item(row, 1)->text().toInt();
        const int percent = done * 100 / 8;
        QVERIFY2(row == 0 || done == 0, qPrintable(rows[row] + QStringLiteral(" runs beside ") + rows[0]));
        QCOMPARE(Form().StringGrid1->item(row, 2)->text(), QStringLiteral("8"));
        QCOMPARE(Form().StringGrid1->item(row, 3)->text(), QString::number(percent) + QStringLiteral(" %"));
        QCOMPARE(Form().StringGrid1->item(row, 4)->data(quor::TPercentBarDelegate::kPercentRole).toInt(), percent);
        if (done > 0 && !seenRunning.contains(rows[row])) seenRunning << rows[row];
      }
      QTest::qWait(1);
    }
    QVERIFY(Form().ReadyPanel->isVisible());
    QCOMPARE(seenRunning, names);
  }

  void aRunOfEmptyFilesEndsAtOnce() {
    const QStringList files{WriteFile(QStringLiteral("EMPTY.DAT"), {}), WriteFile(QStringLiteral("NONE.IDX"), {})};
    const QString windowOut = MakeFolder(QStringLiteral("window"));
    const QString cliOut = MakeFolder(QStringLiteral("cli"));
    QVERIFY(RunQuorLikeTheWindow(0x0102, RunSettings{}, cliOut, files));
    Form().AddDroppedItems(files);
    PressStart(windowOut, 0x0102);
    QVERIFY(WaitForReady());
    QCOMPARE(ContentsOf(windowOut), ContentsOf(cliOut));
    QCOMPARE(Form().StatusBar1->text(), QStringLiteral("0 bl/s"));
    QCOMPARE(Form().ProgressBar1->value(), Form().ProgressBar1->maximum());
    QCOMPARE(Form().StringGrid1->rowCount(), 0);
  }

  void carriedOverEntriesAloneCannotBeStarted() {
    const QString out = MakeFolder(QStringLiteral("out"));
    QVERIFY(RunQuorLikeTheWindow(2, RunSettings{}, out, {WriteFile(QStringLiteral("A.DAT"), MapText(1000, 1))}));
    Form().OpenIndexFile(QDir(out).filePath(QStringLiteral("05.CMP")));
    QCOMPARE(Form().RootNode()->childCount(), 1);
    QVERIFY(!Form().StartBtn->isEnabled());
    Form().StartBtnClick();
    QVERIFY(FDialogs->Seen.empty());
    QVERIFY(!Form().Timer1.isActive() && !Form().StringGrid1->isVisible());
    QVERIFY(Form().TreeView1->isEnabled());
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
    Form().AddDroppedItems({WriteFile(QStringLiteral("src/A.DAT"), SlowToDeflate(16 * 65536, 1)), changing,
                            WriteFile(QStringLiteral("src/C.DAT"), MapText(3000, 3))});
    SetSettings(RunSettings{9, false, 168, 3, 1});
    PressStart(out, 2, true);
    // One worker is on A.DAT; B.DAT is opened after it, and no longer has the length START measured.
    QFile append(changing);
    QVERIFY(append.open(QIODevice::Append));
    append.write("more");
    append.close();
    FDialogs->Then(PressOk());
    QVERIFY(QTest::qWaitFor([&] { return FDialogs->AllAnswered(); }, kRunTimeoutMs));

    const TScriptedDialogs::Shown& message = FDialogs->Seen.back();
    QCOMPARE(message.name, QStringLiteral("MessageBox"));
    QCOMPARE(message.title, QStringLiteral("START"));
    const QStringList lines = message.text.split(u'\n');
    QCOMPARE(lines.first(), QStringLiteral("Files that could not be compressed: 1"));
    QVERIFY2(lines.size() == 5 && lines[2].startsWith(changing + QStringLiteral(": changed while")), qPrintable(message.text));
    QCOMPARE(lines.last(), QStringLiteral("No 05.CMP was written; the output folder is as it was."));
    QCOMPARE(ContentsOf(out), before);

    QVERIFY(!Form().ReadyPanel->isVisible());
    QCOMPARE(GridColumn(0), QStringList{QStringLiteral("B.DAT")});
    QCOMPARE(GridColumn(3), QStringList{QStringLiteral("failed")});
    QVERIFY(GridColumn(4).first().startsWith(changing));
    QCOMPARE(Form().Label1->text(), QStringLiteral("No 05.CMP was written; the output folder is as it was."));
    ExpectListClosedForGood();
    QVERIFY(Form().close());
    QCOMPARE(ContentsOf(out), before);
  }

  // The commit fails at its first move: the folder is put back, and the window says so.
  void aCommitThatFailsLeavesTheFolderAsItWas() {
    const QString out = MakeFolder(QStringLiteral("out"));
    QVERIFY(RunQuorLikeTheWindow(2, RunSettings{}, out, {WriteFile(QStringLiteral("old/A.DAT"), MapText(5000, 9))}));
    const FolderContents before = ContentsOf(out);
    // A run long enough to queue the message's answer while it goes on.
    Form().AddDroppedItems({WriteFile(QStringLiteral("src/A.DAT"), SlowToDeflate(8 * 65536, 1)),
                            WriteFile(QStringLiteral("src/Road.idx"), MapText(3000, 2))});
    SetSettings(RunSettings{9, false, 168, 3, 1});
    QVERIFY(quor::ArmFileFault("rename:1"));
    PressStart(out, 0x0102, true);
    FDialogs->Then(PressOk());
    QVERIFY(QTest::qWaitFor([&] { return FDialogs->AllAnswered(); }, kRunTimeoutMs));
    quor::ArmFileFault({});
    QCOMPARE(FDialogs->Seen.back().name, QStringLiteral("MessageBox"));
    QVERIFY(FDialogs->Seen.back().text.endsWith(QStringLiteral("\n\nNo 05.CMP was written; the output folder is as it was.")));
    QCOMPARE(ContentsOf(out), before);
    QVERIFY(!Form().ReadyPanel->isVisible());
    QCOMPARE(Form().Label1->text(), QStringLiteral("No 05.CMP was written; the output folder is as it was."));
    ExpectListClosedForGood();
  }

  void cancelOrClosingDuringARunLeavesTheFolderAsItWas_data() {
    QTest::addColumn<bool>("byCancel");
    QTest::newRow("Cancel") << true;
    QTest::newRow("closing the window") << false;
  }
  void cancelOrClosingDuringARunLeavesTheFolderAsItWas() {
    QFETCH(bool, byCancel);
    const QString out = MakeFolder(QStringLiteral("out"));
    // An earlier index and data file of the same entry name as the new one, and a stranger.
    QVERIFY(RunQuorLikeTheWindow(2, RunSettings{}, out, {WriteFile(QStringLiteral("old/BIG.DAT"), MapText(5000, 9))}));
    WriteFile(QStringLiteral("out/notes.txt"), "kept");
    const FolderContents before = ContentsOf(out);
    Form().AddDroppedItems({WriteFile(QStringLiteral("src/BIG.DAT"), SlowToDeflate(64 * 65536, 1)),
                            WriteFile(QStringLiteral("src/SMALL.IDX"), MapText(1000, 2))});
    SetSettings(RunSettings{9, false, 168, 3, 1});
    PressStart(out, 2, true);
    QVERIFY(WaitForFirstChunk());
    QVERIFY(Form().ProgressBar1->value() < Form().ProgressBar1->maximum());

    if (byCancel) {
      Form().CancelBtn->click();
      // Answered at once, before any worker has stopped.
      QCOMPARE(Form().Label1->text(), Form().Texts().FTextCanceling);
      QCOMPARE(Form().ProgressBar1->value(), 0);
      QVERIFY(!Form().CancelBtn->isEnabled());
    } else {
      const QString label = Form().Label1->text();
      QVERIFY2(!Form().close(), "the window closes once the run is cancelled");
      QCOMPARE(Form().Label1->text(), label);
    }
    QVERIFY(!Form().Timer1.isActive());
    QVERIFY(QTest::qWaitFor([&] { return !Form().isVisible(); }, kRunTimeoutMs));
    QCOMPARE(ContentsOf(out), before);
    // The close request ran to its end once the run was cancelled.
    QVERIFY(!Form().acceptDrops());
  }

  // The bottom line and the status panel while the run goes on.
  void theBottomLineShowsTheTimeLeftOnceAChunkIsDone() {
    Form().AddDroppedItems({WriteFile(QStringLiteral("BIG.DAT"), SlowToDeflate(16 * 65536, 1))});
    SetSettings(RunSettings{9, false, 168, 3, 1});
    PressStart(MakeFolder(QStringLiteral("out")), 2);
    QCOMPARE(Form().Label1->text(), QStringLiteral("Calculating time . . . "));
    QCOMPARE(Form().StatusBar1->text(), QStringLiteral("1 file(s)"));
    QVERIFY(WaitForFirstChunk());
    QVERIFY2(QRegularExpression(QStringLiteral("^Average Time Left: \\d\\d:\\d\\d:\\d\\d$"))
                 .match(Form().Label1->text())
                 .hasMatch(),
             qPrintable(Form().Label1->text()));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+ bl/s$")).match(Form().StatusBar1->text()).hasMatch(),
             qPrintable(Form().StatusBar1->text()));
    // The language switch puts the drop hint back; the next tick writes the time again.
    Form().SetLanguage(1);
    Form().Timer1Timer();
    QVERIFY(Form().Label1->text().startsWith(QStringLiteral("Примерное время до завершения: ")) ||
            Form().ReadyPanel->isVisible());
    QVERIFY(WaitForReady());
    QVERIFY(Form().Label1->text().startsWith(QStringLiteral("Затраченное время: ")));
    QCOMPARE(Form().ReadyPanel->text(), QStringLiteral("ГОТОВО"));
  }
};

QTEST_MAIN(TestBatchRun)
#include "test_batch_run.moc"
