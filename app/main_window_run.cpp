// The batch run of the main window: START, the tick that shows the run's progress in the grid,
// the bars and the bottom line, the end with READY or with the files that failed, and Cancel.
// The run core does the work on its own threads; everything here runs on the main thread and
// never waits for a worker.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <exception>

#include "app/batch_texts.h"
#include "app/file_system_path.h"
#include "app/main_window.h"
#include "app/run_controller.h"
#include "app/file_list_view.h"
#include "app/run_view.h"
#include "batch/batch.h"
#include "engine/format/cmp_format.h"
#include "engine/text/path_text.h"
#include "list/entry_name.h"
#include "ui/about_panel.h"
#include "ui/application_title.h"
#include "ui/caption.h"
#include "ui/dialog_runner.h"
#include "ui/settings_panel.h"

namespace quor {
namespace {

using Clock = RunEstimate::Clock;

}  // namespace

void MainWindow::StartRun() {
  startPicture_->hide();
  settingsPanel_->hide();
  aboutPanel_->hide();
  // START is enabled only for a list with a new file and before any run; a call from
  // elsewhere (a test, the accessibility layer) obeys the same rule.
  if (!startButton_->isEnabled()) return;
  if (!TakeOutputFolder()) return;
  BatchRequest request;
  request.list = &list();
  request.openedIndex = openedIndex();
  request.outputFolder = ToEnginePath(outputFolder_);
  // A 05.CMP that was not opened is the user's to give up: the batch asks when nothing else
  // stands in the way, and a No is the user's own answer, not a refusal to show. A Yes holds for
  // the rest of this START.
  bool declined = false;
  request.askReplaceIndex = [this, &declined, &request](const std::filesystem::path& index) {
    declined = !AskReplaceIndex(index);
    request.mayReplaceIndex = !declined;
    return !declined;
  };
  // What can be known without the type is said before the type is asked for. A refused run
  // wrote nothing and the list stays open, so that the cause can be put right and START
  // pressed again.
  if (const std::vector<Refusal> refusals = CheckBatch(request); declined || !refusals.empty()) {
    if (!declined) ShowRefusals(refusals);
    return;
  }
  const std::optional<quint16> chosen = AskCompressionType();
  if (!chosen) return;
  runType_ = *chosen;
  request.settings = settingsPanel_->RunSettings(runType_);
  request.workerCount = settingsPanel_->WorkerCount();
  Preparation prepared = PrepareBatch(request);
  if (declined) return;
  if (!prepared.refusals.empty()) {
    ShowRefusals(prepared.refusals);
    return;
  }
  std::unique_ptr<Batch> batch = std::move(prepared.batch);

  setWindowTitle(ApplicationTitle() + QStringLiteral(" -> ") + texts_.creatingNew + outputFolder_ +
                 QDir::separator() + QLatin1String(kIndexFileName));
  LockListForRun(true);
  notices_ = batch->notices();
  run_ = new RunController(std::move(batch), this);
  connect(run_, &RunController::finished, this, &MainWindow::RunFinished);
  connect(run_, &RunController::cancelled, this, &MainWindow::RunCancelled);
  connect(run_, &RunController::committed, this, &MainWindow::RunCommitted);

  const RunSnapshot first = run_->Snapshot();
  totalChunks_ = first.totalChunks;
  // A bar with no range would show itself busy; a run of empty files has one step to make.
  progressBar_->setRange(0, static_cast<int>(std::max<qint64>(totalChunks_, 1)));
  progressBar_->setValue(0);
  estimate_.emplace(Clock::now());
  std::vector<std::string> names;
  for (const ListEntry& entry : list().entries()) names.push_back(entry.entryName);
  runView_->StartRun(std::move(names));
  // The list's count panel would lie over the grid until its clock ran out.
  fileListView_->HideMessage();
  fileListView_->hide();
  runView_->show();
  ShowRunProgress(first);
  run_->Start();
  runTick_.start();
}

bool MainWindow::TakeOutputFolder() {
  // The data files of carried-over entries lie beside the opened index, so an extension has no
  // folder to choose: it is shown as the output folder, not remembered as a choice.
  if (const std::optional<std::filesystem::path> folder = ExtensionFolder(list(), openedIndex())) {
    outputFolder_ = FromFileSystemPath(PathText(*folder));
    statusLine_->setText(texts_.outputFolder + outputFolder_);
    return true;
  }
  return QFileInfo(outputFolder_).isDir() || ChooseOutputFolder();
}

void MainWindow::ShowRefusals(const std::vector<Refusal>& refusals) {
  QStringList lines;
  for (const Refusal& refusal : refusals) lines << RefusalText(texts_, refusal);
  QMessageBox box(QMessageBox::Warning, PlainCaption(texts_.startButton),
                  lines.join(u'\n') + QStringLiteral("\n\n") + texts_.nothingWritten, QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("messageBox"));
  // An index changed since it was opened is mended by reading it again; the new files stay.
  const bool indexChanged = openedIndex_ && std::any_of(refusals.begin(), refusals.end(), [](const Refusal& r) {
                              return r.kind == RefusalKind::kIndexChanged;
                            });
  QPushButton* reopen = nullptr;
  if (indexChanged) {
    reopen = box.addButton(texts_.reopenIndexButton, QMessageBox::AcceptRole);
    reopen->setObjectName(QStringLiteral("reopenIndexButton"));
    box.setDefaultButton(reopen);
  }
  dialogRunner_->Exec(box);
  if (reopen && box.clickedButton() == reopen) ReopenIndexKeepingFiles();
}

bool MainWindow::AskReplaceIndex(const std::filesystem::path& index) {
  QMessageBox box(QMessageBox::Question, PlainCaption(texts_.startButton),
                  texts_.replaceIndex.arg(QDir::toNativeSeparators(QString::fromStdString(PathText(index)))),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setObjectName(QStringLiteral("replaceIndexBox"));
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  dialogRunner_->Exec(box);
  return box.clickedButton() == box.button(QMessageBox::Yes);
}

QString MainWindow::NoticesText(const QString& heading) const {
  if (notices_.empty()) return {};
  QString text = heading;
  for (const Notice& notice : notices_) text += u'\n' + NoticeText(texts_, notice);
  return text;
}

void MainWindow::LockListForRun(bool locked) {
  for (QAction* command : {settingsAction_, fileMenu_->menuAction(), createNewAction_}) command->setEnabled(!locked);
  for (QWidget* control : {addFilesButton_, outputFolderButton_}) control->setEnabled(!locked);
  settingsPanel_->LockForRun(locked);
  cancelButton_->setEnabled(locked);
  if (locked) {
    startButton_->setEnabled(false);
    openIndexAction_->setEnabled(false);
  } else {
    UpdateListStatus();
  }
  // Delete and Undo follow the list.
  fileListView_->Lock(locked);
}

void MainWindow::OnTick() {
  if (!run_ || run_->Committing()) return;
  // The bar is read anew at every tick: moving it changes the number of workers at once.
  run_->SetWorkerCount(settingsPanel_->WorkerCount());
  ShowRunProgress(run_->Snapshot());
}

void MainWindow::ShowRunProgress(const RunSnapshot& snapshot) {
  runView_->Show(snapshot);
  const qint64 done = snapshot.chunksDone;
  progressBar_->setValue(static_cast<int>(done));
  taskbarProgress_.Show(done, totalChunks_);
  if (done >= totalChunks_) return;  // the end is the workers' to tell
  const std::optional<RunEstimate::Reading> reading = estimate_->Tick(Clock::now(), done, totalChunks_);
  if (!reading) {
    statusLine_->setText(texts_.calculating);
    return;
  }
  statusLine_->setText(texts_.timeLeft + FormatRunTime(reading->timeLeft));
  ShowInFileCount(QString::number(reading->chunksPerSecond) + texts_.chunksPerSecond, true);
}

void MainWindow::RunFinished() {
  runTick_.stop();
  const RunSnapshot last = run_->Snapshot();
  runView_->Show(last);
  progressBar_->setValue(static_cast<int>(last.chunksDone));
  if (last.failures > 0) {
    run_->Discard();
    QStringList failures;
    for (const EntryProgress& entry : last.entries) {
      if (entry.state == EntryState::kFailed) failures << QString::fromStdString(entry.failure);
    }
    EndWithoutIndex(texts_.failedFiles.arg(last.failures) + QStringLiteral("\n\n") + failures.join(u'\n'),
                    texts_.nothingWritten);
    return;
  }
  // The commit flushes the run to disk: the window keeps answering meanwhile.
  cancelButton_->setEnabled(false);
  run_->Commit();
}

void MainWindow::RunCommitted(const CommitOutcome& outcome) {
  if (outcome.failure) {
    EndWithoutIndex(FailureText(texts_, *outcome.failure), outcome.result == CommitResult::kLeftForNextCommand
                                                               ? texts_.leftForNextCommand
                                                               : texts_.nothingWritten);
  } else {
    ReleaseRun();
    ShowReady();
    notices_.insert(notices_.end(), outcome.notices.begin(), outcome.notices.end());
    if (const QString notices = NoticesText(texts_.runNotices); !notices.isEmpty()) {
      ShowMessageBox(PlainCaption(texts_.startButton), notices);
    }
  }
  if (closeAfterCommit_) close();
}

void MainWindow::ReleaseRun() {
  // The controller may be in the middle of sending the signal that led here.
  run_->deleteLater();
  run_ = nullptr;
  taskbarProgress_.Clear();
  cancelButton_->setEnabled(false);
}

void MainWindow::ShowReady() {
  runView_->hide();
  fileListView_->show();
  CentreReadyPanel();
  readyPanel_->show();
  readyPanel_->raise();
  const Clock::time_point now = Clock::now();
  statusLine_->setText(texts_.elapsed + FormatRunTime(estimate_->Elapsed(now)));
  ShowInFileCount(QString::number(estimate_->AverageChunksPerSecond(now, totalChunks_)) + texts_.chunksPerSecond, true);
  progressBar_->setValue(progressBar_->maximum());
  // Flashes the taskbar button while the window is not in front.
  QApplication::alert(this);
}

void MainWindow::EndWithoutIndex(const QString& why, const QString& outcome) {
  // The grid stays, with the rows of the files that failed.
  ReleaseRun();
  statusLine_->setText(outcome);
  taskbarProgress_.ShowFailed();
  QApplication::alert(this);
  QString text = why + QStringLiteral("\n\n") + outcome;
  // What preparing found (an earlier run's commit finished or undone, say) still holds.
  if (const QString notices = NoticesText(texts_.runNotices); !notices.isEmpty()) {
    text += QStringLiteral("\n\n") + notices;
  }
  ShowMessageBox(PlainCaption(texts_.startButton), text);
  taskbarProgress_.Clear();
}

void MainWindow::CentreReadyPanel() {
  // The list fills the work area.
  readyPanel_->move(workArea_->width() / 2 - readyPanel_->width() / 2, workArea_->height() / 2 - readyPanel_->height() / 2);
}

void MainWindow::CancelRun() {
  startPicture_->hide();
  // The text is painted before anything else happens, so the click is answered at once.
  statusLine_->setText(texts_.canceling);
  statusLine_->repaint();
  progressBar_->setValue(0);
  cancelButton_->setEnabled(false);
  runTick_.stop();
  close();
}

bool MainWindow::CancelRunBeforeClosing() {
  if (!run_) return false;
  // A commit under way decides the run by itself; the window closes once it has.
  if (run_->Committing()) {
    closeAfterCommit_ = true;
    return true;
  }
  // The workers are asked to stop and the window answers meanwhile; once they have stopped
  // (within a chunk's work) and what the run wrote is removed, the close comes again.
  runTick_.stop();
  cancelButton_->setEnabled(false);
  taskbarProgress_.ShowStopping();
  run_->Cancel();
  return true;
}

void MainWindow::RunCancelled() {
  ReleaseRun();
  close();
}

}  // namespace quor
