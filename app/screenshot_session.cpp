// Screenshots of the window's states in both languages.
#include "app/screenshot_session.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>

#include <cstdio>

#include "app/main_form.h"
#include "ui/define_type_form.h"
#include "ui/settings_panel.h"

namespace quor {
namespace {

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

}  // namespace

TScreenshotSession::TScreenshotSession(QString folder) : FFolder(std::move(folder)) {}

bool TScreenshotSession::Save(const QPixmap& picture, const QString& name) {
  const QString path = QDir(FFolder).filePath(name + QStringLiteral(".png"));
  if (picture.isNull() || !picture.save(path, "PNG")) {
    std::fprintf(stderr, "quor-compressor: cannot write %s\n", qPrintable(QDir::toNativeSeparators(path)));
    FFailed = true;
    return false;
  }
  std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
  return true;
}

int TScreenshotSession::Run() {
  if (!QDir().mkpath(FFolder)) {
    std::fprintf(stderr, "quor-compressor: cannot create the folder %s\n", qPrintable(FFolder));
    return 1;
  }
  // The pictures must not depend on, nor change, what this user has stored.
  QTemporaryDir store;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, store.path());

  const struct {
    qint32 language;
    const char* suffix;
  } languages[] = {{0, "en"}, {1, "ru"}};

  for (const auto& [language, code] : languages) {
    const QString suffix = QLatin1String(code);
    // A fresh window per language, so that each shows the start picture.
    TForm1 form;
    form.SetLanguage(language);
    form.show();
    form.activateWindow();
    Settle();
    Save(form.grab(), QStringLiteral("main-") + suffix);

    form.SettingsMenuItemClick();
    Settle();
    Save(form.grab(), QStringLiteral("settings-") + suffix);

    form.SettingsPanel->CmpLevelTrackBar->setValue(9);
    form.SettingsPanel->MaxCharsTrackBar->setValue(200);
    form.SettingsPanel->ThreadsTrackBar->setValue(16);
    Settle();
    Save(form.grab(), QStringLiteral("settings-changed-") + suffix);

    form.AboutMenuItemClick();
    Settle();
    Save(form.grab(), QStringLiteral("about-") + suffix);

    form.FileMenuItem->popup(form.mapToGlobal(form.menuBar()->actionGeometry(form.FileMenuItem->menuAction()).bottomLeft()));
    Settle();
    Save(form.FileMenuItem->grab(), QStringLiteral("file-menu-") + suffix);
    form.FileMenuItem->hide();

    TDefineTypeForm& dialog = *form.DefineTypeForm;
    dialog.SetMarkedType(0x0102);
    dialog.setWindowTitle(form.Texts().FTextSelectType);
    dialog.show();
    Settle();
    Save(dialog.grab(), QStringLiteral("type-dialog-") + suffix);
    dialog.reject();
    form.hide();
  }
  return FFailed ? 1 : 0;
}

}  // namespace quor
