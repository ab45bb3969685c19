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
#include "app/main_form.h"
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

QString PrefixRefusalText(const TLanguageTexts& t, const QString& prefix, const FolderPrefixFault& fault) {
  const QString detail = QString::fromStdString(fault.detail);
  QString reason;
  switch (fault.kind) {
    case PrefixFault::kNotInCodePage: reason = t.PrefixNotInCodePage; break;
    case PrefixFault::kAbsolute: reason = t.PrefixAbsolute; break;
    case PrefixFault::kControlCharacter: reason = t.PrefixControlCharacter; break;
    case PrefixFault::kForbiddenCharacter: reason = t.PrefixForbiddenCharacter.arg(detail); break;
    case PrefixFault::kEmptyFolderName: reason = t.PrefixEmptyFolderName; break;
    case PrefixFault::kLeavesOutputFolder: reason = t.PrefixLeavesOutputFolder.arg(detail); break;
    case PrefixFault::kEndsInBlankOrDot: reason = t.PrefixEndsInBlankOrDot; break;
  }
  return t.FolderRefused.arg(prefix, reason);
}

}  // namespace

bool TForm1::AddFileToList(const QString& path, bool report) {
  const std::string file = ToFileSystemPath(path);
  const std::string prefix = FUseFolderPrefix ? FFolderPrefix.toStdString() : std::string();
  switch (FListModel->AddFile(file, prefix, nullptr)) {
    case AddOutcome::kAdded:
    case AddOutcome::kReplaced:
      return true;
    case AddOutcome::kForbiddenName:
      // Two blanks before the name: the text ends in one and the name is given with another.
      if (report) ShowListMessage(FTexts.FTextForbiddenName + u' ' + QString::fromStdString(UpperCase(FileNameOf(file))));
      return false;
    case AddOutcome::kAlreadyAdded:
      if (report) ShowListMessage(FTexts.FTextAlreadyAdded);
      return false;
    case AddOutcome::kUnusableName:
      if (report) ShowListMessage(FTexts.UnusableName + QString::fromStdString(std::string(FileNameOf(file))));
      return false;
  }
  return false;
}

void TForm1::AddFilesBtnClick() {
  HideSettingsPanelOnClick();
  OpenDialog1->setWindowTitle(PlainCaption(FUseFolderPrefix ? FTexts.AddFilesinFolderItem : FTexts.AddFilesItem));
  if (FDialogRunner->Exec(*OpenDialog1) != QDialog::Accepted) return;
  const QStringList files = OpenDialog1->selectedFiles();
  int count = 0;
  for (const QString& file : files) {
    if (AddFileToList(QDir::toNativeSeparators(file), files.size() == 1)) ++count;
  }
  FinishListChange();
  // A single refused file has shown its refusal; everything else ends in the count.
  if (files.size() > 1 || count > 0) ShowListCount(count);
}

void TForm1::AddFilesinFolderItemClick() {
  if (!AskFolderPrefix()) return;
  FUseFolderPrefix = true;
  AddFilesBtnClick();
  FUseFolderPrefix = false;
}

std::optional<QString> TForm1::AskFolderPrefix() {
  QInputDialog box(this);
  box.setObjectName(QStringLiteral("FolderPromptBox"));
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowTitle(FTexts.FolderPromptCaption);
  box.setLabelText(FTexts.FolderPromptText);
  box.setTextValue(FFolderPrefix);
  for (;;) {
    if (FDialogRunner->Exec(box) != QDialog::Accepted) return std::nullopt;
    FFolderPrefix = QString::fromStdString(NormalizeFolderPrefix(box.textValue().toStdString()));
    const std::optional<FolderPrefixFault> fault = FindFolderPrefixFault(FFolderPrefix.toStdString(), List().codePage());
    if (!fault) return FFolderPrefix;
    // A folder that would leave the output folder, or that no file system can hold, is refused;
    // the prompt comes back with the text, to be put right or cancelled.
    ShowMessageBox(PlainCaption(FTexts.AddFilesinFolderItem), PrefixRefusalText(FTexts, FFolderPrefix, *fault));
    box.setTextValue(FFolderPrefix);
  }
}

void TForm1::AddDroppedItems(const QStringList& items) {
  // From START on the list is closed: a drop only ends.
  if (!TreeView1->isEnabled()) return;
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

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
  QStringList items;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) items << QDir::toNativeSeparators(url.toLocalFile());
  }
  event->acceptProposedAction();
  AddDroppedItems(items);
}

void TForm1::FinishListChange(std::optional<std::size_t> select) {
  FListModel->Sort();
  TreeView1->setExpanded(FListModel->RootIndex(), true);
  if (select) SelectEntry(*select);
  UpdateListStatus();
  DeleteFileActionUpdate();
}

void TForm1::SelectEntry(std::size_t entry) {
  const QModelIndex row = FListModel->EntryIndex(entry);
  TreeView1->setCurrentIndex(row);
  TreeView1->scrollTo(row);
}

std::optional<std::size_t> TForm1::SelectedEntry() const {
  const QModelIndexList selected = TreeView1->selectionModel()->selectedRows();
  return selected.isEmpty() ? std::nullopt : FListModel->EntryOf(selected.first());
}

void TForm1::UpdateListStatus() {
  const bool newFileListed = List().HasNewFile();
  StartBtn->setEnabled(newFileListed);
  // An index can be opened only while no new file would be thrown away with the list.
  OpenCmpMenuItem->setEnabled(!newFileListed);
  StatusBar1->setText(QString::number(List().entries().size()) + QStringLiteral(" file(s)"));
}

void TForm1::CentreFilesAddedPanel() {
  const QPoint topLeft(TreeView1->width() / 2 - FilesAddedPanel->width() / 2,
                       TreeView1->height() / 2 - FilesAddedPanel->height() / 2);
  FilesAddedPanel->move(TreeView1->mapTo(WorkArea, topLeft));
}

void TForm1::ShowListCount(int n) {
  CentreFilesAddedPanel();
  FilesAddedPanel->setText(n >= 0 ? QString::number(n) + FTexts.FTextFilesAdded + FTexts.FTextOrReplaced + u'.'
                                  : QString::number(-n) + FTexts.FTextFilesDeleted);
  FilesAddedPanel->show();
  FilesAddedPanel->raise();
  Timer2.stop();
  Timer2.start();
  if (n > 0) FFilesAdded += n;
  SetHintDisplay(true);
  if (n == 0) MessageBeep();
}

void TForm1::ShowListMessage(const QString& text) {
  CentreFilesAddedPanel();
  FilesAddedPanel->setText(text);
  FilesAddedPanel->show();
  FilesAddedPanel->raise();
  Timer2.stop();
  Timer2.start();
  SetHintDisplay(false);
  MessageBeep();
}

void TForm1::Timer2Timer() {
  Timer2.stop();
  FilesAddedPanel->hide();
}

void TForm1::SetHintDisplay(bool on) {
  if (!on) {
    TreeView1->setToolTip(QString());
    return;
  }
  // The English deletion text ends in a full stop of its own, so that line ends in two.
  QString hint = QString::number(FFilesAdded) + FTexts.FTextFilesAdded + u'.';
  if (FFilesDeleted > 0) hint += u'\n' + QString::number(FFilesDeleted) + FTexts.FTextFilesDeleted + u'.';
  TreeView1->setToolTip(hint);
}

QString TForm1::ListHint() const { return TreeView1->toolTip(); }

void TForm1::ResetListCounters() {
  FFilesAdded = 0;
  FFilesDeleted = 0;
  SetHintDisplay(false);
}

bool TForm1::DeleteAvailable() const { return SelectedEntry() && TreeView1->isEnabled(); }

bool TForm1::UndoAvailable() const { return List().CanUndo() && TreeView1->isEnabled(); }

void TForm1::RefreshEditCommands() {
  DeleteFileAction->setEnabled(DeleteAvailable());
  UndoAction->setEnabled(UndoAvailable());
}

void TForm1::DeleteFileActionUpdate() {
  SettingsPanel->hide();
  AboutPanel->hide();
  StartPanel->hide();
  RefreshEditCommands();
}

void TForm1::PopupMenu1Popup() { RefreshEditCommands(); }

void TForm1::DeleteFileActionExecute() {
  if (!DeleteAvailable()) return;
  const std::size_t entry = *SelectedEntry();
  FListModel->Delete(entry);
  // The node that takes the deleted one's place becomes the selected one, so that Delete can
  // go on down the list.
  const std::size_t left = List().entries().size();
  FinishListChange(left == 0 ? std::nullopt : std::optional<std::size_t>(std::min(entry, left - 1)));
  FFilesDeleted += 1;
  ShowListCount(-1);
  MessageBeep();
}

void TForm1::UndoActionExecute() {
  if (!UndoAvailable()) return;
  FinishListChange(FListModel->Undo());
  if (FFilesDeleted > 0) FFilesDeleted -= 1;
  SetHintDisplay(true);
}

void TForm1::MessageBeep() {
  QApplication::beep();
  emit beeped();
}

void TForm1::ShowMessageBox(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("MessageBox"));
  FDialogRunner->Exec(box);
}

}  // namespace quor
