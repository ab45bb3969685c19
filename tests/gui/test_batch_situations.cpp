// The batch situations through the window, each beside the command line's run of the same
// files: the window refuses what "quor compress" refuses before anything is written, asks
// where the command line wants -f, says of a file it leaves out of the list what the command
// line says, lists after READY what the command line warns of, and leaves the same output
// folder.
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <filesystem>

#include "app/main_window.h"
#include "engine/text/path_text.h"
#include "tests/gui/folder_contents.h"
#include "tests/gui/window_under_test.h"
#include "tests/support/batch_situations.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRunTimeoutMs = 180000;

QString Shown(const fs::path& path) { return QString::fromStdString(quor::PathText(path)); }

// The window's words for each kind a situation expects. A source that lies where its own data
// file would go is named once, with what to do about it.
QString WordsOf(quor::RefusalKind kind, bool sourceInItsDataFilesPlace) {
  switch (kind) {
    case quor::RefusalKind::kSourceWouldBeOverwritten:
      return sourceInItsDataFilesPlace ? QStringLiteral("ROAD.DAT: lies in the output folder where its own compressed file "
                                                        "would be written; move it elsewhere or choose another output folder")
                                       : QStringLiteral("would be written over by");
    case quor::RefusalKind::kIndexWouldBeReplaced: return QStringLiteral("already exists and was not opened: replace it?");
    default: return QStringLiteral("unexpected refusal");
  }
}

QString WordsOf(quor::NoticeKind kind) {
  switch (kind) {
    case quor::NoticeKind::kDataFileLeftBehind: return QStringLiteral("OLD.DAT: listed by the replaced 05.CMP only; left in place");
    case quor::NoticeKind::kCarriedWithoutDataFile:
      return QStringLiteral("OLD.DAT: carried over, but the output folder holds no such data file");
    case quor::NoticeKind::kCarriedRecordWithoutMagic:
      return QStringLiteral("OLD.DAT: the header record does not begin with \"BCMP\"");
    case quor::NoticeKind::kEntryReplaced: return QStringLiteral("as entry MAP.DAT");
    case quor::NoticeKind::kStoredWhole: return QStringLiteral("again.dat: a stored chunk of it would read back as a compressed one");
    case quor::NoticeKind::kInterruptedCommitUndone:
      return QStringLiteral("Before this run, a commit that an earlier run left unfinished was undone: the old ");
    default: return QStringLiteral("unexpected notice");
  }
}

QString WordsOf(quor::AddOutcome outcome) {
  switch (outcome) {
    case quor::AddOutcome::kUnusableName: return QStringLiteral("This file name cannot be an entry name: A:B.DAT");
    case quor::AddOutcome::kForbiddenName: return QStringLiteral("Forbidden file name  LOADING.KWI");
    default: return QStringLiteral("unexpected outcome");
  }
}

}  // namespace

class TestBatchSituations : public WindowUnderTest {
  Q_OBJECT

 private:
  // "quor compress" over the situation made below `root`, as the window is asked to run it.
  static void RunQuor(const quor::test::BatchSituation& situation, const quor::test::SituationFiles& files,
                      const fs::path& root) {
    QStringList arguments{QStringLiteral("compress"), QStringLiteral("-q"), QStringLiteral("-t"),
                          QString::fromLatin1(situation.type), QStringLiteral("-o"), Shown(root / "out")};
    if (!files.openIndex.empty()) arguments << QStringLiteral("--open") << Shown(files.openIndex);
    if (situation.answer == quor::test::ReplaceAnswer::kReplace) arguments << QStringLiteral("-f");
    // The window leaves a file it cannot take out of its list as it is added, and runs the rest;
    // named on the command line, that file would refuse the whole run, so it is not named.
    const std::size_t leftOut = situation.notAdded ? 1 : 0;
    for (std::size_t i = leftOut; i < files.sources.size(); ++i) arguments << Shown(files.sources[i]);
    QProcess quor;
    quor.start(QStringLiteral(QUOR_CLI_PROGRAM), arguments);
    QVERIFY(quor.waitForFinished(kRunTimeoutMs));
  }

 private slots:
  void init() { StartWindow(); }
  void cleanup() { StopWindow(); }

  void theWindowRefusesAndSaysWhatTheCommandLineDoes_data() {
    QTest::addColumn<int>("row");
    const auto& situations = quor::test::BatchSituations();
    for (std::size_t i = 0; i < situations.size(); ++i) QTest::newRow(situations[i].name) << int(i);
  }
  void theWindowRefusesAndSaysWhatTheCommandLineDoes() {
    QFETCH(int, row);
    const quor::test::BatchSituation& situation = quor::test::BatchSituations()[std::size_t(row)];
    const fs::path windowRoot = fs::path(files_->filePath(QStringLiteral("window")).toStdString());
    const fs::path cliRoot = fs::path(files_->filePath(QStringLiteral("cli")).toStdString());
    fs::create_directories(windowRoot / "out");
    fs::create_directories(cliRoot / "out");
    const quor::test::SituationFiles windowFiles = situation.make(windowRoot);
    RunQuor(situation, situation.make(cliRoot), cliRoot);
    const QString out = Shown(windowRoot / "out");
    const FolderContents before = ContentsOf(out);

    if (!windowFiles.openIndex.empty()) Window().OpenIndexFile(Shown(windowFiles.openIndex));
    QStringList sources;
    for (const fs::path& source : windowFiles.sources) sources << Shown(source);
    if (situation.notAdded) {
      // Each file dropped on its own, so that the one left out is said, with a beep.
      QSignalSpy beeps(&Window(), &quor::MainWindow::beeped);
      Window().AddDroppedItems({sources.front()});
      QVERIFY2(controls::ListMessage(Window())->text().contains(WordsOf(*situation.notAdded)),
               qPrintable(controls::ListMessage(Window())->text()));
      QCOMPARE(beeps.count(), 1);
      QCOMPARE(Window().list().entries().size(), std::size_t{0});
      for (const QString& source : sources.mid(1)) Window().AddDroppedItems({source});
    } else {
      Window().AddDroppedItems(sources);
    }
    Window().SetOutputFolder(out);
    // What START can tell without the type comes before the type dialog: the question about a
    // 05.CMP it would replace, and a source it would write over.
    if (situation.answer != quor::test::ReplaceAnswer::kNotAsked) {
      dialogs_->Then(PressButton(situation.answer == quor::test::ReplaceAnswer::kReplace ? QMessageBox::Yes
                                                                                        : QMessageBox::No));
    }
    const bool settledBeforeTheType = situation.refusal == quor::RefusalKind::kSourceWouldBeOverwritten ||
                                      situation.answer == quor::test::ReplaceAnswer::kKeep;
    if (!settledBeforeTheType) {
      dialogs_->Then(ChooseType(QString::fromLatin1(situation.type) == QStringLiteral("2.x") ? 0x0102 : 2));
    }
    // The refusal, or the notices after READY.
    const bool saysMore = situation.refusal || situation.notice;
    if (saysMore && situation.answer != quor::test::ReplaceAnswer::kKeep) dialogs_->Then(PressOk());
    controls::StartButton(Window())->click();
    QVERIFY(QTest::qWaitFor([&] { return dialogs_->AllAnswered(); }, kRunTimeoutMs));
    if (!saysMore) QVERIFY(QTest::qWaitFor([&] { return controls::ReadyPanel(Window())->isVisible(); }, kRunTimeoutMs));

    QCOMPARE(std::any_of(dialogs_->Seen.begin(), dialogs_->Seen.end(),
                         [](const ScriptedDialogs::Shown& shown) { return shown.name == QStringLiteral("typeDialog"); }),
             !settledBeforeTheType);
    if (saysMore) {
      const ScriptedDialogs::Shown& said = dialogs_->Seen.back();
      const bool inItsDataFilesPlace =
          windowFiles.sources.size() == 1 && windowFiles.sources.front().parent_path() == windowRoot / "out";
      const QString words =
          situation.refusal ? WordsOf(*situation.refusal, inItsDataFilesPlace) : WordsOf(*situation.notice);
      QVERIFY2(said.text.contains(words), qPrintable(said.text));
    }
    if (situation.refusal) {
      QCOMPARE(ContentsOf(out), before);
      QVERIFY2(controls::StartButton(Window())->isEnabled() && controls::FileTree(Window())->isEnabled(), "the list stays open to put it right");
    } else {
      QVERIFY(controls::ReadyPanel(Window())->isVisible());
    }
    QCOMPARE(ContentsOf(out), ContentsOf(Shown(cliRoot / "out")));
  }
};

QTEST_MAIN(TestBatchSituations)
#include "test_batch_situations.moc"
