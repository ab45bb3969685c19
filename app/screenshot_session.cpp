// Screenshots of the window's states in both languages.
#include "app/screenshot_session.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

#include "app/file_system_path.h"
#include "app/main_form.h"
#include "index/index_file.h"
#include "ui/define_type_form.h"
#include "ui/dialog_runner.h"
#include "ui/settings_panel.h"

namespace quor {
namespace {

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Shows each dialog the window opens, hands it to the next step (which pictures it and
// answers it), and gives its result.
class TPicturingRunner : public TDialogRunner {
 public:
  std::vector<std::function<void(QDialog&)>> Steps;

  int Exec(QDialog& dialog) override {
    if (FNext >= Steps.size()) {
      dialog.reject();
    } else {
      dialog.show();
      Settle();
      Steps[FNext++](dialog);
    }
    return dialog.result();
  }

 private:
  std::size_t FNext = 0;
};

// Source files and an index to extend, as a user would have them, under `folder`.
struct TSampleMaps {
  QStringList sources;
  QString index;
  QString output;
};

TSampleMaps MakeSampleMaps(const QString& folder) {
  TSampleMaps maps;
  QDir(folder).mkpath(QStringLiteral("maps/new"));
  QDir(folder).mkpath(QStringLiteral("maps/out"));
  for (const char* name : {"ROADS.DAT", "Road.idx", "logo.bmp", "POI.DAT"}) {
    const QString path = QDir(folder).filePath(QStringLiteral("maps/new/") + QLatin1String(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write("map data");
    maps.sources << path;
  }
  maps.output = QDir(folder).filePath(QStringLiteral("maps/out"));
  maps.index = QDir(maps.output).filePath(kOpenedIndexRoot);
  const std::vector<std::uint8_t> record(18, 0);
  const std::vector<IndexEntryToWrite> entries = {
      {"IDX/CITY.IDX", 0x0302, record}, {"MAP.DAT", 0x0102, record}, {"POI.DAT", 0x0102, record},
      {"BMP/START.BMP", 0x0202, record}, {"DICVCE56.KWI", 0, {}}};
  WriteIndexFile(ToFileSystemPath(maps.index), entries);
  return maps;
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

  QTemporaryDir samples;
  const TSampleMaps maps = MakeSampleMaps(samples.path());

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

    // An opened index extended by dropped files: carried-over and new entries (POI.DAT
    // replaces its carried-over entry), the count panel and the output folder.
    form.OpenIndexFile(maps.index);
    form.AddDroppedItems(maps.sources);
    form.SetOutputFolder(maps.output);
    Settle();
    Save(form.grab(), QStringLiteral("list-") + suffix);

    // "Add File(s) in Folder": the prompt, and the refusal of a folder outside the output folder.
    TPicturingRunner runner;
    runner.Steps.push_back([&](QDialog& prompt) {
      static_cast<QInputDialog&>(prompt).setTextValue(QStringLiteral("coverage/../lexus"));
      Settle();
      Save(prompt.grab(), QStringLiteral("folder-prompt-") + suffix);
      prompt.accept();
    });
    runner.Steps.push_back([&](QDialog& refusal) {
      Save(refusal.grab(), QStringLiteral("folder-refused-") + suffix);
      refusal.accept();
    });
    form.SetDialogRunner(&runner);
    form.AddFilesinFolderItemClick();
    form.SetDialogRunner(nullptr);
    form.hide();
  }
  return FFailed ? 1 : 0;
}

}  // namespace quor
