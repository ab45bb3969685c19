// The output folder choice of the main window: the folder browser, the remembered folder and
// the status line.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>

#include "app/main_form.h"
#include "ui/about_panel.h"
#include "ui/dialog_runner.h"
#include "ui/settings_panel.h"
#include "ui/stored_settings.h"

namespace quor {

bool TForm1::ChooseOutputFolder() {
  QFileDialog browser(this, FTexts.FTextSelectFolder);
  browser.setObjectName(QStringLiteral("FolderBrowser"));
  browser.setFileMode(QFileDialog::Directory);
  browser.setOption(QFileDialog::ShowDirsOnly);
  // The browser opens beside the remembered folder with that folder selected, so that one
  // confirmation takes it again.
  const QFileInfo remembered(TStoredSettings::CmpFolder());
  if (!remembered.filePath().isEmpty() && remembered.isDir()) {
    browser.setDirectory(remembered.absolutePath());
    browser.selectFile(remembered.absoluteFilePath());
  }
  if (FDialogRunner->Exec(browser) != QDialog::Accepted) return false;
  const QStringList chosen = browser.selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return false;
  SetOutputFolder(QDir::toNativeSeparators(chosen.first()));
  return true;
}

void TForm1::SetOutputFolder(const QString& path) {
  FOutputFolder = path;
  TStoredSettings::SetCmpFolder(path);
  Label1->setText(FTexts.FTextOutputFolder + path);
}

void TForm1::OutFolderBtnClick() {
  StartPanel->hide();
  SettingsPanel->hide();
  AboutPanel->hide();
  ChooseOutputFolder();
}

}  // namespace quor
