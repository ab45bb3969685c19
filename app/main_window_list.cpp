// The file list of the main window: adding by dialog, in a folder and by drop, deleting and
// undoing, and the list's count panel, hint and status. The rules (entry names, refusals,
// replacement, order) are the list module's; this file shows them.
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTreeView>
#include <QUrl>

#include <algorithm>

#include "app/file_list_model.h"
#include "app/file_system_path.h"
#include "app/main_window.h"
#include "engine/text/text_case.h"
#include "list/dropped_items.h"
#include "list/entry_name.h"
#include "list/folder_prefix.h"
#include "list/list_order.h"
#include "ui/about_panel.h"
#include "ui/caption.h"
#include "ui/dialog_runner.h"
#include "ui/pictures.h"
#include "ui/settings_panel.h"

namespace quor {
namespace {

QString PrefixRefusalText(const LanguageTexts& t, const QString& prefix, const FolderPrefixFault& fault) {
  const QString detail = QString::fromStdString(fault.detail);
  QString reason;
  switch (fault.kind) {
    case PrefixFault::kNotInCodePage: reason = t.prefixNotInCodePage; break;
    case PrefixFault::kAbsolute: reason = t.prefixAbsolute; break;
    case PrefixFault::kControlCharacter: reason = t.prefixControlCharacter; break;
    case PrefixFault::kForbiddenCharacter: reason = t.prefixForbiddenCharacter.arg(detail); break;
    case PrefixFault::kEmptyFolderName: reason = t.prefixEmptyFolderName; break;
    case PrefixFault::kLeavesOutputFolder: reason = t.prefixLeavesOutputFolder.arg(detail); break;
    case PrefixFault::kEndsInBlankOrDot: reason = t.prefixEndsInBlankOrDot; break;
  }
  return t.folderRefused.arg(prefix, reason);
}

}  // namespace

bool MainWindow::AddFileToList(const QString& path, bool report) {
  const std::string file = ToFileSystemPath(path);
  const std::string prefix = useFolderPrefix_ ? folderPrefix_.toStdString() : std::string();
  switch (listModel_->AddFile(file, prefix, nullptr)) {
    case AddOutcome::kAdded:
    case AddOutcome::kReplaced:
      return true;
    case AddOutcome::kForbiddenName:
      // Two blanks before the name: the text ends in one and the name is given with another.
      if (report) ShowListMessage(texts_.forbiddenName + u' ' + QString::fromStdString(UpperCase(FileNameOf(file))));
      return false;
    case AddOutcome::kAlreadyAdded:
      if (report) ShowListMessage(texts_.alreadyAdded);
      return false;
    case AddOutcome::kUnusableName:
      if (report) ShowListMessage(texts_.unusableName + QString::fromStdString(std::string(FileNameOf(file))));
      return false;
  }
  return false;
}

void MainWindow::AddFiles() {
  HideOverlays();
  addFilesDialog_->setWindowTitle(PlainCaption(useFolderPrefix_ ? texts_.addFilesInFolderAction : texts_.addFilesAction));
  if (dialogRunner_->Exec(*addFilesDialog_) != QDialog::Accepted) return;
  const QStringList files = addFilesDialog_->selectedFiles();
  int count = 0;
  for (const QString& file : files) {
    if (AddFileToList(QDir::toNativeSeparators(file), files.size() == 1)) ++count;
  }
  FinishListChange();
  // A single refused file has shown its refusal; everything else ends in the count.
  if (files.size() > 1 || count > 0) ShowListCount(count);
}

void MainWindow::AddFilesInFolder() {
  if (!AskFolderPrefix()) return;
  useFolderPrefix_ = true;
  AddFiles();
  useFolderPrefix_ = false;
}

std::optional<QString> MainWindow::AskFolderPrefix() {
  QInputDialog box(this);
  box.setObjectName(QStringLiteral("FolderPromptBox"));
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowTitle(texts_.folderPromptCaption);
  box.setLabelText(texts_.folderPromptText);
  box.setTextValue(folderPrefix_);
  for (;;) {
    if (dialogRunner_->Exec(box) != QDialog::Accepted) return std::nullopt;
    folderPrefix_ = QString::fromStdString(NormalizeFolderPrefix(box.textValue().toStdString()));
    const std::optional<FolderPrefixFault> fault = FindFolderPrefixFault(folderPrefix_.toStdString(), List().codePage());
    if (!fault) return folderPrefix_;
    // A folder that would leave the output folder, or that no file system can hold, is refused;
    // the prompt comes back with the text, to be put right or cancelled.
    ShowMessageBox(PlainCaption(texts_.addFilesInFolderAction), PrefixRefusalText(texts_, folderPrefix_, *fault));
    box.setTextValue(folderPrefix_);
  }
}

void MainWindow::AddDroppedItems(const QStringList& items) {
  // From START on the list is closed: a drop only ends.
  if (!fileTree_->isEnabled()) return;
  std::vector<std::string> paths;
  for (const QString& item : items) paths.push_back(ToFileSystemPath(item));
  const DroppedFiles dropped = ExpandDroppedItems(paths);
  const std::size_t fromFolders = dropped.files.size() - dropped.directCount;
  int count = 0;
  for (std::size_t i = 0; i < dropped.files.size(); ++i) {
    // A refusal is shown only for the one file of a drop, or the one file found in its folders.
    const bool report = i < dropped.directCount ? items.size() == 1 : fromFolders == 1;
    if (AddFileToList(FromFileSystemPath(dropped.files[i]), report)) ++count;
  }
  if (static_cast<std::size_t>(items.size()) + fromFolders > 1 || count > 0) ShowListCount(count);
  FinishListChange();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  QStringList items;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) items << QDir::toNativeSeparators(url.toLocalFile());
  }
  event->acceptProposedAction();
  AddDroppedItems(items);
}

void MainWindow::FinishListChange(std::optional<std::size_t> select) {
  listModel_->Sort();
  fileTree_->setExpanded(listModel_->RootIndex(), true);
  if (select) SelectEntry(*select);
  UpdateListStatus();
  RefreshDeleteCommand();
}

void MainWindow::SelectEntry(std::size_t entry) {
  const QModelIndex row = listModel_->EntryIndex(entry);
  fileTree_->setCurrentIndex(row);
  fileTree_->scrollTo(row);
}

std::optional<std::size_t> MainWindow::SelectedEntry() const {
  const QModelIndexList selected = fileTree_->selectionModel()->selectedRows();
  return selected.isEmpty() ? std::nullopt : listModel_->EntryOf(selected.first());
}

void MainWindow::UpdateListStatus() {
  const bool newFileListed = List().HasNewFile();
  startButton_->setEnabled(newFileListed);
  // An index can be opened only while no new file would be thrown away with the list.
  openIndexAction_->setEnabled(!newFileListed);
  fileCount_->setText(QString::number(List().entries().size()) + QStringLiteral(" file(s)"));
}

void MainWindow::CentreFilesAddedPanel() {
  const QPoint topLeft(fileTree_->width() / 2 - listMessage_->width() / 2,
                       fileTree_->height() / 2 - listMessage_->height() / 2);
  listMessage_->move(fileTree_->mapTo(workArea_, topLeft));
}

void MainWindow::ShowListCount(int n) {
  CentreFilesAddedPanel();
  listMessage_->setText(n >= 0 ? QString::number(n) + texts_.filesAdded + texts_.orReplaced + u'.'
                                  : QString::number(-n) + texts_.filesDeleted);
  listMessage_->show();
  listMessage_->raise();
  listMessageTimer_.stop();
  listMessageTimer_.start();
  if (n > 0) filesAdded_ += n;
  SetHintDisplay(true);
  if (n == 0) MessageBeep();
}

void MainWindow::ShowListMessage(const QString& text) {
  CentreFilesAddedPanel();
  listMessage_->setText(text);
  listMessage_->show();
  listMessage_->raise();
  listMessageTimer_.stop();
  listMessageTimer_.start();
  SetHintDisplay(false);
  MessageBeep();
}

void MainWindow::HideListMessage() {
  listMessageTimer_.stop();
  listMessage_->hide();
}

void MainWindow::SetHintDisplay(bool on) {
  if (!on) {
    fileTree_->setToolTip(QString());
    return;
  }
  // The English deletion text ends in a full stop of its own, so that line ends in two.
  QString hint = QString::number(filesAdded_) + texts_.filesAdded + u'.';
  if (filesDeleted_ > 0) hint += u'\n' + QString::number(filesDeleted_) + texts_.filesDeleted + u'.';
  fileTree_->setToolTip(hint);
}

QString MainWindow::ListHint() const { return fileTree_->toolTip(); }

void MainWindow::ResetListCounters() {
  filesAdded_ = 0;
  filesDeleted_ = 0;
  SetHintDisplay(false);
}

bool MainWindow::DeleteAvailable() const { return SelectedEntry() && fileTree_->isEnabled(); }

bool MainWindow::UndoAvailable() const { return List().CanUndo() && fileTree_->isEnabled(); }

void MainWindow::RefreshEditCommands() {
  deleteAction_->setEnabled(DeleteAvailable());
  undoAction_->setEnabled(UndoAvailable());
}

void MainWindow::RefreshDeleteCommand() {
  settingsPanel_->hide();
  aboutPanel_->hide();
  startPicture_->hide();
  RefreshEditCommands();
}

void MainWindow::PrepareListContextMenu() { RefreshEditCommands(); }

void MainWindow::DeleteSelectedEntry() {
  if (!DeleteAvailable()) return;
  const std::size_t entry = *SelectedEntry();
  listModel_->Delete(entry);
  // The node that takes the deleted one's place becomes the selected one, so that Delete can
  // go on down the list.
  const std::size_t left = List().entries().size();
  FinishListChange(left == 0 ? std::nullopt : std::optional<std::size_t>(std::min(entry, left - 1)));
  filesDeleted_ += 1;
  ShowListCount(-1);
  MessageBeep();
}

void MainWindow::UndoDelete() {
  if (!UndoAvailable()) return;
  FinishListChange(listModel_->Undo());
  if (filesDeleted_ > 0) filesDeleted_ -= 1;
  SetHintDisplay(true);
}

void MainWindow::MessageBeep() {
  QApplication::beep();
  emit beeped();
}

void MainWindow::ShowMessageBox(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("MessageBox"));
  dialogRunner_->Exec(box);
}

}  // namespace quor
