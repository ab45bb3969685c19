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
#include <QSlider>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <exception>

#include "app/batch_texts.h"
#include "app/file_system_path.h"
#include "app/main_form.h"
#include "app/run_controller.h"
#include "engine/format/cmp_format.h"
#include "engine/text/path_text.h"
#include "list/entry_name.h"
#include "ui/about_panel.h"
#include "ui/application_title.h"
#include "ui/dialog_runner.h"
#include "ui/percent_bar_delegate.h"
#include "ui/settings_panel.h"

namespace quor {
namespace {

using Clock = TRunEstimate::Clock;

enum GridColumn { kNameColumn, kDoneColumn, kCountColumn, kPercentColumn, kBarColumn };

constexpr int kNameColumnWidth = 260;
const QColor kFailedText(255, 0, 0);

QString ChunksPerSecond(qint64 count) { return QString::number(count) + QStringLiteral(" bl/s"); }

int Percent(const EntryProgress& entry) {
  return entry.chunkCount > 0 ? static_cast<int>(std::int64_t{entry.chunksDone} * 100 / entry.chunkCount) : 0;
}

}  // namespace

void TForm1::StartBtnClick() {
  StartPanel->hide();
  SettingsPanel->hide();
  AboutPanel->hide();
  // START is enabled only for a list with a new file and before any run; a call from
  // elsewhere (a test, the accessibility layer) obeys the same rule.
  if (!StartBtn->isEnabled()) return;
  if (!QFileInfo(FOutputFolder).isDir() && !ChooseOutputFolder()) return;
  const std::optional<quint16> chosen = AskCompressionType();
  if (!chosen) return;
  FRunType = *chosen;
  const CompressSettings settings = SettingsPanel->RunSettings(FRunType);
  std::unique_ptr<Batch> batch = PrepareRun(settings);
  // A refused run wrote nothing and the list stays open, so that the cause can be put right
  // and START pressed again.
  if (!batch) return;

  setWindowTitle(ApplicationTitle() + QStringLiteral(" -> ") + FTexts.FTextCreatingNew + FOutputFolder +
                 QDir::separator() + QLatin1String(kIndexFileName));
  LockListForRun(true);
  FNotices = batch->notices();
  FRun = new TRunController(std::move(batch), this);
  connect(FRun, &TRunController::finished, this, &TForm1::RunFinished);
  connect(FRun, &TRunController::cancelled, this, &TForm1::RunCancelled);
  connect(FRun, &TRunController::committed, this, &TForm1::RunCommitted);

  const RunSnapshot first = FRun->Snapshot();
  FTotalChunks = first.totalChunks;
  // A bar with no range would show itself busy; a run of empty files has one step to make.
  ProgressBar1->setRange(0, static_cast<int>(std::max<qint64>(FTotalChunks, 1)));
  ProgressBar1->setValue(0);
  FEstimate.emplace(Clock::now());
  StringGrid1->setColumnWidth(kNameColumn, kNameColumnWidth);
  // The list's count panel would lie over the grid until its clock ran out.
  Timer2Timer();
  TreeView1->hide();
  StringGrid1->show();
  ShowRunProgress(first);
  FRun->Start();
  Timer1.start();
}

std::unique_ptr<Batch> TForm1::PrepareRun(const CompressSettings& settings) {
  BatchRequest request;
  request.list = &FFileList;
  request.openedIndex = OpenedIndexRead();
  request.outputFolder = ToFileSystemPath(FOutputFolder);
  request.settings = settings;
  request.workerCount = SettingsPanel->ThreadsTrackBar->value();
  Preparation prepared = PrepareBatch(request);
  // A 05.CMP that was not opened is the user's to give up; asked only when nothing else stands
  // in the way, so that a No leaves nothing else unsaid.
  if (prepared.refusals.size() == 1 && prepared.refusals[0].kind == RefusalKind::kIndexWouldBeReplaced) {
    if (!AskReplaceIndex(prepared.refusals[0].path)) return nullptr;
    request.mayReplaceIndex = true;
    prepared = PrepareBatch(request);
  }
  if (prepared.refusals.empty()) return std::move(prepared.batch);
  QStringList lines;
  for (const Refusal& refusal : prepared.refusals) lines << RefusalText(FTexts, refusal);
  ShowMessageBox(StartBtn->text(), lines.join(u'\n') + QStringLiteral("\n\n") + FTexts.NothingWritten);
  return nullptr;
}

bool TForm1::AskReplaceIndex(const std::filesystem::path& index) {
  QMessageBox box(QMessageBox::Question, StartBtn->text(),
                  FTexts.ReplaceIndex.arg(QDir::toNativeSeparators(QString::fromStdString(PathText(index)))),
                  QMessageBox::Yes | QMessageBox::No, this);
  box.setObjectName(QStringLiteral("ReplaceIndexBox"));
  box.setDefaultButton(QMessageBox::No);
  box.setEscapeButton(QMessageBox::No);
  FDialogRunner->Exec(box);
  return box.clickedButton() == box.button(QMessageBox::Yes);
}

QString TForm1::NoticesText(const QString& heading) const {
  if (FNotices.empty()) return {};
  QString text = heading;
  for (const Notice& notice : FNotices) text += u'\n' + NoticeText(FTexts, notice);
  return text;
}

void TForm1::LockListForRun(bool locked) {
  for (QAction* command : {SettingsMenuItem, FileMenuItem->menuAction(), CreateNewMenuItem}) command->setEnabled(!locked);
  for (QWidget* control : std::initializer_list<QWidget*>{TreeView1, AddFilesBtn, OutFolderBtn,
                                                           SettingsPanel->MaxCharsTrackBar,
                                                           SettingsPanel->ThresholdTrackBar}) {
    control->setEnabled(!locked);
  }
  CancelBtn->setEnabled(locked);
  if (locked) {
    StartBtn->setEnabled(false);
    OpenCmpMenuItem->setEnabled(false);
  } else {
    UpdateListStatus();
  }
  // Delete and Undo follow the list.
  RefreshEditCommands();
}

void TForm1::Timer1Timer() {
  if (!FRun || FRun->Committing()) return;
  // The bar is read anew at every tick: moving it changes the number of workers at once.
  FRun->SetWorkerCount(SettingsPanel->ThreadsTrackBar->value());
  ShowRunProgress(FRun->Snapshot());
}

void TForm1::ShowRunProgress(const RunSnapshot& snapshot) {
  FillGrid(snapshot);
  const qint64 done = snapshot.chunksDone;
  ProgressBar1->setValue(static_cast<int>(done));
  TaskBar1.Show(done, FTotalChunks);
  if (done >= FTotalChunks) return;  // the end is the workers' to tell
  const std::optional<TRunEstimate::Reading> reading = FEstimate->Tick(Clock::now(), done, FTotalChunks);
  if (!reading) {
    Label1->setText(FTexts.FTextCalculating);
    return;
  }
  Label1->setText(FTexts.FTextTimeLeft + FormatRunTime(reading->timeLeft));
  StatusBar1->setText(ChunksPerSecond(reading->chunksPerSecond));
}

void TForm1::FillGrid(const RunSnapshot& snapshot) {
  // One row per new file not yet done, in list order; a failed file keeps its row.
  int row = 0;
  for (std::size_t i = 0; i < snapshot.entries.size(); ++i) {
    const EntryProgress& entry = snapshot.entries[i];
    if (entry.state == EntryState::kCarriedOver) continue;
    if (entry.state != EntryState::kFailed && entry.chunksDone >= entry.chunkCount) continue;
    if (row >= StringGrid1->rowCount()) StringGrid1->setRowCount(row + 1);
    ShowGridRow(row++, FFileList.entries()[i].entryName, entry);
  }
  StringGrid1->setRowCount(row);
}

void TForm1::ShowGridRow(int row, const std::string& entryName, const EntryProgress& entry) {
  const bool failed = entry.state == EntryState::kFailed;
  const QString percent = QString::number(Percent(entry)) + QStringLiteral(" %");
  SetGridCell(row, kNameColumn, QString::fromStdString(entryName));
  SetGridCell(row, kDoneColumn, QString::number(entry.chunksDone));
  SetGridCell(row, kCountColumn, QString::number(entry.chunkCount));
  SetGridCell(row, kPercentColumn, failed ? FTexts.EntryFailed : percent);
  // The gauge has no text of its own; a failed file's shows why it failed.
  QTableWidgetItem* bar = SetGridCell(row, kBarColumn, failed ? QString::fromStdString(entry.failure) : QString());
  bar->setData(TPercentBarDelegate::kPercentRole, failed ? 0 : Percent(entry));
  bar->setData(Qt::AccessibleTextRole, failed ? QString::fromStdString(entry.failure) : percent);
  for (int column = kNameColumn; column <= kBarColumn; ++column) {
    QTableWidgetItem* cell = StringGrid1->item(row, column);
    cell->setForeground(failed ? QBrush(kFailedText) : QBrush());
    cell->setToolTip(failed ? QString::fromStdString(entry.failure) : QString());
  }
}

QTableWidgetItem* TForm1::SetGridCell(int row, int column, const QString& text) {
  QTableWidgetItem* cell = StringGrid1->item(row, column);
  if (!cell) {
    cell = new QTableWidgetItem;
    StringGrid1->setItem(row, column, cell);
  }
  cell->setText(text);
  // What the column holds, for a screen reader: the grid has no header to say it.
  const QString columns[] = {FTexts.GridFileColumn, FTexts.GridDoneColumn, FTexts.GridCountColumn,
                             FTexts.GridPercentColumn, FTexts.GridBarColumn};
  cell->setData(Qt::AccessibleDescriptionRole, columns[column]);
  return cell;
}

void TForm1::RunFinished() {
  Timer1.stop();
  const RunSnapshot last = FRun->Snapshot();
  FillGrid(last);
  ProgressBar1->setValue(static_cast<int>(last.chunksDone));
  if (last.failures > 0) {
    FRun->Discard();
    QStringList failures;
    for (const EntryProgress& entry : last.entries) {
      if (entry.state == EntryState::kFailed) failures << QString::fromStdString(entry.failure);
    }
    EndWithoutIndex(FTexts.FailedFiles.arg(last.failures) + QStringLiteral("\n\n") + failures.join(u'\n'),
                    FTexts.NothingWritten);
    return;
  }
  // The commit flushes the run to disk: the window keeps answering meanwhile.
  CancelBtn->setEnabled(false);
  FRun->Commit();
}

void TForm1::RunCommitted(const CommitOutcome& outcome) {
  if (outcome.failure) {
    EndWithoutIndex(FailureText(FTexts, *outcome.failure), outcome.result == CommitResult::kLeftForNextCommand
                                                               ? FTexts.PutBackByTheNextRun
                                                               : FTexts.NothingWritten);
  } else {
    ReleaseRun();
    ShowReady();
    FNotices.insert(FNotices.end(), outcome.notices.begin(), outcome.notices.end());
    if (const QString notices = NoticesText(FTexts.RunNotices); !notices.isEmpty()) {
      ShowMessageBox(StartBtn->text(), notices);
    }
  }
  if (FCloseAfterCommit) close();
}

void TForm1::ReleaseRun() {
  // The controller may be in the middle of sending the signal that led here.
  FRun->deleteLater();
  FRun = nullptr;
  TaskBar1.Clear();
  CancelBtn->setEnabled(false);
}

void TForm1::ShowReady() {
  StringGrid1->hide();
  TreeView1->show();
  CentreReadyPanel();
  ReadyPanel->show();
  ReadyPanel->raise();
  const Clock::time_point now = Clock::now();
  Label1->setText(FTexts.FTextElapsed + FormatRunTime(FEstimate->Elapsed(now)));
  StatusBar1->setText(ChunksPerSecond(FEstimate->AverageChunksPerSecond(now, FTotalChunks)));
  ProgressBar1->setValue(ProgressBar1->maximum());
  // Flashes the taskbar button while the window is not in front.
  QApplication::alert(this);
}

void TForm1::EndWithoutIndex(const QString& why, const QString& outcome) {
  // The grid stays, with the rows of the files that failed.
  ReleaseRun();
  Label1->setText(outcome);
  QApplication::alert(this);
  QString text = why + QStringLiteral("\n\n") + outcome;
  // What preparing found (an earlier run's commit finished or undone, say) still holds.
  if (const QString notices = NoticesText(FTexts.RunNotices); !notices.isEmpty()) {
    text += QStringLiteral("\n\n") + notices;
  }
  ShowMessageBox(StartBtn->text(), text);
}

void TForm1::CentreReadyPanel() {
  // The list fills the work area.
  ReadyPanel->move(WorkArea->width() / 2 - ReadyPanel->width() / 2, WorkArea->height() / 2 - ReadyPanel->height() / 2);
}

void TForm1::CancelBtnClick() {
  StartPanel->hide();
  // The text is painted before anything else happens, so the click is answered at once.
  Label1->setText(FTexts.FTextCanceling);
  Label1->repaint();
  ProgressBar1->setValue(0);
  CancelBtn->setEnabled(false);
  Timer1.stop();
  close();
}

bool TForm1::CancelRunBeforeClosing() {
  if (!FRun) return false;
  // A commit under way decides the run by itself; the window closes once it has.
  if (FRun->Committing()) {
    FCloseAfterCommit = true;
    return true;
  }
  // The workers are asked to stop and the window answers meanwhile; once they have stopped
  // (within a chunk's work) and what the run wrote is removed, the close comes again.
  Timer1.stop();
  CancelBtn->setEnabled(false);
  FRun->Cancel();
  return true;
}

void TForm1::RunCancelled() {
  ReleaseRun();
  close();
}

}  // namespace quor
