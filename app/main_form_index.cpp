// Create New and Open 05.CMP: what the next run builds on, a new index or an opened one whose
// entries are carried over.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>

#include <exception>
#include <filesystem>

#include "app/file_list_model.h"
#include "app/file_system_path.h"
#include "app/main_form.h"
#include "list/index_type.h"
#include "ui/application_title.h"
#include "ui/caption.h"
#include "ui/dialog_runner.h"
#include "ui/pictures.h"

namespace quor {

void TForm1::ShowRootAsNewIndex() {
  FListModel->ShowRoot(FTexts.FTextNewIndex, ImageList1[pictures::kNewIndexPicture], FTexts.NewIndexNode);
}

void TForm1::ShowRootAsOpenedIndex() {
  FListModel->ShowRoot(kOpenedIndexRoot, ImageList1[pictures::kOpenedIndexPicture], FTexts.OpenedIndexNode);
}

void TForm1::CreateNewMenuItemClick() {
  StartPanel->hide();
  FOpenedIndex.reset();
  FListModel->Clear();
  setWindowTitle(ApplicationTitle());
  ShowRootAsNewIndex();
  FinishListChange();
  FIndexType = 0;
  ResetListCounters();
}

void TForm1::OpenCmpMenuItemClick() {
  StartPanel->hide();
  OpenCmpDlg->setWindowTitle(PlainCaption(FTexts.OpenCmpMenuItem));
  OpenCmpDlg->selectFile(kOpenedIndexRoot);
  if (FDialogRunner->Exec(*OpenCmpDlg) != QDialog::Accepted) return;
  const QStringList chosen = OpenCmpDlg->selectedFiles();
  if (chosen.isEmpty()) return;
  OpenIndexFile(QDir::toNativeSeparators(chosen.first()));
}

void TForm1::OpenIndexFile(const QString& path) {
  ResetListCounters();
  FListModel->Clear();
  FOpenedIndex.reset();
  FIndexType = 0;
  try {
    OpenedIndex index = ReadOpenedIndex(std::filesystem::path(ToFileSystemPath(path)), List().codePage());
    FListModel->ListOpenedIndex(index);
    for (const OpenedEntry& entry : index.entries) FIndexType = TrackIndexType(FIndexType, entry.typeCode);
    FOpenedIndex = std::move(index);
  } catch (const std::exception& failure) {
    // Nothing of a file that cannot be read to its end is carried over: the window is back at
    // a new index, so that neither the list nor the caption names an index that is not open.
    FListModel->Clear();
    FIndexType = 0;
    setWindowTitle(ApplicationTitle());
    ShowRootAsNewIndex();
    FinishListChange();
    ShowMessageBox(PlainCaption(FTexts.OpenCmpMenuItem), QString::fromUtf8(failure.what()));
    return;
  }
  ShowRootAsOpenedIndex();
  FinishListChange();
  setWindowTitle(ApplicationTitle() + QStringLiteral("   ") + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

}  // namespace quor
