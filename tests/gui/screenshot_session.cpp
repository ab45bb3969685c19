// Screenshots of the window's states in both languages.
#include "tests/gui/screenshot_session.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <functional>
#include <vector>

#include "app/file_system_path.h"
#include "app/file_list_view.h"
#include "app/main_window.h"
#include "engine/index/index_file.h"
#include "tests/gui/window_controls.h"
#include "ui/type_dialog.h"
#include "ui/dialog_runner.h"
#include "ui/settings_panel.h"

namespace quor {
namespace {

void Settle() {
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Shows each dialog the window opens, hands it to the next step (which pictures it and
// answers it), and gives its result.
class PicturingRunner : public DialogRunner {
 public:
  std::vector<std::function<void(QDialog&)>> Steps;

  int Exec(QDialog& dialog) override {
    if (next_ >= Steps.size()) {
      dialog.reject();
    } else {
      dialog.show();
      Settle();
      Steps[next_++](dialog);
    }
    return dialog.result();
  }

 private:
  std::size_t next_ = 0;
};

// Source files and an index to extend, as a user would have them, under `folder`; and the
// files of a run, the first of which keeps it going for a few seconds.
struct SampleMaps {
  QStringList sources;
  QString index;
  QString output;
  QStringList runSources;
};

// Four letters at random: deflate at its highest level works long on every chunk of them.
QByteArray SlowToCompress(qsizetype size) {
  QRandomGenerator random(1);
  QByteArray letters(size, Qt::Uninitialized);
  for (char& letter : letters) letter = "ACGT"[random.bounded(4)];
  return letters;
}

SampleMaps MakeSampleMaps(const QString& folder) {
  SampleMaps maps;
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

  QDir(folder).mkpath(QStringLiteral("maps/run"));
  const struct {
    const char* name;
    qsizetype size;
  } runFiles[] = {{"ROADS.DAT", 96 * 65536}, {"CITY.IDX", 20 * 65536}, {"LOGO.BMP", 3 * 65536}, {"POI.DAT", 9 * 65536}};
  for (const auto& [name, size] : runFiles) {
    const QString path = QDir(folder).filePath(QStringLiteral("maps/run/") + QLatin1String(name));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(SlowToCompress(size));
    maps.runSources << path;
  }
  return maps;
}

}  // namespace

ScreenshotSession::ScreenshotSession(QString folder) : folder_(std::move(folder)) {}

bool ScreenshotSession::Save(const QPixmap& picture, const QString& name) {
  const QString path = QDir(folder_).filePath(name + QStringLiteral(".png"));
  if (picture.isNull() || !picture.save(path, "PNG")) {
    std::fprintf(stderr, "quor_screenshots: cannot write %s\n", qPrintable(QDir::toNativeSeparators(path)));
    failed_ = true;
    return false;
  }
  std::printf("%s\n", qPrintable(QDir::toNativeSeparators(path)));
  return true;
}

int ScreenshotSession::Run() {
  if (!QDir().mkpath(folder_)) {
    std::fprintf(stderr, "quor_screenshots: cannot create the folder %s\n", qPrintable(folder_));
    return 1;
  }
  // The pictures must not depend on, nor change, what this user has stored.
  QTemporaryDir store;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store.path());
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, store.path());

  QTemporaryDir samples;
  const SampleMaps maps = MakeSampleMaps(samples.path());

  const struct {
    qint32 language;
    const char* suffix;
  } languages[] = {{0, "en"}, {1, "ru"}};

  for (const auto& [language, code] : languages) {
    const QString suffix = QLatin1String(code);
    // A fresh window per language, so that each shows the start picture.
    MainWindow form;
    form.SetLanguage(language);
    form.show();
    form.activateWindow();
    Settle();
    Save(form.grab(), QStringLiteral("main-") + suffix);

    form.ShowSettingsPanel();
    Settle();
    Save(form.grab(), QStringLiteral("settings-") + suffix);

    SettingsPanel& settings = *controls::SettingsPanel(form);
    controls::LevelBar(form)->setValue(9);
    controls::MaxCharsBar(form)->setValue(200);
    controls::ThreadsBar(form)->setValue(16);
    Settle();
    Save(form.grab(), QStringLiteral("settings-changed-") + suffix);

    form.ShowAboutPanel();
    Settle();
    Save(form.grab(), QStringLiteral("about-") + suffix);

    QMenu& fileMenu = *controls::FileMenu(form);
    fileMenu.popup(form.mapToGlobal(form.menuBar()->actionGeometry(fileMenu.menuAction()).bottomLeft()));
    Settle();
    Save(fileMenu.grab(), QStringLiteral("file-menu-") + suffix);
    fileMenu.hide();

    TypeDialog& dialog = *controls::TypeDialog(form);
    dialog.SetMarkedType(0x0102);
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
    PicturingRunner runner;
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
    form.AddFilesInFolder();
    form.SetDialogRunner(nullptr);
    form.hide();

    PictureRun(language, suffix, maps.runSources, QDir(samples.path()).filePath(QStringLiteral("out-") + suffix));
  }
  return failed_ ? 1 : 0;
}

void ScreenshotSession::PictureRun(qint32 language, const QString& suffix, const QStringList& sources,
                                    const QString& output) {
  MainWindow form;
  form.SetLanguage(language);
  form.show();
  form.activateWindow();
  form.AddDroppedItems(sources);
  QDir().mkpath(output);
  form.SetOutputFolder(output);
  // One worker at the highest level: the first file runs while the others wait their turn.
  SettingsPanel& settings = *controls::SettingsPanel(form);
  controls::LevelBar(form)->setValue(9);
  controls::ThreadsBar(form)->setValue(1);
  PicturingRunner runner;
  runner.Steps.push_back([](QDialog& types) {
    auto& dialog = static_cast<TypeDialog&>(types);
    dialog.SetFadeMs(0);
    dialog.findChild<QAbstractButton*>(QStringLiteral("type2XButton"))->click();
  });
  form.SetDialogRunner(&runner);
  form.StartRun();
  form.SetDialogRunner(nullptr);

  // A quarter of the run (a third of the first file), with the time left and the pace shown.
  const QProgressBar& progress = *controls::ProgressBar(form);
  const QLabel& ready = *controls::ReadyPanel(form);
  const int quarter = progress.maximum() / 4;
  while (progress.value() < quarter && !ready.isVisible()) {
    QThread::msleep(50);
    Settle();
    form.OnTick();
  }
  Settle();
  Save(form.grab(), QStringLiteral("run-") + suffix);

  while (!ready.isVisible()) {
    QThread::msleep(50);
    Settle();
  }
  Settle();
  Save(form.grab(), QStringLiteral("ready-") + suffix);
}

}  // namespace quor
