// The output folder choice of the main window: the folder browser, the remembered folder and
// the status line.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>

#include "app/main_window.h"
#include "ui/about_panel.h"
#include "ui/dialog_runner.h"
#include "ui/settings_panel.h"
#include "ui/stored_settings.h"

namespace quor {

bool MainWindow::ChooseOutputFolder() {
  QFileDialog browser(this, texts_.selectFolder);
  browser.setObjectName(QStringLiteral("folderBrowser"));
  browser.setFileMode(QFileDialog::Directory);
  browser.setOption(QFileDialog::ShowDirsOnly);
  // The browser opens beside the remembered folder with that folder selected, so that one
  // confirmation takes it again.
  const QFileInfo remembered(StoredSettings::CmpFolder());
  if (!remembered.filePath().isEmpty() && remembered.isDir()) {
    browser.setDirectory(remembered.absolutePath());
    browser.selectFile(remembered.absoluteFilePath());
  }
  if (dialogRunner_->Exec(browser) != QDialog::Accepted) return false;
  const QStringList chosen = browser.selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return false;
  SetOutputFolder(QDir::toNativeSeparators(chosen.first()));
  return true;
}

void MainWindow::SetOutputFolder(const QString& path) {
  outputFolder_ = path;
  StoredSettings::SetCmpFolder(path);
  statusLine_->setText(texts_.outputFolder + path);
}

void MainWindow::AskOutputFolder() {
  startPicture_->hide();
  settingsPanel_->hide();
  aboutPanel_->hide();
  ChooseOutputFolder();
}

}  // namespace quor
