// Create New and Open 05.CMP: what the next run builds on, a new index or an opened one whose
// entries are carried over.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>

#include <exception>
#include <filesystem>

#include "app/batch_texts.h"
#include "app/file_list_view.h"
#include "app/file_system_path.h"
#include "app/main_window.h"
#include "list/index_type.h"
#include "ui/application_title.h"
#include "ui/caption.h"
#include "ui/dialog_runner.h"

namespace quor {

void MainWindow::CreateNewIndex() {
  startPicture_->hide();
  openedIndex_.reset();
  setWindowTitle(ApplicationTitle());
  fileListView_->ListNewIndex();
  indexType_ = 0;
}

void MainWindow::OpenIndex() {
  startPicture_->hide();
  openIndexDialog_->setWindowTitle(PlainCaption(texts_.openIndexAction));
  openIndexDialog_->selectFile(kOpenedIndexRoot);
  if (dialogRunner_->Exec(*openIndexDialog_) != QDialog::Accepted) return;
  const QStringList chosen = openIndexDialog_->selectedFiles();
  if (chosen.isEmpty()) return;
  OpenIndexFile(QDir::toNativeSeparators(chosen.first()));
}

void MainWindow::OpenIndexFile(const QString& path) {
  openedIndex_.reset();
  indexType_ = 0;
  try {
    OpenedIndex index = ReadOpenedIndex(ToEnginePath(path), list().codePage());
    fileListView_->ListOpenedIndex(index);
    for (const OpenedEntry& entry : index.entries) indexType_ = TrackIndexType(indexType_, entry.typeCode);
    openedIndex_ = std::move(index);
  } catch (const std::exception& failure) {
    // Nothing of a file that cannot be read to its end is carried over: the window is back at
    // a new index, so that neither the list nor the caption names an index that is not open.
    fileListView_->ListNewIndex();
    indexType_ = 0;
    setWindowTitle(ApplicationTitle());
    ShowMessageBox(PlainCaption(texts_.openIndexAction), FailureWords(failure));
    return;
  }
  setWindowTitle(ApplicationTitle() + QStringLiteral("   ") + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

void MainWindow::ReopenIndexKeepingFiles() {
  if (!openedIndex_) return;
  try {
    OpenedIndex index = ReadOpenedIndex(openedIndex_->path, list().codePage());
    fileListView_->RelistOpenedIndex(*openedIndex_, index);
    indexType_ = 0;
    for (const OpenedEntry& entry : index.entries) indexType_ = TrackIndexType(indexType_, entry.typeCode);
    openedIndex_ = std::move(index);
  } catch (const std::exception& failure) {
    // The list stays as it was; START refuses it again until the index can be read.
    ShowMessageBox(PlainCaption(texts_.openIndexAction), FailureWords(failure));
  }
}

QString MainWindow::FailureWords(const std::exception& failure) const {
  if (const auto* error = dynamic_cast<const Error*>(&failure)) return ErrorText(texts_, *error);
  return QString::fromUtf8(failure.what());
}

}  // namespace quor
