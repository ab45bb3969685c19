// The commands of the main window that fill the list: the file dialog, the folder prompt of
// "Add File(s) in Folder", the folder dialog of "Add Folder...", drops and the code page of
// the names; and the list's status in the bottom bars.
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "app/file_list_view.h"
#include "app/file_system_path.h"
#include "app/main_window.h"
#include "app/unusable_name_text.h"
#include "engine/text/path_text.h"
#include "list/folder_prefix.h"
#include "ui/caption.h"
#include "ui/dialog_runner.h"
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

void MainWindow::AddFiles() {
  HideOverlays();
  addFilesDialog_->setWindowTitle(PlainCaption(useFolderPrefix_ ? texts_.addFilesInFolderAction : texts_.addFilesAction));
  if (dialogRunner_->Exec(*addFilesDialog_) != QDialog::Accepted) return;
  fileListView_->AddChosenFiles(addFilesDialog_->selectedFiles(),
                                useFolderPrefix_ ? folderPrefix_.toStdString() : std::string());
}

void MainWindow::AddFolder() {
  HideOverlays();
  // A dialog of its own each time: Qt's dialog goes on reading the folder chosen last, file by
  // file on this thread, for as long as it exists.
  QFileDialog folders(this);
  folders.setObjectName(QStringLiteral("addFolderDialog"));
  folders.setFileMode(QFileDialog::Directory);
  folders.setOption(QFileDialog::ShowDirsOnly);
  folders.setAcceptMode(QFileDialog::AcceptOpen);
  if (!addFolderStart_.isEmpty()) folders.setDirectory(addFolderStart_);
  QString title = PlainCaption(texts_.addFolderAction);
  if (title.endsWith(QStringLiteral("..."))) title.chop(3);  // the menu's sign that a dialog follows
  folders.setWindowTitle(title);
  if (dialogRunner_->Exec(folders) != QDialog::Accepted) return;
  const QStringList chosen = folders.selectedFiles();
  if (chosen.size() != 1) return;
  addFolderStart_ = QFileInfo(chosen.first()).absolutePath();
  AddDroppedItems({QDir::toNativeSeparators(chosen.first())});
}

void MainWindow::AddFilesInFolder() {
  if (!AskFolderPrefix()) return;
  useFolderPrefix_ = true;
  AddFiles();
  useFolderPrefix_ = false;
}

std::optional<QString> MainWindow::AskFolderPrefix() {
  QInputDialog box(this);
  box.setObjectName(QStringLiteral("folderPrompt"));
  box.setInputMode(QInputDialog::TextInput);
  box.setWindowTitle(texts_.folderPromptCaption);
  box.setLabelText(texts_.folderPromptText);
  box.setTextValue(folderPrefix_);
  for (;;) {
    if (dialogRunner_->Exec(box) != QDialog::Accepted) return std::nullopt;
    folderPrefix_ = QString::fromStdString(NormalizeFolderPrefix(box.textValue().toStdString()));
    const std::optional<FolderPrefixFault> fault = FindFolderPrefixFault(folderPrefix_.toStdString(), list().codePage());
    if (!fault) return folderPrefix_;
    // A folder that would leave the output folder, or that no file system can hold, is refused;
    // the prompt comes back with the text, to be put right or cancelled.
    ShowMessageBox(PlainCaption(texts_.addFilesInFolderAction), PrefixRefusalText(texts_, folderPrefix_, *fault));
    box.setTextValue(folderPrefix_);
  }
}

void MainWindow::AddDroppedItems(const QStringList& items) { fileListView_->AddDroppedItems(items); }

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

void MainWindow::ChooseCodePage(CodePage codePage) {
  if (codePage == list().codePage() || fileListView_->locked()) return;
  if (openedIndex_) {
    // The opened index's names are read again in the new code page. The choice is open beside
    // an opened index only while no new file is listed, so nothing the user added is lost.
    const QString path = FromFileSystemPath(PathText(openedIndex_->path));
    fileListView_->ChangeCodePage(codePage);
    OpenIndexFile(path);
    return;
  }
  const std::vector<SourceProblem> left = fileListView_->ChangeCodePage(codePage);
  if (!left.empty()) ShowMessageBox(PlainCaption(texts_.codePageLabel), LeftWithCodePageText(texts_, codePage, left));
}

void MainWindow::UpdateListStatus() {
  const bool newFileListed = list().HasNewFile();
  startButton_->setEnabled(newFileListed);
  // An index can be opened only while no new file would be thrown away with the list.
  openIndexAction_->setEnabled(!newFileListed);
  // The names of an opened index are read in the code page: another one reads it again, which
  // would throw away the new files listed beside it.
  settingsPanel_->AllowCodePageChoice(!fileListView_->locked() && !(openedIndex_ && newFileListed));
  ShowInFileCount(QString::number(list().entries().size()) + QStringLiteral(" file(s)"), false);
}

QString MainWindow::listHint() const { return fileListView_->hint(); }

void MainWindow::DeleteSelectedEntry() { fileListView_->DeleteSelectedEntry(); }

void MainWindow::UndoDelete() { fileListView_->UndoDelete(); }

void MainWindow::ShowMessageBox(const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
  box.setObjectName(QStringLiteral("messageBox"));
  dialogRunner_->Exec(box);
}

}  // namespace quor
