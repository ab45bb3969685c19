// Tests of the main window: first start, the language switch against the published text tables,
// the stored language, the overlays, the settings panel and START's question through a runner.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/main_window.h"
#include "engine/codecs/deflate_backend.h"
#include "tests/gui/list_rows.h"
#include "tests/gui/temporary_store.h"
#include "ui/about_panel.h"
#include "ui/caption.h"
#include "ui/type_dialog.h"
#include "ui/dialog_runner.h"
#include "ui/flat_button.h"
#include "ui/interface_language.h"
#include "ui/panel_button.h"
#include "ui/settings_panel.h"
#include "ui/stored_settings.h"

using quor::CompressSettings;
using quor::DeflateBackendKind;
using quor::DeflateSettingsProblem;
using quor::GzipSettings;
using quor::kType2;
using quor::MainWindow;
using quor::StoredSettings;

namespace {

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

struct ExpectedText {
  const char* name;
  std::function<QString(const MainWindow&)> actual;
  QString english;
  QString russian;
};

QString Padded(const QString& text) { return QString(3, u' ') + text + QString(43, u' '); }

// Both columns of the window's text tables, as published for translators and testers;
// written out here independently of the program's own table.
const std::vector<ExpectedText>& ExpectedTexts() {
  static const std::vector<ExpectedText> rows{
      {"timeLeft", [](const MainWindow& f) { return f.Texts().timeLeft; }, QStringLiteral("Average Time Left: "),
       QStringLiteral("Примерное время до завершения: ")},
      {"elapsed", [](const MainWindow& f) { return f.Texts().elapsed; }, QStringLiteral("Elapsed Time: "),
       QStringLiteral("Затраченное время: ")},
      {"creatingNew", [](const MainWindow& f) { return f.Texts().creatingNew; }, QStringLiteral("Creating New "),
       QStringLiteral("Создание нового ")},
      {"canceling", [](const MainWindow& f) { return f.Texts().canceling; },
       Padded(QStringLiteral("C A N C E L I N G . . .  P L E A S E   W A I T")),
       Padded(QStringLiteral("О Т М Е Н Я Е Т С Я . . .  П О Д О Ж Д И Т Е"))},
      {"selectFolder", [](const MainWindow& f) { return f.Texts().selectFolder; },
       QStringLiteral("Select folder for saving the compressed files"),
       QStringLiteral("Выберите папку для сохранения сжатых файлов")},
      {"newIndex", [](const MainWindow& f) { return f.Texts().newIndex; }, QStringLiteral("New 05.CMP"),
       QStringLiteral("Новый 05.CMP")},
      {"forbiddenName", [](const MainWindow& f) { return f.Texts().forbiddenName; },
       QStringLiteral("Forbidden file name "), QStringLiteral("Недопустимое имя файла ")},
      {"alreadyAdded", [](const MainWindow& f) { return f.Texts().alreadyAdded; },
       QStringLiteral("This file has been already added ! ! !"), QStringLiteral("Этот файл уже был добавлен ранее ! ! !")},
      {"filesAdded", [](const MainWindow& f) { return f.Texts().filesAdded; }, QStringLiteral(" File(s) added"),
       QStringLiteral(" файл(ов) добавлено")},
      {"orReplaced", [](const MainWindow& f) { return f.Texts().orReplaced; }, QStringLiteral(" or replaced"),
       QStringLiteral(" или заменено")},
      {"filesDeleted", [](const MainWindow& f) { return f.Texts().filesDeleted; },
       QStringLiteral(" File(s) deleted."), QStringLiteral(" файл(ов) удалено")},
      {"outputFolder", [](const MainWindow& f) { return f.Texts().outputFolder; },
       QStringLiteral("Output Folder: "), QStringLiteral("Выходная папка: ")},
      {"calculating", [](const MainWindow& f) { return f.Texts().calculating; },
       QStringLiteral("Calculating time . . . "), QStringLiteral("Расчет времени . . . ")},
      {"selectType", [](const MainWindow& f) { return f.Texts().selectType; },
       QStringLiteral("  Select Compression Type"), QStringLiteral("  Выберите тип сжатия")},

      {"AddFilesBtn", [](const MainWindow& f) { return quor::PlainCaption(f.addFilesButton->text()); }, QStringLiteral("Add File(s)"),
       QStringLiteral("Добавить")},
      {"AddFilesItem", [](const MainWindow& f) { return quor::PlainCaption(f.addFilesAction->text()); }, QStringLiteral("Add File(s)"),
       QStringLiteral("Добавить файл(ы)")},
      {"AddFilesinFolderItem", [](const MainWindow& f) { return quor::PlainCaption(f.addFilesInFolderAction->text()); },
       QStringLiteral("Add File(s) in Folder"), QStringLiteral("Добавить файл(ы) в папку")},
      {"ExitMenuItem", [](const MainWindow& f) { return quor::PlainCaption(f.exitAction->text()); }, QStringLiteral("Exit"),
       QStringLiteral("Выход")},
      {"OutFolderBtn", [](const MainWindow& f) { return quor::PlainCaption(f.outputFolderButton->text()); }, QStringLiteral("Out Folder"),
       QStringLiteral("Вых. Папка")},
      {"StartBtn", [](const MainWindow& f) { return quor::PlainCaption(f.startButton->text()); }, QStringLiteral("START"), QStringLiteral("СТАРТ")},
      {"CancelBtn", [](const MainWindow& f) { return quor::PlainCaption(f.cancelButton->text()); }, QStringLiteral("CANCEL"),
       QStringLiteral("ОТМЕНА")},
      {"Label1", [](const MainWindow& f) { return f.statusLine->text(); }, QStringLiteral("Add or drag-and-drop files here"),
       QStringLiteral("Добавьте или перетащите сюда файлы")},
      {"ReadyPanel", [](const MainWindow& f) { return f.readyPanel->text(); }, QStringLiteral("READY"),
       QStringLiteral("ГОТОВО")},
      {"DeleteFileAction", [](const MainWindow& f) { return quor::PlainCaption(f.deleteAction->text()); }, QStringLiteral("Delete"),
       QStringLiteral("Удалить")},
      {"UndoAction", [](const MainWindow& f) { return quor::PlainCaption(f.undoAction->text()); }, QStringLiteral("Undo"),
       QStringLiteral("Отменить")},
      {"FileMenuItem", [](const MainWindow& f) { return quor::PlainCaption(f.fileMenu->title()); }, QStringLiteral("File"),
       QStringLiteral("Файл")},
      {"EditMenuItem", [](const MainWindow& f) { return quor::PlainCaption(f.editMenu->title()); }, QStringLiteral("Edit"),
       QStringLiteral("Правка")},
      {"SettingsMenuItem", [](const MainWindow& f) { return quor::PlainCaption(f.settingsAction->text()); }, QStringLiteral("Settings"),
       QStringLiteral("Настройки")},
      {"AboutMenuItem", [](const MainWindow& f) { return quor::PlainCaption(f.aboutAction->text()); }, QStringLiteral("About"),
       QStringLiteral("О программе")},
      {"CreateNewMenuItem", [](const MainWindow& f) { return quor::PlainCaption(f.createNewAction->text()); }, QStringLiteral("Create New"),
       QStringLiteral("Создать новый")},
      {"OpenCmpMenuItem", [](const MainWindow& f) { return quor::PlainCaption(f.openIndexAction->text()); }, QStringLiteral("Open 05.CMP"),
       QStringLiteral("Открыть 05.CMP")},
      {"CmpLevelLabel", [](const MainWindow& f) { return quor::PlainCaption(f.settingsPanel->levelLabel->text()); },
       QStringLiteral("Compression Level (Type 2)"), QStringLiteral("Степень сжатия (Тип 2)")},
      {"HoffmanCheckBox", [](const MainWindow& f) { return quor::PlainCaption(f.settingsPanel->huffmanOnlyBox->text()); },
       QStringLiteral(" Hoffman algorittm (Type 2)"), QStringLiteral("Алгоритм Хоффмана (Тип 2)")},
      {"DeflateLabel", [](const MainWindow& f) { return quor::PlainCaption(f.settingsPanel->libraryLabel->text()); },
       QStringLiteral("Library (Type 2)"), QStringLiteral("Библиотека (Тип 2)")},
      {"MaxCharsLabel", [](const MainWindow& f) { return quor::PlainCaption(f.settingsPanel->maxCharsLabel->text()); },
       QStringLiteral("Maximum Chars (Type 1)"), QStringLiteral("Длина словаря (Тип 1)")},
      {"ThresholdLabel", [](const MainWindow& f) { return quor::PlainCaption(f.settingsPanel->thresholdLabel->text()); },
       QStringLiteral("Threshold (Type 1)"), QStringLiteral("Порог (Тип 1)")},
      {"ThreadsLabel", [](const MainWindow& f) { return quor::PlainCaption(f.settingsPanel->threadsLabel->text()); },
       QStringLiteral("Number of Threads"), QStringLiteral("Количество потоков")},
      {"DefaultPanelBtn", [](const MainWindow& f) { return quor::PlainCaption(f.settingsPanel->defaultButton->text()); },
       QStringLiteral("Default"), QStringLiteral("По умолчанию")},
      // The list's root of a new index follows the language too.
      {"root node", [](const MainWindow& f) { return RowText(RootRow(f)); }, QStringLiteral("New 05.CMP"),
       QStringLiteral("Новый 05.CMP")},
  };
  return rows;
}

// Answers the type dialog the way a test asks, instead of a person.
class ScriptedRunner : public quor::DialogRunner {
 public:
  std::function<void(QDialog&)> Answer;
  QString SeenTitle;
  int Calls = 0;

  int Exec(QDialog& dialog) override {
    ++Calls;
    SeenTitle = dialog.windowTitle();
    dialog.setResult(0);
    dialog.show();
    Answer(dialog);
    return dialog.result();
  }
};

}  // namespace

class TestMainWindow : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TemporaryStore> store_;

  QSettings RawStore() const { return store_->Values(); }

  static QColor TextColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

 private slots:
  void init() {
    store_ = std::make_unique<TemporaryStore>();
    QVERIFY(store_->isValid());
  }

  void firstStartComesUpInEnglishWithTheDropHint() {
    MainWindow form;
    form.show();
    QCOMPARE(form.Language(), 0);
    QCOMPARE(form.windowTitle(), QStringLiteral("Quor Compressor"));
    QCOMPARE(form.statusLine->text(), QStringLiteral("Add or drag-and-drop files here"));
    QCOMPARE(RowText(RootRow(form)), QStringLiteral("New 05.CMP"));
    QCOMPARE(form.ListModel().rowCount(), 1);
    QCOMPARE(EntryRowCount(form), 0);
    QVERIFY(form.startPicture->isVisible());
    for (QWidget* hidden : std::initializer_list<QWidget*>{form.runGrid, form.readyPanel, form.listMessage,
                                                           form.settingsPanel, form.aboutPanel}) {
      QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
    }
    QVERIFY(form.fileTree->isVisible());
    QVERIFY(form.addFilesButton->isEnabled());
    QVERIFY(form.outputFolderButton->isEnabled());
    QVERIFY(!form.startButton->isEnabled());
    QVERIFY(!form.cancelButton->isEnabled());
    QVERIFY(!form.runTick.isActive());
    QVERIFY(!form.listMessageTimer.isActive());
    QVERIFY(form.acceptDrops());
    QCOMPARE(form.IndexType(), 0);
    QVERIFY(form.typeDialog != nullptr);
    QVERIFY(!form.typeDialog->isVisible());
    // The start picture lies over the list, inside the work area.
    QVERIFY(form.workArea->rect().contains(form.startPicture->geometry()));
  }

  void controlsHaveTheirDesignedSizes_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QSize>("size");  // -1: the window's layout decides
    QTest::newRow("client area") << QStringLiteral("ClientArea") << QSize(771, 667);
    QTest::newRow("start picture") << QStringLiteral("StartPanel") << QSize(514, 514);
    QTest::newRow("READY panel") << QStringLiteral("ReadyPanel") << QSize(297, 101);
    QTest::newRow("settings panel") << QStringLiteral("SettingsPanel") << QSize(217, 402);
    QTest::newRow("About panel") << QStringLiteral("AboutPanel") << QSize(177, 177);
    QTest::newRow("About picture") << QStringLiteral("PictureImage") << QSize(73, 76);
    QTest::newRow("bottom bar") << QStringLiteral("Panel1") << QSize(771, 33);
    QTest::newRow("progress strip") << QStringLiteral("Panel3") << QSize(771, 31);
    QTest::newRow("Add File(s)") << QStringLiteral("AddFilesBtn") << QSize(75, 25);
    QTest::newRow("Out Folder") << QStringLiteral("OutFolderBtn") << QSize(75, 25);
    QTest::newRow("START") << QStringLiteral("StartBtn") << QSize(75, 25);
    QTest::newRow("CANCEL") << QStringLiteral("CancelBtn") << QSize(75, 25);
    QTest::newRow("level bar") << QStringLiteral("CmpLevelTrackBar") << QSize(209, 25);
    QTest::newRow("max chars bar") << QStringLiteral("MaxCharsTrackBar") << QSize(209, 25);
    QTest::newRow("threshold bar") << QStringLiteral("ThresholdTrackBar") << QSize(209, 25);
    QTest::newRow("threads bar") << QStringLiteral("ThreadsTrackBar") << QSize(209, 25);
    QTest::newRow("Default button") << QStringLiteral("DefaultPanelBtn") << QSize(-1, 33);
    QTest::newRow("OK button") << QStringLiteral("OkPanelBtn") << QSize(-1, 33);
  }
  void controlsHaveTheirDesignedSizes() {
    QFETCH(QString, control);
    QFETCH(QSize, size);
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QWidget* widget = form.findChild<QWidget*>(control);
    QVERIFY2(widget, qPrintable(control));
    if (size.width() >= 0) QCOMPARE(widget->width(), size.width());
    if (size.height() >= 0) QCOMPARE(widget->height(), size.height());
  }

  void bottomBarsAreLaidOutAsDesigned() {
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.bottomBar->y() + form.bottomBar->height(), form.progressStrip->y());
    QCOMPARE(form.progressStrip->y() + form.progressStrip->height(), form.centralWidget()->height());
    // The status line at the left, then the four buttons from left to right at the right.
    QVERIFY(form.statusLine->x() < form.addFilesButton->x());
    QVERIFY(form.addFilesButton->x() < form.outputFolderButton->x());
    QVERIFY(form.outputFolderButton->x() < form.startButton->x());
    QVERIFY(form.startButton->x() < form.cancelButton->x());
    QVERIFY(form.cancelButton->geometry().right() > form.bottomBar->width() - 10);
    // The progress bar takes the width that the status bar panel leaves at the right.
    QVERIFY(form.progressBar->geometry().right() < form.fileCount->x());
    QVERIFY(form.fileCount->geometry().right() > form.progressStrip->width() - 10);
    QVERIFY(form.progressBar->width() > form.progressStrip->width() - form.fileCount->width() - 20);
    QCOMPARE(form.fileCount->alignment(), Qt::AlignCenter);
  }

  // The file count box holds six digits of files, or of chunks a second, in either language.
  void theFileCountBoxFitsSixDigits_data() {
    QTest::addColumn<QString>("shown");
    QTest::newRow("files") << QStringLiteral("999999 file(s)");
    QTest::newRow("throughput") << QStringLiteral("999999 bl/s");
    QTest::newRow("throughput in Russian") << QStringLiteral("999999 бл/с");
  }
  void theFileCountBoxFitsSixDigits() {
    QFETCH(QString, shown);
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.fileCount->setText(shown);
    QVERIFY2(form.fileCount->contentsRect().width() >= form.fileCount->sizeHint().width() - 2 * form.fileCount->frameWidth(),
             qPrintable(QStringLiteral("%1 in %2 pixels").arg(shown).arg(form.fileCount->width())));
  }

  void fontsAndColoursAreAsDesigned() {
    MainWindow form;
    QCOMPARE(form.font().families().value(0), QStringLiteral("Tahoma"));
    QCOMPARE(form.font().pixelSize(), 11);
    QCOMPARE(form.statusLine->font().families().value(0), QStringLiteral("Tahoma"));
    QCOMPARE(form.statusLine->font().pixelSize(), 13);
    QCOMPARE(form.readyPanel->font().families().value(0), QStringLiteral("Segoe Print"));
    QCOMPARE(form.readyPanel->font().pixelSize(), 40);
    QCOMPARE(form.readyPanel->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(form.readyPanel->palette().color(QPalette::Window), QColor(0, 168, 168));
    QVERIFY(form.readyPanel->autoFillBackground());
  }

  void menusHoldTheirItemsInOrder() {
    MainWindow form;
    const auto names = [](const QList<QAction*>& actions) {
      QStringList result;
      for (const QAction* action : actions) {
        result << (action->isSeparator() ? QStringLiteral("-")
                   : action->menu()  ? action->menu()->objectName()
                                     : action->objectName());
      }
      return result;
    };
    QCOMPARE(names(form.menuBar()->actions()),
             (QStringList{QStringLiteral("FileMenuItem"), QStringLiteral("EditMenuItem"),
                          QStringLiteral("SettingsMenuItem"), QStringLiteral("EnglishMenuItem"),
                          QStringLiteral("RusMenuItem"), QStringLiteral("AboutMenuItem")}));
    QCOMPARE(names(form.fileMenu->actions()),
             (QStringList{QStringLiteral("CreateNewMenuItem"), QStringLiteral("OpenCmpMenuItem"), QStringLiteral("-"),
                          QStringLiteral("AddFilesItem"), QStringLiteral("AddFilesinFolderItem"), QStringLiteral("-"),
                          QStringLiteral("ExitMenuItem")}));
    const QStringList editCommands{QStringLiteral("DeleteFileAction"), QStringLiteral("-"),
                                   QStringLiteral("UndoAction")};
    QCOMPARE(names(form.editMenu->actions()), editCommands);
    QCOMPARE(names(form.listContextMenu->actions()), editCommands);
    QCOMPARE(form.englishAction->data().toInt(), 0);
    QCOMPARE(form.russianAction->data().toInt(), 1);
    // Pictures 0 and 1 of the list also stand beside the two index commands.
    QCOMPARE(form.createNewAction->icon().cacheKey(), form.listPictures[0].cacheKey());
    QCOMPARE(form.openIndexAction->icon().cacheKey(), form.listPictures[1].cacheKey());
  }

  void firstCloseStoresLanguageZeroAndTheGeometryAndNothingElse() {
    {
      MainWindow form;
      form.show();
      QVERIFY(form.close());
      QVERIFY(!form.acceptDrops());
    }
    QSettings store = RawStore();
    QCOMPARE(store.allKeys(), (QStringList{QStringLiteral("Language"), QStringLiteral("WindowGeometry")}));
    QCOMPARE(store.value(QStringLiteral("Language")).toInt(), 0);
  }

  void theWindowComesBackWhereAndAsLargeAsItWasClosed() {
    QRect closedAt;
    {
      MainWindow form;
      form.show();
      QVERIFY(QTest::qWaitForWindowExposed(&form));
      // Smaller than designed and off the corner, within the offscreen screen.
      form.setGeometry(QRect(40, 50, 640, 480));
      closedAt = form.geometry();
      QVERIFY(form.close());
    }
    MainWindow next;
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QCOMPARE(next.geometry(), closedAt);
  }

  // Alt and a letter reach every menu, every button of the bottom bar and every control of the
  // settings panel, one letter each, and every command of a menu by a letter of its own, in
  // both languages.
  void everyCommandHasAMnemonicOfItsOwn_data() {
    QTest::addColumn<qint32>("language");
    QTest::newRow("English") << 0;
    QTest::newRow("Russian") << 1;
  }
  void everyCommandHasAMnemonicOfItsOwn() {
    QFETCH(qint32, language);
    MainWindow form;
    form.SetLanguage(language);
    const auto letters = [](const QStringList& captions) {
      QString found;
      for (const QString& caption : captions) {
        const qsizetype at = caption.indexOf(u'&');
        if (at < 0 || at + 1 >= caption.size() || caption[at + 1] == u'&') {
          qWarning("%s has no mnemonic", qPrintable(caption));
          return QString();
        }
        found += caption[at + 1].toUpper();
      }
      return found;
    };
    const auto unique = [](const QString& found) {
      return !found.isEmpty() && QSet<QChar>(found.begin(), found.end()).size() == found.size();
    };
    const quor::SettingsPanel& panel = *form.settingsPanel;
    const QString window = letters({form.fileMenu->title(), form.editMenu->title(), form.settingsAction->text(),
                                    form.aboutAction->text(), form.addFilesButton->text(), form.outputFolderButton->text(),
                                    form.startButton->text(), form.cancelButton->text(), panel.levelLabel->text(),
                                    panel.huffmanOnlyBox->text(), panel.libraryLabel->text(), panel.maxCharsLabel->text(),
                                    panel.thresholdLabel->text(), panel.threadsLabel->text()});
    QVERIFY2(unique(window), qPrintable(window));
    for (const QMenu* menu : {form.fileMenu, form.editMenu}) {
      QStringList captions;
      for (const QAction* command : menu->actions()) {
        if (!command->isSeparator()) captions << command->text();
      }
      QVERIFY2(unique(letters(captions)), qPrintable(captions.join(u',')));
    }
    // The menus show the keys of their commands.
    QCOMPARE(form.deleteAction->shortcut(), QKeySequence(QKeySequence::Delete));
    QVERIFY(!form.openIndexAction->shortcut().isEmpty() && !form.createNewAction->shortcut().isEmpty() &&
            !form.addFilesAction->shortcut().isEmpty());
  }

  void exitRunsTheCloseRequest() {
    MainWindow form;
    form.show();
    form.SetLanguage(1);
    form.exitAction->trigger();
    QVERIFY(!form.isVisible());
    QCOMPARE(RawStore().value(QStringLiteral("Language")).toInt(), 1);
  }

  void switchingLanguageChangesEveryText_data() {
    QTest::addColumn<int>("row");
    const auto& rows = ExpectedTexts();
    for (std::size_t i = 0; i < rows.size(); ++i) QTest::newRow(rows[i].name) << int(i);
  }
  void switchingLanguageChangesEveryText() {
    QFETCH(int, row);
    const ExpectedText& expected = ExpectedTexts()[static_cast<std::size_t>(row)];
    MainWindow form;
    QCOMPARE(expected.actual(form), expected.english);
    form.russianAction->trigger();
    QCOMPARE(form.Language(), 1);
    QCOMPARE(expected.actual(form), expected.russian);
    form.englishAction->trigger();
    QCOMPARE(form.Language(), 0);
    QCOMPARE(expected.actual(form), expected.english);
  }

  void cancelingTextsHaveTheirFullLength() {
    MainWindow form;
    QCOMPARE(form.Texts().canceling.size(), 92);
    form.SetLanguage(1);
    QCOMPARE(form.Texts().canceling.size(), 90);
  }

  void textsOutsideTheTablesStayInEitherLanguage() {
    MainWindow form;
    form.SetLanguage(1);
    QCOMPARE(form.windowTitle(), QStringLiteral("Quor Compressor"));
    QCOMPARE(form.englishAction->text(), QStringLiteral("English"));
    QCOMPARE(form.russianAction->text(), QStringLiteral("Русский"));
    QCOMPARE(form.settingsPanel->okButton->text(), QStringLiteral("OK"));
    QCOMPARE(form.aboutPanel->compatibleLabel->text(), QStringLiteral("AISIN  and DENSO compatible"));
    QCOMPARE(form.typeDialog->type10Button->text(), QStringLiteral("Type 1.0 - Denso, Generation 5, 6"));
    QCOMPARE(form.typeDialog->type20Button->text(), QStringLiteral("Type 2.0 - Aisin, Generation 5"));
    QCOMPARE(form.typeDialog->type2XButton->text(), QStringLiteral("Type 2.X - Aisin, Generation 6"));
  }

  void storedLanguageSevenGivesRussianAndIsWrittenBackAsSeven() {
    RawStore().setValue(QStringLiteral("Language"), 7);
    {
      MainWindow form;
      form.show();
      QCOMPARE(form.Language(), 7);
      QCOMPARE(quor::PlainCaption(form.startButton->text()), QStringLiteral("СТАРТ"));
      QCOMPARE(RowText(RootRow(form)), QStringLiteral("Новый 05.CMP"));
      QCOMPARE(form.Texts().selectType, QStringLiteral("  Выберите тип сжатия"));
      QCOMPARE(form.settingsPanel->x(), 95);
      form.close();
    }
    QCOMPARE(RawStore().value(QStringLiteral("Language")).toInt(), 7);
  }

  void chosenRussianIsStoredAndComesBackAtTheNextStart() {
    {
      MainWindow form;
      form.show();
      form.russianAction->trigger();
      form.close();
    }
    QCOMPARE(RawStore().value(QStringLiteral("Language")).toInt(), 1);
    MainWindow next;
    QCOMPARE(next.Language(), 1);
    QCOMPARE(next.statusLine->text(), QStringLiteral("Добавьте или перетащите сюда файлы"));
  }

  // A translation installed from elsewhere reaches the window through Qt's LanguageChange
  // event, and every text follows; the stored language is the switch's alone.
  void theWindowRetranslatesItselfWhenTheLanguageChanges() {
    MainWindow form;
    quor::InstallLanguage(1);
    QCoreApplication::sendPostedEvents(&form, QEvent::LanguageChange);
    QCOMPARE(quor::PlainCaption(form.startButton->text()), QStringLiteral("СТАРТ"));
    QCOMPARE(form.Texts().selectType, QStringLiteral("  Выберите тип сжатия"));
    QCOMPARE(form.runGrid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Сжато блоков"));
    QCOMPARE(form.Language(), 0);
    quor::InstallLanguage(0);
    QCoreApplication::sendPostedEvents(&form, QEvent::LanguageChange);
    QCOMPARE(quor::PlainCaption(form.startButton->text()), QStringLiteral("START"));
  }

  void switchPlacesAndHidesOverlaysAndResetsStatusLine_data() {
    QTest::addColumn<qint32>("language");
    QTest::addColumn<int>("settingsLeft");
    QTest::addColumn<int>("aboutLeft");
    QTest::addColumn<QString>("hint");
    QTest::newRow("English") << 0 << 65 << 233 << QStringLiteral("Add or drag-and-drop files here");
    QTest::newRow("Russian") << 1 << 95 << 281 << QStringLiteral("Добавьте или перетащите сюда файлы");
    QTest::newRow("stored 7 reads as Russian") << 7 << 95 << 281
                                               << QStringLiteral("Добавьте или перетащите сюда файлы");
  }
  void switchPlacesAndHidesOverlaysAndResetsStatusLine() {
    QFETCH(qint32, language);
    QFETCH(int, settingsLeft);
    QFETCH(int, aboutLeft);
    QFETCH(QString, hint);
    MainWindow form;
    form.show();
    form.SetLanguage(language == 0 ? 1 : 0);
    form.statusLine->setText(QStringLiteral("Output Folder: /maps/out"));
    form.ShowSettingsPanel();
    QVERIFY(form.settingsPanel->isVisible());

    form.SetLanguage(language);
    QCOMPARE(form.Language(), language);
    QCOMPARE(form.statusLine->text(), hint);
    QCOMPARE(form.settingsPanel->pos(), QPoint(settingsLeft, 0));
    QCOMPARE(form.aboutPanel->pos(), QPoint(aboutLeft, 0));
    QVERIFY(!form.settingsPanel->isVisible());
    QVERIFY(!form.aboutPanel->isVisible());
  }

  void settingsAndAboutNeverShowTogether() {
    MainWindow form;
    form.show();
    form.settingsAction->trigger();
    QVERIFY(form.settingsPanel->isVisible());
    QVERIFY(!form.aboutPanel->isVisible());
    QVERIFY(!form.startPicture->isVisible());

    form.aboutAction->trigger();
    QVERIFY(form.aboutPanel->isVisible());
    QVERIFY(!form.settingsPanel->isVisible());

    form.settingsAction->trigger();
    QVERIFY(form.settingsPanel->isVisible());
    QVERIFY(!form.aboutPanel->isVisible());
    // The start picture does not come back once it is gone.
    form.SetLanguage(0);
    QVERIFY(!form.startPicture->isVisible());
  }

  void languageMenuHidesTheStartPicture() {
    MainWindow form;
    form.show();
    form.englishAction->trigger();
    QVERIFY(!form.startPicture->isVisible());
    QCOMPARE(form.Language(), 0);
  }

  void clicksOutsideThePanelsHideThem_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("OK button") << QStringLiteral("ok");
    QTest::newRow("file list") << QStringLiteral("list");
    QTest::newRow("bottom bar") << QStringLiteral("bar");
    QTest::newRow("status line") << QStringLiteral("status");
    QTest::newRow("run grid") << QStringLiteral("grid");
    QTest::newRow("File menu") << QStringLiteral("menu");
  }
  void clicksOutsideThePanelsHideThem() {
    QFETCH(QString, target);
    MainWindow form;
    form.show();
    for (QAction* overlay : {form.aboutAction, form.settingsAction}) {
      if (target == QStringLiteral("grid")) form.runGrid->show();
      overlay->trigger();
      QVERIFY(form.settingsPanel->isVisible() || form.aboutPanel->isVisible());
      if (target == QStringLiteral("ok")) {
        if (!form.settingsPanel->isVisible()) continue;  // OK sits on the settings panel only
        QTest::mouseClick(form.settingsPanel->okButton, Qt::LeftButton);
      } else if (target == QStringLiteral("list")) {
        QTest::mouseClick(form.fileTree->viewport(), Qt::LeftButton, {}, QPoint(600, 400));
      } else if (target == QStringLiteral("bar")) {
        QTest::mouseClick(form.bottomBar, Qt::LeftButton, {}, QPoint(2, 2));
      } else if (target == QStringLiteral("status")) {
        QTest::mouseClick(form.statusLine, Qt::LeftButton);
      } else if (target == QStringLiteral("grid")) {
        QTest::mouseClick(form.runGrid->viewport(), Qt::LeftButton, {}, QPoint(600, 400));
      } else {
        form.fileMenu->popup(form.mapToGlobal(QPoint(0, 0)));
        form.fileMenu->hide();
      }
      QVERIFY(!form.settingsPanel->isVisible());
      QVERIFY(!form.aboutPanel->isVisible());
      QVERIFY(!form.startPicture->isVisible());
    }
  }

  void settingsStartAtTheirDefaults() {
    MainWindow form;
    const quor::SettingsPanel& s = *form.settingsPanel;
    QCOMPARE(s.levelBar->minimum(), 1);
    QCOMPARE(s.levelBar->maximum(), 9);
    QCOMPARE(s.maxCharsBar->minimum(), 80);
    QCOMPARE(s.maxCharsBar->maximum(), 225);
    QCOMPARE(s.thresholdBar->minimum(), 2);
    QCOMPARE(s.thresholdBar->maximum(), 6);
    QCOMPARE(s.threadsBar->minimum(), 1);
    QCOMPARE(s.threadsBar->maximum(), 32);
    QCOMPARE(s.maxCharsBar->tickInterval(), 10);
    QCOMPARE(s.threadsBar->tickInterval(), 2);
    QCOMPARE(s.levelBar->value(), 5);
    QCOMPARE(s.maxCharsBar->value(), 168);
    QCOMPARE(s.thresholdBar->value(), 3);
    QCOMPARE(s.threadsBar->value(), 8);
    QVERIFY(!s.huffmanOnlyBox->isChecked());
    QCOMPARE(s.levelValue->text(), QStringLiteral("5"));
    QCOMPARE(s.maxCharsValue->text(), QStringLiteral("168"));
    QCOMPARE(s.thresholdValue->text(), QStringLiteral("3"));
    QCOMPARE(s.threadsValue->text(), QStringLiteral("8"));
    for (const QLabel* label : {s.levelValue, s.maxCharsValue, s.thresholdValue}) {
      QCOMPARE(TextColour(label), kGreen);
    }
  }

  void valueLabelsShowThePositionInItsColour_data() {
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("colour");  // "green", "red" or "plain"
    QTest::newRow("level 6") << QStringLiteral("CmpLevel") << 6 << QStringLiteral("red");
    QTest::newRow("level back to 5") << QStringLiteral("CmpLevel") << 5 << QStringLiteral("green");
    QTest::newRow("level 1") << QStringLiteral("CmpLevel") << 1 << QStringLiteral("red");
    QTest::newRow("max chars 80") << QStringLiteral("MaxChars") << 80 << QStringLiteral("red");
    QTest::newRow("max chars back to 168") << QStringLiteral("MaxChars") << 168 << QStringLiteral("green");
    QTest::newRow("threshold 6") << QStringLiteral("Threshold") << 6 << QStringLiteral("red");
    QTest::newRow("threshold back to 3") << QStringLiteral("Threshold") << 3 << QStringLiteral("green");
    QTest::newRow("threads 32") << QStringLiteral("Threads") << 32 << QStringLiteral("plain");
    QTest::newRow("threads back to 8") << QStringLiteral("Threads") << 8 << QStringLiteral("plain");
  }
  void valueLabelsShowThePositionInItsColour() {
    QFETCH(QString, bar);
    QFETCH(int, position);
    QFETCH(QString, colour);
    MainWindow form;
    auto* slider = form.settingsPanel->findChild<QSlider*>(bar + QStringLiteral("TrackBar"));
    auto* label = form.settingsPanel->findChild<QLabel*>(bar + QStringLiteral("DataLabel"));
    QVERIFY(slider && label);
    const QColor plain = form.settingsPanel->threadsLabel->palette().color(QPalette::WindowText);
    // Move away first so that returning to the default is a change as well.
    slider->setValue(position == slider->minimum() ? slider->maximum() : slider->minimum());
    slider->setValue(position);
    QCOMPARE(label->text(), QString::number(position));
    const QColor expected = colour == QStringLiteral("green") ? kGreen : colour == QStringLiteral("red") ? kRed : plain;
    QCOMPARE(TextColour(label), expected);
  }

  // libdeflate brings levels 10 to 12 and takes Huffman-only coding away; zlib takes the
  // levels back down to 9. The choice outlives the window; Default goes back to zlib.
  void deflateLibrarySetsTheLevelRangeAndIsStored() {
    GzipSettings libdeflate;
    libdeflate.backend = DeflateBackendKind::kLibdeflate;
    if (DeflateSettingsProblem(libdeflate)) QSKIP("this build has zlib only");
    {
      MainWindow form;
      quor::SettingsPanel& s = *form.settingsPanel;
      QCOMPARE(s.libraryBox->currentText(), QStringLiteral("zlib"));
      QCOMPARE(s.levelBar->maximum(), 9);
      s.huffmanOnlyBox->setChecked(true);
      s.libraryBox->setCurrentIndex(s.libraryBox->findText(QStringLiteral("libdeflate")));
      QCOMPARE(s.levelBar->maximum(), 12);
      QVERIFY(!s.huffmanOnlyBox->isEnabled() && !s.huffmanOnlyBox->isChecked());
      s.levelBar->setValue(12);
      const CompressSettings run = s.RunSettings(kType2);
      QCOMPARE(run.gzip.level, 12);
      QVERIFY(run.gzip.backend == DeflateBackendKind::kLibdeflate);
      QVERIFY(!DeflateSettingsProblem(run.gzip));
    }
    {
      MainWindow form;
      quor::SettingsPanel& s = *form.settingsPanel;
      QCOMPARE(s.libraryBox->currentText(), QStringLiteral("libdeflate"));
      s.levelBar->setValue(11);
      s.libraryBox->setCurrentIndex(s.libraryBox->findText(QStringLiteral("zlib")));
      QCOMPARE(s.levelBar->value(), 9);
      QVERIFY(s.huffmanOnlyBox->isEnabled());
      QVERIFY(!DeflateSettingsProblem(s.RunSettings(kType2).gzip));
      s.libraryBox->setCurrentIndex(s.libraryBox->findText(QStringLiteral("libdeflate")));
      form.ShowSettingsPanel();
      s.RestoreDefaults();
    }
    QVERIFY(StoredSettings::DeflateLibrary() == DeflateBackendKind::kZlib);
  }

  void defaultRestoresEverySettingAndClosesThePanel() {
    MainWindow form;
    form.show();
    quor::SettingsPanel& s = *form.settingsPanel;
    form.ShowSettingsPanel();
    s.levelBar->setValue(9);
    s.maxCharsBar->setValue(100);
    s.thresholdBar->setValue(5);
    s.threadsBar->setValue(1);
    s.huffmanOnlyBox->setChecked(true);
    QCOMPARE(TextColour(s.maxCharsValue), kRed);

    QTest::mouseClick(s.defaultButton, Qt::LeftButton);
    QCOMPARE(s.threadsBar->value(), 8);
    QCOMPARE(s.thresholdBar->value(), 3);
    QCOMPARE(s.maxCharsBar->value(), 168);
    QCOMPARE(s.levelBar->value(), 5);
    QVERIFY(!s.huffmanOnlyBox->isChecked());
    QCOMPARE(s.levelValue->text(), QStringLiteral("5"));
    QCOMPARE(s.maxCharsValue->text(), QStringLiteral("168"));
    QCOMPARE(s.thresholdValue->text(), QStringLiteral("3"));
    QCOMPARE(s.threadsValue->text(), QStringLiteral("8"));
    for (const QLabel* label : {s.levelValue, s.maxCharsValue, s.thresholdValue}) {
      QCOMPARE(TextColour(label), kGreen);
    }
    QVERIFY(!s.isVisible());
  }

  void defaultAtTheDefaultsOnlyClosesThePanel() {
    MainWindow form;
    form.show();
    form.ShowSettingsPanel();
    QTest::mouseClick(form.settingsPanel->defaultButton, Qt::LeftButton);
    QVERIFY(!form.settingsPanel->isVisible());
    QCOMPARE(form.settingsPanel->levelBar->value(), 5);
    QCOMPARE(TextColour(form.settingsPanel->levelValue), kGreen);
  }

  void panelButtonsLightUpUnderTheMouse_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Default") << QStringLiteral("DefaultPanelBtn");
    QTest::newRow("OK") << QStringLiteral("OkPanelBtn");
  }
  void panelButtonsLightUpUnderTheMouse() {
    QFETCH(QString, button);
    MainWindow form;
    auto* panelButton = form.settingsPanel->findChild<quor::PanelButton*>(button);
    QVERIFY(panelButton);
    const QPalette system = form.settingsPanel->palette();
    const auto colours = [panelButton] {
      return std::pair{panelButton->palette().color(QPalette::Window),
                       panelButton->palette().color(QPalette::WindowText)};
    };
    const auto plain = std::pair{system.color(QPalette::Button), system.color(QPalette::ButtonText)};
    const auto lit = std::pair{system.color(QPalette::Highlight), system.color(QPalette::HighlightedText)};
    QVERIFY(plain != lit);
    QVERIFY(colours() == plain);

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(panelButton, &enter);
    QVERIFY(colours() == lit);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(panelButton, &leave);
    QVERIFY(colours() == plain);
  }

  void startsQuestionGivesTheChosenCodeOrNothing_data() {
    QTest::addColumn<QString>("answer");  // a button's name, or "close"
    QTest::addColumn<int>("code");        // -1: no choice
    QTest::newRow("Type 1.0") << QStringLiteral("Type10Btn") << 1;
    QTest::newRow("Type 2.0") << QStringLiteral("Type20Btn") << 2;
    QTest::newRow("Type 2.X") << QStringLiteral("Type2XBtn") << 0x0102;
    QTest::newRow("closed") << QStringLiteral("close") << -1;
  }
  void startsQuestionGivesTheChosenCodeOrNothing() {
    QFETCH(QString, answer);
    QFETCH(int, code);
    MainWindow form;
    form.show();
    form.russianAction->trigger();
    form.typeDialog->SetFadeStepMs(0);
    ScriptedRunner runner;
    bool marked = true;
    runner.Answer = [&](QDialog& dialog) {
      auto& typeDialog = static_cast<quor::TypeDialog&>(dialog);
      marked = typeDialog.type10Mark->isVisible() || typeDialog.type20Mark->isVisible() || typeDialog.type2XMark->isVisible();
      if (answer == QStringLiteral("close")) {
        dialog.close();
      } else {
        QTest::mouseClick(dialog.findChild<quor::FlatButton*>(answer), Qt::LeftButton);
      }
    };
    form.SetDialogRunner(&runner);

    const std::optional<quint16> chosen = form.AskCompressionType();
    QCOMPARE(runner.Calls, 1);
    QCOMPARE(runner.SeenTitle, QStringLiteral("  Выберите тип сжатия"));
    QVERIFY2(!marked, "a new index must not suggest a type");
    QCOMPARE(chosen.has_value(), code >= 0);
    if (chosen) QCOMPARE(int(*chosen), code);
    form.SetDialogRunner(nullptr);
  }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
