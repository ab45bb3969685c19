// Tests of the main window: first start, the language switch against the published text tables,
// the stored language, the overlays, the settings panel and START's question through a runner.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/main_form.h"
#include "engine/codecs/deflate_backend.h"
#include "tests/gui/temporary_store.h"
#include "ui/about_panel.h"
#include "ui/define_type_form.h"
#include "ui/dialog_runner.h"
#include "ui/flat_button.h"
#include "ui/panel_button.h"
#include "ui/settings_panel.h"
#include "ui/stored_settings.h"

using quor::CompressSettings;
using quor::DeflateBackendKind;
using quor::DeflateSettingsProblem;
using quor::GzipSettings;
using quor::kType2;
using quor::TForm1;
using quor::TStoredSettings;

namespace {

// The colour a value label must have while its slider stands at the default; any other position of
// those sliders calls for kRed.
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

// One text of the window with its wording in both languages. The text is read through a function
// taking the form, not stored as a value, because the same row is read several times from one form
// as its language changes.
struct ExpectedText {
  const char* name;
  // Works on a const form, so reading a text cannot change the window under test.
  std::function<QString(const TForm1&)> actual;
  // The wording expected while Language() is 0; the next field holds the one expected for 1.
  QString english;
  QString russian;
};

// Adds 46 spaces in all, 3 before the text and 43 after it. Both wordings of FTextCanceling are
// built with it, so changing either number also changes the lengths that
// cancelingTextsHaveTheirFullLength expects.
QString Padded(const QString& text) { return QString(3, u' ') + text + QString(43, u' '); }

// Both columns of the window's text tables, as published for translators and testers;
// written out here independently of the program's own table.
const std::vector<ExpectedText>& ExpectedTexts() {
  // Built on the first call and kept until the program ends, so the references that the tests take
  // to single rows stay valid. A new row needs nothing more than its entry here, since the data
  // function makes one test case of each.
  static const std::vector<ExpectedText> rows{
      {"FTextTimeLeft", [](const TForm1& f) { return f.Texts().FTextTimeLeft; }, QStringLiteral("Average Time Left: "),
       QStringLiteral("Примерное время до завершения: ")},
      {"FTextElapsed", [](const TForm1& f) { return f.Texts().FTextElapsed; }, QStringLiteral("Elapsed Time: "),
       QStringLiteral("Затраченное время: ")},
      {"FTextCreatingNew", [](const TForm1& f) { return f.Texts().FTextCreatingNew; }, QStringLiteral("Creating New "),
       QStringLiteral("Создание нового ")},
      {"FTextCanceling", [](const TForm1& f) { return f.Texts().FTextCanceling; },
       Padded(QStringLiteral("C A N C E L I N G . . .  P L E A S E   W A I T")),
       Padded(QStringLiteral("О Т М Е Н Я Е Т С Я . . .  П О Д О Ж Д И Т Е"))},
      {"FTextSelectFolder", [](const TForm1& f) { return f.Texts().FTextSelectFolder; },
       QStringLiteral("Select folder for saving the compressed files"),
       QStringLiteral("Выберите папку для сохранения сжатых файлов")},
      {"FTextNewIndex", [](const TForm1& f) { return f.Texts().FTextNewIndex; }, QStringLiteral("New 05.CMP"),
       QStringLiteral("Новый 05.CMP")},
      {"FTextForbiddenName", [](const TForm1& f) { return f.Texts().FTextForbiddenName; },
       QStringLiteral("Forbidden file name "), QStringLiteral("Недопустимое имя файла ")},
      {"FTextAlreadyAdded", [](const TForm1& f) { return f.Texts().FTextAlreadyAdded; },
       QStringLiteral("This file has been already added ! ! !"), QStringLiteral("Этот файл уже был добавлен ранее ! ! !")},
      {"FTextFilesAdded", [](const TForm1& f) { return f.Texts().FTextFilesAdded; }, QStringLiteral(" File(s) added"),
       QStringLiteral(" файл(ов) добавлено")},
      {"FTextOrReplaced", [](const TForm1& f) { return f.Texts().FTextOrReplaced; }, QStringLiteral(" or replaced"),
       QStringLiteral(" или заменено")},
      {"FTextFilesDeleted", [](const TForm1& f) { return f.Texts().FTextFilesDeleted; },
       QStringLiteral(" File(s) deleted."), QStringLiteral(" файл(ов) удалено")},
      {"FTextOutputFolder", [](const TForm1& f) { return f.Texts().FTextOutputFolder; },
       QStringLiteral("Output Folder: "), QStringLiteral("Выходная папка: ")},
      {"FTextCalculating", [](const TForm1& f) { return f.Texts().FTextCalculating; },
       QStringLiteral("Calculating time . . . "), QStringLiteral("Расчет времени . . . ")},
      {"FTextSelectType", [](const TForm1& f) { return f.Texts().FTextSelectType; },
       QStringLiteral("  Select Compression Type"), QStringLiteral("  Выберите тип сжатия")},

      {"AddFilesBtn", [](const TForm1& f) { return f.AddFilesBtn->text(); }, QStringLiteral("Add File(s)"),
       QStringLiteral("Добавить")},
      {"AddFilesItem", [](const TForm1& f) { return f.AddFilesItem->text(); }, QStringLiteral("Add File(s)"),
       QStringLiteral("Добавить файл(ы)")},
      {"AddFilesinFolderItem", [](const TForm1& f) { return f.AddFilesinFolderItem->text(); },
       QStringLiteral("Add File(s) in Folder"), QStringLiteral("Добавить файл(ы) в папку")},
      {"ExitMenuItem", [](const TForm1& f) { return f.ExitMenuItem->text(); }, QStringLiteral("Exit"),
       QStringLiteral("Выход")},
      {"OutFolderBtn", [](const TForm1& f) { return f.OutFolderBtn->text(); }, QStringLiteral("Out Folder"),
       QStringLiteral("Вых. Папка")},
      {"StartBtn", [](const TForm1& f) { return f.StartBtn->text(); }, QStringLiteral("START"), QStringLiteral("СТАРТ")},
      {"CancelBtn", [](const TForm1& f) { return f.CancelBtn->text(); }, QStringLiteral("CANCEL"),
       QStringLiteral("ОТМЕНА")},
      {"Label1", [](const TForm1& f) { return f.Label1->text(); }, QStringLiteral("Add or drag-and-drop files here"),
       QStringLiteral("Добавьте или перетащите сюда файлы")},
      {"ReadyPanel", [](const TForm1& f) { return f.ReadyPanel->text(); }, QStringLiteral("READY"),
       QStringLiteral("ГОТОВО")},
      {"DeleteFileAction", [](const TForm1& f) { return f.DeleteFileAction->text(); }, QStringLiteral("Delete"),
       QStringLiteral("Удалить")},
      {"UndoAction", [](const TForm1& f) { return f.UndoAction->text(); }, QStringLiteral("Undo"),
       QStringLiteral("Отменить")},
      {"FileMenuItem", [](const TForm1& f) { return f.FileMenuItem->title(); }, QStringLiteral("File"),
       QStringLiteral("Файл")},
      {"EditMenuItem", [](const TForm1& f) { return f.EditMenuItem->title(); }, QStringLiteral("Edit"),
       QStringLiteral("Правка")},
      {"SettingsMenuItem", [](const TForm1& f) { return f.SettingsMenuItem->text(); }, QStringLiteral("Settings"),
       QStringLiteral("Настройки")},
      {"AboutMenuItem", [](const TForm1& f) { return f.AboutMenuItem->text(); }, QStringLiteral("About"),
       QStringLiteral("О программе")},
      {"CreateNewMenuItem", [](const TForm1& f) { return f.CreateNewMenuItem->text(); }, QStringLiteral("Create New"),
       QStringLiteral("Создать новый")},
      {"OpenCmpMenuItem", [](const TForm1& f) { return f.OpenCmpMenuItem->text(); }, QStringLiteral("Open 05.CMP"),
       QStringLiteral("Открыть 05.CMP")},
      {"CmpLevelLabel", [](const TForm1& f) { return f.SettingsPanel->CmpLevelLabel->text(); },
       QStringLiteral("Compression Level (Type 2)"), QStringLiteral("Степень сжатия (Тип 2)")},
      {"HoffmanCheckBox", [](const TForm1& f) { return f.SettingsPanel->HoffmanCheckBox->text(); },
       QStringLiteral(" Hoffman algorittm (Type 2)"), QStringLiteral("Алгоритм Хоффмана (Тип 2)")},
      {"DeflateLabel", [](const TForm1& f) { return f.SettingsPanel->DeflateLabel->text(); },
       QStringLiteral("Library (Type 2)"), QStringLiteral("Библиотека (Тип 2)")},
      {"MaxCharsLabel", [](const TForm1& f) { return f.SettingsPanel->MaxCharsLabel->text(); },
       QStringLiteral("Maximum Chars (Type 1)"), QStringLiteral("Длина словаря (Тип 1)")},
      {"ThresholdLabel", [](const TForm1& f) { return f.SettingsPanel->ThresholdLabel->text(); },
       QStringLiteral("Threshold (Type 1)"), QStringLiteral("Порог (Тип 1)")},
      {"ThreadsLabel", [](const TForm1& f) { return f.SettingsPanel->ThreadsLabel->text(); },
       QStringLiteral("Number of Threads"), QStringLiteral("Количество потоков")},
      {"DefaultPanelBtn", [](const TForm1& f) { return f.SettingsPanel->DefaultPanelBtn->text(); },
       QStringLiteral("Default"), QStringLiteral("По умолчанию")},
      // The list's root of a new index follows the language too.
      {"root node", [](const TForm1& f) { return f.RootNode()->text(0); }, QStringLiteral("New 05.CMP"),
       QStringLiteral("Новый 05.CMP")},
  };
  // Returned by reference to the one table, so the row numbers handed out by the data function fit
  // the table the test reads later.
  return rows;
}

// Answers the type dialog the way a test asks, instead of a person.
class TScriptedRunner : public quor::TDialogRunner {
 public:
  // Must be set before the form asks its question: Exec calls it without checking, and calling an
  // empty std::function throws.
  std::function<void(QDialog&)> Answer;
  // The dialog's title as it stood when Exec was entered, kept so that a test can check it after
  // the dialog is gone from the screen.
  QString SeenTitle;
  // Counts the dialogs run, so a test can tell one question from none or from a repeated one.
  int Calls = 0;

  // Runs no event loop: the dialog is shown, Answer acts on it at once, and whatever result it
  // leaves is returned. A test therefore cannot hang waiting for a person, but Answer has to
  // finish the dialog within its own call.
  int Exec(QDialog& dialog) override {
    ++Calls;
    SeenTitle = dialog.windowTitle();
    // Clears what an earlier run may have left, so a dialog that Answer does not finish returns 0,
    // the same value as a rejected QDialog.
    dialog.setResult(0);
    // Shown before Answer runs, because Answer clicks buttons and asks labels whether they are
    // visible, and a child of a hidden dialog never counts as visible.
    dialog.show();
    Answer(dialog);
    return dialog.result();
  }
};

}  // namespace

// Each test builds its own window on the stack, and init gives it a new store beforehand, so no
// test relies on another having run. A function ending in _data fills the table for the test of
// the same name, which then runs once for each row.
class TestMainForm : public QObject {
  Q_OBJECT

 private:
  // Lives through one whole test, longer than the windows in it, so a second window can read what
  // the first one stored.
  std::unique_ptr<TemporaryStore> FStore;

  // QSettings can be neither copied nor moved, so this works only because the object is returned
  // directly into the caller's place. Each call gives a new object, which reads the store as it is
  // then.
  QSettings RawStore() const { return FStore->Values(); }

  // The text colour from the label's own palette; a colour set in another way, such as by a style
  // sheet, would not show here.
  static QColor TextColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

 private slots:
  // Qt Test calls this before every test function and again before every row of a data-driven one.
  // If the check fails, the test function itself is not run.
  void init() {
    FStore = std::make_unique<TemporaryStore>();
    QVERIFY(FStore->isValid());
  }

  // With nothing stored the language has to come out as 0. The checks take the window straight
  // after show(), before any command, so they fix the state that the other tests start from.
  void firstStartComesUpInEnglishWithTheDropHint() {
    TForm1 form;
    form.show();
    QCOMPARE(form.Language(), 0);
    QCOMPARE(form.windowTitle(), QStringLiteral("Quor Compressor"));
    QCOMPARE(form.Label1->text(), QStringLiteral("Add or drag-and-drop files here"));
    QCOMPARE(form.RootNode()->text(0), QStringLiteral("New 05.CMP"));
    QCOMPARE(form.TreeView1->topLevelItemCount(), 1);
    QCOMPARE(form.RootNode()->childCount(), 0);
    QVERIFY(form.StartPanel->isVisible());
    // The element type is spelled out because the widgets have different classes, from which no
    // common list type could be deduced. On failure the object name tells which of the five was
    // visible.
    for (QWidget* hidden : std::initializer_list<QWidget*>{form.StringGrid1, form.ReadyPanel, form.FilesAddedPanel,
                                                           form.SettingsPanel, form.AboutPanel}) {
      QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
    }
    QVERIFY(form.TreeView1->isVisible());
    QVERIFY(form.AddFilesBtn->isEnabled());
    QVERIFY(form.OutFolderBtn->isEnabled());
    QVERIFY(!form.StartBtn->isEnabled());
    QVERIFY(!form.CancelBtn->isEnabled());
    QVERIFY(!form.Timer1.isActive());
    QVERIFY(!form.Timer2.isActive());
    QVERIFY(form.acceptDrops());
    QCOMPARE(form.IndexType(), 0);
    // The type dialog exists from the start and is only hidden, which is why tests can set it up
    // before a question is asked.
    QVERIFY(form.DefineTypeForm != nullptr);
    QVERIFY(!form.DefineTypeForm->isVisible());
    // The start picture lies over the list, inside the work area.
    QVERIFY(form.WorkArea->rect().contains(form.StartPanel->geometry()));
  }

  // The first column is an object name, not a caption: the test looks the widget up by it, so
  // renaming an object breaks its row. A dimension of -1 is not checked.
  void controlsHaveTheirDesignedSizes_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QSize>("size");  // -1: the window's layout decides
    // The width of 771 comes back in the rows for Panel1 and Panel3: both bars span the whole
    // client area.
    QTest::newRow("client area") << QStringLiteral("ClientArea") << QSize(771, 667);
    QTest::newRow("start picture") << QStringLiteral("StartPanel") << QSize(514, 514);
    QTest::newRow("READY panel") << QStringLiteral("ReadyPanel") << QSize(297, 101);
    QTest::newRow("settings panel") << QStringLiteral("SettingsPanel") << QSize(217, 402);
    QTest::newRow("About panel") << QStringLiteral("AboutPanel") << QSize(177, 177);
    QTest::newRow("About picture") << QStringLiteral("PictureImage") << QSize(73, 76);
    QTest::newRow("bottom bar") << QStringLiteral("Panel1") << QSize(771, 33);
    QTest::newRow("progress strip") << QStringLiteral("Panel3") << QSize(771, 31);
    // Only the width is fixed; bottomBarsAreLaidOutAsDesigned counts on the same 50 pixels when it
    // works out the least width of the progress bar.
    QTest::newRow("status bar panel") << QStringLiteral("StatusBar1") << QSize(50, -1);
    QTest::newRow("Add File(s)") << QStringLiteral("AddFilesBtn") << QSize(75, 25);
    QTest::newRow("Out Folder") << QStringLiteral("OutFolderBtn") << QSize(75, 25);
    QTest::newRow("START") << QStringLiteral("StartBtn") << QSize(75, 25);
    QTest::newRow("CANCEL") << QStringLiteral("CancelBtn") << QSize(75, 25);
    QTest::newRow("level bar") << QStringLiteral("CmpLevelTrackBar") << QSize(209, 25);
    QTest::newRow("max chars bar") << QStringLiteral("MaxCharsTrackBar") << QSize(209, 25);
    QTest::newRow("threshold bar") << QStringLiteral("ThresholdTrackBar") << QSize(209, 25);
    QTest::newRow("threads bar") << QStringLiteral("ThreadsTrackBar") << QSize(209, 25);
    // Only the height is fixed for the two panel buttons; their width is left to the layout.
    QTest::newRow("Default button") << QStringLiteral("DefaultPanelBtn") << QSize(-1, 33);
    QTest::newRow("OK button") << QStringLiteral("OkPanelBtn") << QSize(-1, 33);
  }
  void controlsHaveTheirDesignedSizes() {
    QFETCH(QString, control);
    QFETCH(QSize, size);
    TForm1 form;
    form.show();
    // Sizes are read only after the window is up, since layouts give widgets their final geometry
    // when it is shown.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Searches all descendants, so a control is found however deeply it is nested. A name that
    // matches nothing gives null, caught on the next line before the pointer is used.
    const QWidget* widget = form.findChild<QWidget*>(control);
    QVERIFY2(widget, qPrintable(control));
    // Each dimension is judged by itself: for a size of (50, -1) the width is compared and the
    // height is skipped, for (-1, 33) the other way round.
    if (size.width() >= 0) QCOMPARE(widget->width(), size.width());
    if (size.height() >= 0) QCOMPARE(widget->height(), size.height());
  }

  // Checks how the bars lie relative to each other and to the window's edges, with a little room
  // for margins, rather than exact positions for each control.
  void bottomBarsAreLaidOutAsDesigned() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // y plus height is the first line below a widget, so equality here means that the two bars
    // touch with neither gap nor overlap; the next check does the same for the lower bar and the
    // window's bottom.
    QCOMPARE(form.Panel1->y() + form.Panel1->height(), form.Panel3->y());
    QCOMPARE(form.Panel3->y() + form.Panel3->height(), form.centralWidget()->height());
    // The status line at the left, then the four buttons from left to right at the right.
    QVERIFY(form.Label1->x() < form.AddFilesBtn->x());
    QVERIFY(form.AddFilesBtn->x() < form.OutFolderBtn->x());
    QVERIFY(form.OutFolderBtn->x() < form.StartBtn->x());
    QVERIFY(form.StartBtn->x() < form.CancelBtn->x());
    // The right edge must lie within about 10 pixels of the bar's end: with the designed width of
    // 771, right() has to be above 761.
    QVERIFY(form.CancelBtn->geometry().right() > form.Panel1->width() - 10);
    // The progress bar takes the width that the status bar panel leaves at the right.
    QVERIFY(form.ProgressBar1->geometry().right() < form.StatusBar1->x());
    QVERIFY(form.StatusBar1->geometry().right() > form.Panel3->width() - 10);
    // 50 pixels go to the status bar panel and fewer than 20 to gaps and margins, so with a strip
    // 771 wide the progress bar must be wider than 701.
    QVERIFY(form.ProgressBar1->width() > form.Panel3->width() - 50 - 20);
    QCOMPARE(form.StatusBar1->alignment(), Qt::AlignCenter);
  }

  void fontsAndColoursAreAsDesigned() {
    TForm1 form;
    // families() gives the fonts asked for, not the one found on the machine, so this holds even
    // where Tahoma is not installed. The first entry counts; later ones would be fallbacks.
    QCOMPARE(form.font().families().value(0), QStringLiteral("Tahoma"));
    // pixelSize() is -1 for a font set in points, so this also checks that the size was given in
    // pixels.
    QCOMPARE(form.font().pixelSize(), 11);
    QCOMPARE(form.Label1->font().families().value(0), QStringLiteral("Tahoma"));
    QCOMPARE(form.Label1->font().pixelSize(), 13);
    QCOMPARE(form.ReadyPanel->font().families().value(0), QStringLiteral("Segoe Print"));
    QCOMPARE(form.ReadyPanel->font().pixelSize(), 40);
    QCOMPARE(form.ReadyPanel->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(form.ReadyPanel->palette().color(QPalette::Window), QColor(0, 168, 168));
    // Without this a plain child widget does not paint its palette's Window colour, and the colour
    // checked above would never be seen.
    QVERIFY(form.ReadyPanel->autoFillBackground());
  }

  void menusHoldTheirItemsInOrder() {
    TForm1 form;
    // Turns a menu into a list that can be compared in one step. A separator becomes "-", a
    // submenu gives the name of its QMenu, because that is where the name is set, and an ordinary
    // command gives its own.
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
    QCOMPARE(names(form.FileMenuItem->actions()),
             (QStringList{QStringLiteral("CreateNewMenuItem"), QStringLiteral("OpenCmpMenuItem"), QStringLiteral("-"),
                          QStringLiteral("AddFilesItem"), QStringLiteral("AddFilesinFolderItem"), QStringLiteral("-"),
                          QStringLiteral("ExitMenuItem")}));
    // One list for both the Edit menu and the context menu, which must offer the same commands in
    // the same order.
    const QStringList editCommands{QStringLiteral("DeleteFileAction"), QStringLiteral("-"),
                                   QStringLiteral("UndoAction")};
    QCOMPARE(names(form.EditMenuItem->actions()), editCommands);
    QCOMPARE(names(form.PopupMenu1->actions()), editCommands);
    // The number each language command carries is the one that Language() reports after it is
    // triggered.
    QCOMPARE(form.EnglishMenuItem->data().toInt(), 0);
    QCOMPARE(form.RusMenuItem->data().toInt(), 1);
    // Pictures 0 and 1 of the list also stand beside the two index commands.
    QCOMPARE(form.CreateNewMenuItem->icon().cacheKey(), form.ImageList1[0].cacheKey());
    // Equal cache keys mean that both icons share the same picture data, which is stricter than
    // looking alike: the same file loaded a second time would have another key.
    QCOMPARE(form.OpenCmpMenuItem->icon().cacheKey(), form.ImageList1[1].cacheKey());
  }

  // The inner block destroys the window before the store is read, so writes made on closing or in
  // the destructor would both be seen.
  void firstCloseStoresLanguageZeroAndNothingElse() {
    {
      TForm1 form;
      form.show();
      QVERIFY(form.close());
      // Drops are accepted from the start and must be refused once the window has closed.
      QVERIFY(!form.acceptDrops());
    }
    QSettings store = RawStore();
    // Compares the whole list of keys, so any other setting written without the user having chosen
    // it makes the test fail.
    QCOMPARE(store.allKeys(), QStringList{QStringLiteral("Language")});
    QCOMPARE(store.value(QStringLiteral("Language")).toInt(), 0);
  }

  // Exit has to store the language just as closing does; the language is set to 1 first because a
  // stored 0 could not be told from the value read when the key is missing.
  void exitRunsTheCloseRequest() {
    TForm1 form;
    form.show();
    form.SetLanguage(1);
    form.ExitMenuItem->trigger();
    QVERIFY(!form.isVisible());
    QCOMPARE(RawStore().value(QStringLiteral("Language")).toInt(), 1);
  }

  // Passes only the row number, since the table itself holds functions, and uses the name as the
  // label of the case in the test report.
  void switchingLanguageChangesEveryText_data() {
    QTest::addColumn<int>("row");
    const auto& rows = ExpectedTexts();
    for (std::size_t i = 0; i < rows.size(); ++i) QTest::newRow(rows[i].name) << int(i);
  }
  // Goes from English to Russian and back, so a text that is changed in one direction only is
  // caught too. The menu commands are triggered instead of calling SetLanguage, which also tests
  // their connections.
  void switchingLanguageChangesEveryText() {
    QFETCH(int, row);
    const ExpectedText& expected = ExpectedTexts()[static_cast<std::size_t>(row)];
    TForm1 form;
    QCOMPARE(expected.actual(form), expected.english);
    form.RusMenuItem->trigger();
    QCOMPARE(form.Language(), 1);
    QCOMPARE(expected.actual(form), expected.russian);
    form.EnglishMenuItem->trigger();
    QCOMPARE(form.Language(), 0);
    QCOMPARE(expected.actual(form), expected.english);
  }

  void cancelingTextsHaveTheirFullLength() {
    TForm1 form;
    // The English wording has 46 characters, and the padding adds 3 + 43 = 46, which makes 92.
    QCOMPARE(form.Texts().FTextCanceling.size(), 92);
    form.SetLanguage(1);
    // The Russian wording has 44 characters, so with the same padding the length is 90. Both rely
    // on the run of spaces at the end, which is easily lost when the text is edited.
    QCOMPARE(form.Texts().FTextCanceling.size(), 90);
  }

  // Checks in Russian the texts that no table row covers: names, standards and captions that must
  // not be translated. The language menu items each stay in their own language, so that a reader
  // can find the one they know.
  void textsOutsideTheTablesStayInEitherLanguage() {
    TForm1 form;
    form.SetLanguage(1);
    QCOMPARE(form.windowTitle(), QStringLiteral("Quor Compressor"));
    QCOMPARE(form.EnglishMenuItem->text(), QStringLiteral("English"));
    QCOMPARE(form.RusMenuItem->text(), QStringLiteral("Русский"));
    QCOMPARE(form.SettingsPanel->OkPanelBtn->text(), QStringLiteral("OK"));
    QCOMPARE(form.AboutPanel->CompatibleLabel->text(), QStringLiteral("AISIN  and DENSO compatible"));
    QCOMPARE(form.DefineTypeForm->Type10Btn->text(), QStringLiteral("Type 1.0 - Denso, Generation 5, 6"));
    QCOMPARE(form.DefineTypeForm->Type20Btn->text(), QStringLiteral("Type 2.0 - Aisin, Generation 5"));
    QCOMPARE(form.DefineTypeForm->Type2XBtn->text(), QStringLiteral("Type 2.X - Aisin, Generation 6"));
  }

  // Any stored value other than 0 shows Russian, yet the number itself is kept: it must not be
  // turned into 1 either in Language() or when it is written back.
  void storedLanguageSevenGivesRussianAndIsWrittenBackAsSeven() {
    // The temporary settings object is destroyed at the end of this statement, which writes the
    // value out before the window is built and reads it.
    RawStore().setValue(QStringLiteral("Language"), 7);
    {
      TForm1 form;
      form.show();
      QCOMPARE(form.Language(), 7);
      QCOMPARE(form.StartBtn->text(), QStringLiteral("СТАРТ"));
      QCOMPARE(form.RootNode()->text(0), QStringLiteral("Новый 05.CMP"));
      QCOMPARE(form.Texts().FTextSelectType, QStringLiteral("  Выберите тип сжатия"));
      // The place for Russian, 95 and not 65, shows that starting with a stored language also
      // positions the overlays, not only a later switch.
      QCOMPARE(form.SettingsPanel->x(), 95);
      form.close();
    }
    QCOMPARE(RawStore().value(QStringLiteral("Language")).toInt(), 7);
  }

  // The first window is gone before the second is built, so the language can reach the second one
  // only through the store.
  void chosenRussianIsStoredAndComesBackAtTheNextStart() {
    {
      TForm1 form;
      form.show();
      form.RusMenuItem->trigger();
      form.close();
    }
    QCOMPARE(RawStore().value(QStringLiteral("Language")).toInt(), 1);
    TForm1 next;
    QCOMPARE(next.Language(), 1);
    QCOMPARE(next.Label1->text(), QStringLiteral("Добавьте или перетащите сюда файлы"));
  }

  // Nothing but the root's text is changed here, so that text alone must keep the switch from
  // renaming it. While it still reads as a new index, it follows the language, as the "root node"
  // row of the table checks.
  void openedIndexRootKeepsItsNameAcrossSwitches() {
    TForm1 form;
    form.RootNode()->setText(0, QStringLiteral("05.CMP"));
    form.SetLanguage(1);
    QCOMPARE(form.RootNode()->text(0), QStringLiteral("05.CMP"));
    form.SetLanguage(0);
    QCOMPARE(form.RootNode()->text(0), QStringLiteral("05.CMP"));
  }

  // The left edges differ by language, and the row for 7 repeats the numbers for 1 because every
  // value except 0 is shown as Russian.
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
    TForm1 form;
    form.show();
    // Starts from the opposite language so that every row makes a real change: row 0 comes from 1,
    // rows 1 and 7 come from 0.
    form.SetLanguage(language == 0 ? 1 : 0);
    // Puts the window into a state that the switch has to undo: another text in the status line
    // and an open panel. Without it the checks below would hold even if the switch did nothing to
    // them.
    form.Label1->setText(QStringLiteral("Output Folder: /maps/out"));
    form.SettingsMenuItemClick();
    QVERIFY(form.SettingsPanel->isVisible());

    form.SetLanguage(language);
    QCOMPARE(form.Language(), language);
    QCOMPARE(form.Label1->text(), hint);
    // The position can be checked while the panel is hidden, because the switch moves the overlays
    // as well as hiding them.
    QCOMPARE(form.SettingsPanel->pos(), QPoint(settingsLeft, 0));
    QCOMPARE(form.AboutPanel->pos(), QPoint(aboutLeft, 0));
    QVERIFY(!form.SettingsPanel->isVisible());
    QVERIFY(!form.AboutPanel->isVisible());
  }

  // Opens the panels in the order settings, About, settings, so each of them is seen both
  // replacing the other and being replaced.
  void settingsAndAboutNeverShowTogether() {
    TForm1 form;
    form.show();
    form.SettingsMenuItem->trigger();
    QVERIFY(form.SettingsPanel->isVisible());
    QVERIFY(!form.AboutPanel->isVisible());
    QVERIFY(!form.StartPanel->isVisible());

    form.AboutMenuItem->trigger();
    QVERIFY(form.AboutPanel->isVisible());
    QVERIFY(!form.SettingsPanel->isVisible());

    form.SettingsMenuItem->trigger();
    QVERIFY(form.SettingsPanel->isVisible());
    QVERIFY(!form.AboutPanel->isVisible());
    // The start picture does not come back once it is gone.
    form.SetLanguage(0);
    QVERIFY(!form.StartPanel->isVisible());
  }

  // English is already the language here, so the command changes no text but must still count as a
  // first action and take the picture away.
  void languageMenuHidesTheStartPicture() {
    TForm1 form;
    form.show();
    form.EnglishMenuItem->trigger();
    QVERIFY(!form.StartPanel->isVisible());
    QCOMPARE(form.Language(), 0);
  }

  // Each word chooses a branch in the test below. A new word needs a branch of its own, since one
  // that is not recognised ends up in the last branch, which opens the File menu.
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
    TForm1 form;
    form.show();
    // Both panels are tried in one window, About first, so the second pass also starts from what
    // the first one left behind.
    for (QAction* overlay : {form.AboutMenuItem, form.SettingsMenuItem}) {
      // The grid is hidden in a new window and has to be shown before it can be clicked.
      if (target == QStringLiteral("grid")) form.StringGrid1->show();
      overlay->trigger();
      QVERIFY(form.SettingsPanel->isVisible() || form.AboutPanel->isVisible());
      if (target == QStringLiteral("ok")) {
        // This leaves About open, which does no harm: the settings command of the next pass hides
        // it.
        if (!form.SettingsPanel->isVisible()) continue;  // OK sits on the settings panel only
        QTest::mouseClick(form.SettingsPanel->OkPanelBtn, Qt::LeftButton);
      } else if (target == QStringLiteral("list")) {
        // Lies to the right of both overlays: in English the settings panel ends at 65 + 217 = 282
        // and About at 233 + 177 = 410.
        QTest::mouseClick(form.TreeView1->viewport(), Qt::LeftButton, {}, QPoint(600, 400));
      } else if (target == QStringLiteral("bar")) {
        // Names a point near the corner, because without one QTest clicks the middle of the
        // widget.
        QTest::mouseClick(form.Panel1, Qt::LeftButton, {}, QPoint(2, 2));
      } else if (target == QStringLiteral("status")) {
        QTest::mouseClick(form.Label1, Qt::LeftButton);
      } else if (target == QStringLiteral("grid")) {
        QTest::mouseClick(form.StringGrid1->viewport(), Qt::LeftButton, {}, QPoint(600, 400));
      } else {
        // popup() returns at once, whereas exec() would wait for a choice and block the test. The
        // menu is hidden again so that the next pass does not start with it open.
        form.FileMenuItem->popup(form.mapToGlobal(QPoint(0, 0)));
        form.FileMenuItem->hide();
      }
      QVERIFY(!form.SettingsPanel->isVisible());
      QVERIFY(!form.AboutPanel->isVisible());
      QVERIFY(!form.StartPanel->isVisible());
    }
  }

  // The numbers expected here are those that the tests of the Default button expect again, so a
  // changed default has to be changed in all of them.
  void settingsStartAtTheirDefaults() {
    TForm1 form;
    const quor::TSettingsPanel& s = *form.SettingsPanel;
    QCOMPARE(s.CmpLevelTrackBar->minimum(), 1);
    // The upper limit for zlib, the library chosen when nothing is stored; choosing another
    // library can move it.
    QCOMPARE(s.CmpLevelTrackBar->maximum(), 9);
    QCOMPARE(s.MaxCharsTrackBar->minimum(), 80);
    QCOMPARE(s.MaxCharsTrackBar->maximum(), 225);
    QCOMPARE(s.ThresholdTrackBar->minimum(), 2);
    QCOMPARE(s.ThresholdTrackBar->maximum(), 6);
    QCOMPARE(s.ThreadsTrackBar->minimum(), 1);
    QCOMPARE(s.ThreadsTrackBar->maximum(), 32);
    QCOMPARE(s.MaxCharsTrackBar->tickInterval(), 10);
    QCOMPARE(s.ThreadsTrackBar->tickInterval(), 2);
    QCOMPARE(s.CmpLevelTrackBar->value(), 5);
    QCOMPARE(s.MaxCharsTrackBar->value(), 168);
    QCOMPARE(s.ThresholdTrackBar->value(), 3);
    QCOMPARE(s.ThreadsTrackBar->value(), 8);
    QVERIFY(!s.HoffmanCheckBox->isChecked());
    QCOMPARE(s.CmpLevelDataLabel->text(), QStringLiteral("5"));
    QCOMPARE(s.MaxCharsDataLabel->text(), QStringLiteral("168"));
    QCOMPARE(s.ThresholdDataLabel->text(), QStringLiteral("3"));
    QCOMPARE(s.ThreadsDataLabel->text(), QStringLiteral("8"));
    // The label for the threads is left out because it keeps the plain colour at every position,
    // its default included.
    for (const QLabel* label : {s.CmpLevelDataLabel, s.MaxCharsDataLabel, s.ThresholdDataLabel}) {
      QCOMPARE(TextColour(label), kGreen);
    }
  }

  // The first column is the common start of two object names: "CmpLevel" leads to CmpLevelTrackBar
  // and CmpLevelDataLabel. For each of the three coloured bars there is a row for the default and
  // at least one away from it.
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
    TForm1 form;
    auto* slider = form.SettingsPanel->findChild<QSlider*>(bar + QStringLiteral("TrackBar"));
    auto* label = form.SettingsPanel->findChild<QLabel*>(bar + QStringLiteral("DataLabel"));
    QVERIFY(slider && label);
    // Taken from a caption that is never coloured, since the plain text colour depends on the
    // system's palette and cannot be written down as a number.
    const QColor plain = form.SettingsPanel->ThreadsLabel->palette().color(QPalette::WindowText);
    // Move away first so that returning to the default is a change as well.
    slider->setValue(position == slider->minimum() ? slider->maximum() : slider->minimum());
    // A slider reports only real changes of its value. Level 5 is reached from 1, the minimum;
    // level 1, being the minimum itself, is reached from 9.
    slider->setValue(position);
    QCOMPARE(label->text(), QString::number(position));
    const QColor expected = colour == QStringLiteral("green") ? kGreen : colour == QStringLiteral("red") ? kRed : plain;
    QCOMPARE(TextColour(label), expected);
  }

  // libdeflate brings levels 10 to 12 and takes Huffman-only coding away; zlib takes the
  // levels back down to 9. The choice outlives the window; Default goes back to zlib.
  void deflateLibrarySetsTheLevelRangeAndIsStored() {
    // Asks the engine whether it accepts settings that name libdeflate. An answer that holds a
    // problem means the library is not built in, and the test is skipped instead of failing.
    GzipSettings libdeflate;
    libdeflate.backend = DeflateBackendKind::kLibdeflate;
    if (DeflateSettingsProblem(libdeflate)) QSKIP("this build has zlib only");
    {
      TForm1 form;
      quor::TSettingsPanel& s = *form.SettingsPanel;
      QCOMPARE(s.DeflateComboBox->currentText(), QStringLiteral("zlib"));
      QCOMPARE(s.CmpLevelTrackBar->maximum(), 9);
      // Ticked first so that the change of library has a tick to clear; otherwise the check below
      // would prove only that the box is disabled.
      s.HoffmanCheckBox->setChecked(true);
      // The entry is looked up by its text, so the order in the list does not matter.
      s.DeflateComboBox->setCurrentIndex(s.DeflateComboBox->findText(QStringLiteral("libdeflate")));
      QCOMPARE(s.CmpLevelTrackBar->maximum(), 12);
      QVERIFY(!s.HoffmanCheckBox->isEnabled() && !s.HoffmanCheckBox->isChecked());
      s.CmpLevelTrackBar->setValue(12);
      // Follows the values from the controls into the settings for a run, and then puts them to
      // the same engine check that decided whether to skip.
      const CompressSettings run = s.RunSettings(kType2);
      QCOMPARE(run.gzip.level, 12);
      QVERIFY(run.gzip.backend == DeflateBackendKind::kLibdeflate);
      QVERIFY(!DeflateSettingsProblem(run.gzip));
    }
    {
      TForm1 form;
      quor::TSettingsPanel& s = *form.SettingsPanel;
      // The first window was destroyed without close(), so the choice must have been stored when
      // it was made, not as part of the close request that stores the language.
      QCOMPARE(s.DeflateComboBox->currentText(), QStringLiteral("libdeflate"));
      s.CmpLevelTrackBar->setValue(11);
      s.DeflateComboBox->setCurrentIndex(s.DeflateComboBox->findText(QStringLiteral("zlib")));
      // Level 11 is above zlib's range and comes down to the new maximum, 9, not to the default of
      // 5.
      QCOMPARE(s.CmpLevelTrackBar->value(), 9);
      QVERIFY(s.HoffmanCheckBox->isEnabled());
      QVERIFY(!DeflateSettingsProblem(s.RunSettings(kType2).gzip));
      // Chooses libdeflate once more, so that Default really has a library to change back.
      s.DeflateComboBox->setCurrentIndex(s.DeflateComboBox->findText(QStringLiteral("libdeflate")));
      form.SettingsMenuItemClick();
      s.DefaultPanelBtnClick();
    }
    // Read from the store after the window is gone, which shows that Default stores its choice as
    // well and does not just change the list on the panel.
    QVERIFY(TStoredSettings::DeflateLibrary() == DeflateBackendKind::kZlib);
  }

  // Every control is first moved away from its default; one left where it was would pass even if
  // the button forgot it.
  void defaultRestoresEverySettingAndClosesThePanel() {
    TForm1 form;
    form.show();
    quor::TSettingsPanel& s = *form.SettingsPanel;
    form.SettingsMenuItemClick();
    s.CmpLevelTrackBar->setValue(9);
    s.MaxCharsTrackBar->setValue(100);
    s.ThresholdTrackBar->setValue(5);
    s.ThreadsTrackBar->setValue(1);
    s.HoffmanCheckBox->setChecked(true);
    // Confirms that the colour really had changed, so that the green found after the click is a
    // return and not the colour from the start.
    QCOMPARE(TextColour(s.MaxCharsDataLabel), kRed);

    QTest::mouseClick(s.DefaultPanelBtn, Qt::LeftButton);
    QCOMPARE(s.ThreadsTrackBar->value(), 8);
    QCOMPARE(s.ThresholdTrackBar->value(), 3);
    QCOMPARE(s.MaxCharsTrackBar->value(), 168);
    QCOMPARE(s.CmpLevelTrackBar->value(), 5);
    QVERIFY(!s.HoffmanCheckBox->isChecked());
    QCOMPARE(s.CmpLevelDataLabel->text(), QStringLiteral("5"));
    QCOMPARE(s.MaxCharsDataLabel->text(), QStringLiteral("168"));
    QCOMPARE(s.ThresholdDataLabel->text(), QStringLiteral("3"));
    QCOMPARE(s.ThreadsDataLabel->text(), QStringLiteral("8"));
    for (const QLabel* label : {s.CmpLevelDataLabel, s.MaxCharsDataLabel, s.ThresholdDataLabel}) {
      QCOMPARE(TextColour(label), kGreen);
    }
    QVERIFY(!s.isVisible());
  }

  // No value changes here, so no slider sends a signal. The panel has to be closed by the button
  // itself and not as a consequence of a changed value.
  void defaultAtTheDefaultsOnlyClosesThePanel() {
    TForm1 form;
    form.show();
    form.SettingsMenuItemClick();
    QTest::mouseClick(form.SettingsPanel->DefaultPanelBtn, Qt::LeftButton);
    QVERIFY(!form.SettingsPanel->isVisible());
    QCOMPARE(form.SettingsPanel->CmpLevelTrackBar->value(), 5);
    QCOMPARE(TextColour(form.SettingsPanel->CmpLevelDataLabel), kGreen);
  }

  void panelButtonsLightUpUnderTheMouse_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Default") << QStringLiteral("DefaultPanelBtn");
    QTest::newRow("OK") << QStringLiteral("OkPanelBtn");
  }
  void panelButtonsLightUpUnderTheMouse() {
    QFETCH(QString, button);
    TForm1 form;
    auto* panelButton = form.SettingsPanel->findChild<quor::TPanelButton*>(button);
    // Looks for the class as well as the name, so a button of another class under this name counts
    // as missing.
    QVERIFY(panelButton);
    const QPalette system = form.SettingsPanel->palette();
    // Reads the palette anew at each call; a pair of colours stored once would not show the
    // changes made by the events.
    const auto colours = [panelButton] {
      return std::pair{panelButton->palette().color(QPalette::Window),
                       panelButton->palette().color(QPalette::WindowText)};
    };
    const auto plain = std::pair{system.color(QPalette::Button), system.color(QPalette::ButtonText)};
    const auto lit = std::pair{system.color(QPalette::Highlight), system.color(QPalette::HighlightedText)};
    // If a system used the same colours for both states, the checks below would prove nothing, so
    // the test fails here instead.
    QVERIFY(plain != lit);
    QVERIFY(colours() == plain);

    // The event is made by hand and sent directly, so the outcome does not depend on where the
    // real mouse pointer is. sendEvent returns only after the button has handled it.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(panelButton, &enter);
    QVERIFY(colours() == lit);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(panelButton, &leave);
    QVERIFY(colours() == plain);
  }

  // The codes are the values the form hands back for each button; 0x0102 is 258 and so needs more
  // than one byte. Since a real code is never negative, -1 can stand for no choice.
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
    TForm1 form;
    form.show();
    // Switches to Russian first, so the title checked below also shows that the dialog follows the
    // language.
    form.RusMenuItem->trigger();
    form.DefineTypeForm->SetFadeStepMs(0);
    TScriptedRunner runner;
    // Starts as true, so the check below fails if the answer is never called, instead of passing
    // without having looked.
    bool marked = true;
    runner.Answer = [&](QDialog& dialog) {
      // Holds only because the question is asked with the type form; a runner used for other
      // dialogs would have to check the class first.
      auto& typeForm = static_cast<quor::TDefineTypeForm&>(dialog);
      marked = typeForm.Label1->isVisible() || typeForm.Label2->isVisible() || typeForm.Label3->isVisible();
      if (answer == QStringLiteral("close")) {
        // QDialog treats closing a visible dialog as a rejection, with the result 0, and the form
        // must turn that into no choice.
        dialog.close();
      } else {
        QTest::mouseClick(dialog.findChild<quor::TFlatButton*>(answer), Qt::LeftButton);
      }
    };
    // The form keeps a pointer to the runner and does not own it, so the runner has to live until
    // the question is answered.
    form.SetDialogRunner(&runner);

    const std::optional<quint16> chosen = form.AskCompressionType();
    QCOMPARE(runner.Calls, 1);
    QCOMPARE(runner.SeenTitle, QStringLiteral("  Выберите тип сжатия"));
    QVERIFY2(!marked, "a new index must not suggest a type");
    // For the row "closed" the code is -1, so the right side is false and the result must be
    // empty; the other rows must bring a value.
    QCOMPARE(chosen.has_value(), code >= 0);
    // Converted to int because QCOMPARE wants both sides to have the same type.
    if (chosen) QCOMPARE(int(*chosen), code);
    // The runner is declared after the form and is therefore destroyed before it; taking the
    // pointer back keeps the form from holding one to an object that is gone.
    form.SetDialogRunner(nullptr);
  }
};

// Supplies main() with a QApplication, which the widgets need, and runs the private slots. The moc
// file is included after it because the class with Q_OBJECT is defined in this source file and not
// in a header.
QTEST_MAIN(TestMainForm)
#include "test_main_form.moc"
