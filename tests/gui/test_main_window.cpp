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
#include "tests/gui/window_controls.h"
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

// The settings panel's value labels show this colour while their slider stands at its default. The
// thread count label takes neither this nor the red, see the "plain" rows further down.
const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

// One text of the window in both languages. The row holds a way to read the text and not the text
// itself, so the same row can be read before and after a switch and from a different window in
// each test.
struct ExpectedText {
  // Becomes the tag of the data row, so a failure names the text that was wrong.
  const char* name;
  // Reads the text from the window it is given at the moment of the call. It keeps no window,
  // which lets the rows outlive the windows of the tests.
  std::function<QString(const MainWindow&)> actual;
  QString english;
  QString russian;
};

// Puts 3 spaces before the text and 43 after it, so the result is 46 characters longer than the
// text. The spaces are part of the expected value: a text that lost some of them would not compare
// equal.
QString Padded(const QString& text) { return QString(3, u' ') + text + QString(43, u' '); }

// Both columns of the window's text tables, as published for translators and testers;
// written out here independently of the program's own table.
const std::vector<ExpectedText>& ExpectedTexts() {
  // Built at the first call and kept until the program ends, so the returned reference stays
  // valid. Menu, button and settings captions go through PlainCaption, so their mnemonic letters
  // are left to the test that checks those. The texts() values, the status line and the READY
  // panel are compared as they stand, leading and trailing spaces included.
  static const std::vector<ExpectedText> rows{
      {"timeLeft", [](const MainWindow& f) { return f.texts().timeLeft; }, QStringLiteral("Average Time Left: "),
       QStringLiteral("Примерное время до завершения: ")},
      {"elapsed", [](const MainWindow& f) { return f.texts().elapsed; }, QStringLiteral("Elapsed Time: "),
       QStringLiteral("Затраченное время: ")},
      {"creatingNew", [](const MainWindow& f) { return f.texts().creatingNew; }, QStringLiteral("Creating New "),
       QStringLiteral("Создание нового ")},
      {"canceling", [](const MainWindow& f) { return f.texts().canceling; },
       Padded(QStringLiteral("C A N C E L I N G . . .  P L E A S E   W A I T")),
       Padded(QStringLiteral("О Т М Е Н Я Е Т С Я . . .  П О Д О Ж Д И Т Е"))},
      {"selectFolder", [](const MainWindow& f) { return f.texts().selectFolder; },
       QStringLiteral("Select folder for saving the compressed files"),
       QStringLiteral("Выберите папку для сохранения сжатых файлов")},
      {"newIndex", [](const MainWindow& f) { return f.texts().newIndex; }, QStringLiteral("New 05.CMP"),
       QStringLiteral("Новый 05.CMP")},
      {"forbiddenName", [](const MainWindow& f) { return f.texts().forbiddenName; },
       QStringLiteral("Forbidden file name "), QStringLiteral("Недопустимое имя файла ")},
      {"alreadyAdded", [](const MainWindow& f) { return f.texts().alreadyAdded; },
       QStringLiteral("This file has been already added ! ! !"), QStringLiteral("Этот файл уже был добавлен ранее ! ! !")},
      {"filesAdded", [](const MainWindow& f) { return f.texts().filesAdded; }, QStringLiteral(" File(s) added"),
       QStringLiteral(" файл(ов) добавлено")},
      {"orReplaced", [](const MainWindow& f) { return f.texts().orReplaced; }, QStringLiteral(" or replaced"),
       QStringLiteral(" или заменено")},
      {"filesDeleted", [](const MainWindow& f) { return f.texts().filesDeleted; },
       QStringLiteral(" File(s) deleted."), QStringLiteral(" файл(ов) удалено")},
      {"outputFolder", [](const MainWindow& f) { return f.texts().outputFolder; },
       QStringLiteral("Output Folder: "), QStringLiteral("Выходная папка: ")},
      {"calculating", [](const MainWindow& f) { return f.texts().calculating; },
       QStringLiteral("Calculating time . . . "), QStringLiteral("Расчет времени . . . ")},
      {"selectType", [](const MainWindow& f) { return f.texts().selectType; },
       QStringLiteral("  Select Compression Type"), QStringLiteral("  Выберите тип сжатия")},

      {"addFilesButton", [](const MainWindow& f) { return quor::PlainCaption(controls::AddFilesButton(f)->text()); }, QStringLiteral("Add File(s)"),
       QStringLiteral("Добавить")},
      {"addFilesAction", [](const MainWindow& f) { return quor::PlainCaption(controls::AddFilesAction(f)->text()); }, QStringLiteral("Add File(s)"),
       QStringLiteral("Добавить файл(ы)")},
      {"addFilesInFolderAction", [](const MainWindow& f) { return quor::PlainCaption(controls::AddFilesInFolderAction(f)->text()); },
       QStringLiteral("Add File(s) in Folder"), QStringLiteral("Добавить файл(ы) в папку")},
      {"exitAction", [](const MainWindow& f) { return quor::PlainCaption(controls::ExitAction(f)->text()); }, QStringLiteral("Exit"),
       QStringLiteral("Выход")},
      {"outputFolderButton", [](const MainWindow& f) { return quor::PlainCaption(controls::OutputFolderButton(f)->text()); }, QStringLiteral("Out Folder"),
       QStringLiteral("Вых. Папка")},
      {"startButton", [](const MainWindow& f) { return quor::PlainCaption(controls::StartButton(f)->text()); }, QStringLiteral("START"), QStringLiteral("СТАРТ")},
      {"cancelButton", [](const MainWindow& f) { return quor::PlainCaption(controls::CancelButton(f)->text()); }, QStringLiteral("CANCEL"),
       QStringLiteral("ОТМЕНА")},
      {"statusLine", [](const MainWindow& f) { return controls::StatusLine(f)->text(); }, QStringLiteral("Add or drag-and-drop files here"),
       QStringLiteral("Добавьте или перетащите сюда файлы")},
      {"readyPanel", [](const MainWindow& f) { return controls::ReadyPanel(f)->text(); }, QStringLiteral("READY"),
       QStringLiteral("ГОТОВО")},
      {"deleteAction", [](const MainWindow& f) { return quor::PlainCaption(controls::DeleteAction(f)->text()); }, QStringLiteral("Delete"),
       QStringLiteral("Удалить")},
      {"undoAction", [](const MainWindow& f) { return quor::PlainCaption(controls::UndoAction(f)->text()); }, QStringLiteral("Undo"),
       QStringLiteral("Отменить")},
      {"fileMenu", [](const MainWindow& f) { return quor::PlainCaption(controls::FileMenu(f)->title()); }, QStringLiteral("File"),
       QStringLiteral("Файл")},
      {"editMenu", [](const MainWindow& f) { return quor::PlainCaption(controls::EditMenu(f)->title()); }, QStringLiteral("Edit"),
       QStringLiteral("Правка")},
      {"settingsAction", [](const MainWindow& f) { return quor::PlainCaption(controls::SettingsAction(f)->text()); }, QStringLiteral("Settings"),
       QStringLiteral("Настройки")},
      {"aboutAction", [](const MainWindow& f) { return quor::PlainCaption(controls::AboutAction(f)->text()); }, QStringLiteral("About"),
       QStringLiteral("О программе")},
      {"createNewAction", [](const MainWindow& f) { return quor::PlainCaption(controls::CreateNewAction(f)->text()); }, QStringLiteral("Create New"),
       QStringLiteral("Создать новый")},
      {"openIndexAction", [](const MainWindow& f) { return quor::PlainCaption(controls::OpenIndexAction(f)->text()); }, QStringLiteral("Open 05.CMP"),
       QStringLiteral("Открыть 05.CMP")},
      {"levelLabel", [](const MainWindow& f) { return quor::PlainCaption(controls::LevelLabel(f)->text()); },
       QStringLiteral("Compression Level (Type 2)"), QStringLiteral("Степень сжатия (Тип 2)")},
      {"huffmanOnlyBox", [](const MainWindow& f) { return quor::PlainCaption(controls::HuffmanOnlyBox(f)->text()); },
       QStringLiteral(" Hoffman algorittm (Type 2)"), QStringLiteral("Алгоритм Хоффмана (Тип 2)")},
      {"libraryLabel", [](const MainWindow& f) { return quor::PlainCaption(controls::LibraryLabel(f)->text()); },
       QStringLiteral("Library (Type 2)"), QStringLiteral("Библиотека (Тип 2)")},
      {"maxCharsLabel", [](const MainWindow& f) { return quor::PlainCaption(controls::MaxCharsLabel(f)->text()); },
       QStringLiteral("Maximum Chars (Type 1)"), QStringLiteral("Длина словаря (Тип 1)")},
      {"thresholdLabel", [](const MainWindow& f) { return quor::PlainCaption(controls::ThresholdLabel(f)->text()); },
       QStringLiteral("Threshold (Type 1)"), QStringLiteral("Порог (Тип 1)")},
      {"threadsLabel", [](const MainWindow& f) { return quor::PlainCaption(controls::ThreadsLabel(f)->text()); },
       QStringLiteral("Number of Threads"), QStringLiteral("Количество потоков")},
      {"defaultButton", [](const MainWindow& f) { return quor::PlainCaption(controls::DefaultButton(f)->text()); },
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
  // Must be set before Exec runs, since calling an empty std::function throws. It gets the dialog
  // already shown and has to leave it with a result, by a click or by closing it.
  std::function<void(QDialog&)> Answer;
  // The title as it was when the dialog was run, taken before the answer can change or close
  // anything.
  QString SeenTitle;
  // Lets a test check that the question was put once and not skipped or repeated.
  int Calls = 0;

  // Runs the dialog without an event loop: it shows the dialog, lets Answer act on it at once and
  // returns the result that this left behind. Nothing waits here, so whatever the dialog would do
  // later from a timer has not happened when the result is read.
  int Exec(QDialog& dialog) override {
    ++Calls;
    SeenTitle = dialog.windowTitle();
    // Clears what an earlier run may have left in the dialog, since the window keeps one dialog
    // for its whole life. 0 is also QDialog::Rejected, so an answer that chooses nothing reads as
    // a refusal.
    dialog.setResult(0);
    // Has to come before Answer: a child widget reports itself as invisible while its window is
    // hidden, so a look at the marks inside the dialog would prove nothing before this.
    dialog.show();
    Answer(dialog);
    return dialog.result();
  }
};

}  // namespace

// Qt Test calls the private slots one after another, and a slot whose name ends in _data supplies
// the rows for the slot of the same name without that ending. Each test builds its own window on
// the stack, so the state that could pass from one to the next is what lies in the settings store
// or in the application object.
class TestMainWindow : public QObject {
  Q_OBJECT

 private:
  // The settings store of the running test. init() replaces it before each test, and the windows
  // of a test have to be built after that.
  std::unique_ptr<TemporaryStore> store_;

  // Opens the stored values directly, beside the window, so a test can plant a value before the
  // window starts or see what it wrote. QSettings cannot be copied; the object is handed out as a
  // temporary, and one used for a single setValue writes its change when it is destroyed at the
  // end of that statement.
  QSettings RawStore() const { return store_->Values(); }

  // Reads the palette role a label draws its text with, so the colour can be checked without
  // rendering the label.
  static QColor TextColour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

 private slots:
  // Qt Test calls this before each test function and before each data row of it, so a language or
  // library stored by one row is not there for the next. If the check fails here, the test itself
  // is not run.
  void init() {
    store_ = std::make_unique<TemporaryStore>();
    QVERIFY(store_->isValid());
  }

  // With an empty store the window must fall back to language 0 and hold a list of one root row
  // without entries. The window is shown first because isVisible() is false for every child of a
  // hidden window, which would make the checks on hidden overlays pass without meaning.
  void firstStartComesUpInEnglishWithTheDropHint() {
    MainWindow form;
    form.show();
    QCOMPARE(form.language(), 0);
    QCOMPARE(form.windowTitle(), QStringLiteral("Quor Compressor"));
    QCOMPARE(controls::StatusLine(form)->text(), QStringLiteral("Add or drag-and-drop files here"));
    QCOMPARE(RowText(RootRow(form)), QStringLiteral("New 05.CMP"));
    // The one top row is the root; entries would hang below it and are counted separately on the
    // next line.
    QCOMPARE(form.listModel().rowCount(), 1);
    QCOMPARE(EntryRowCount(form), 0);
    QVERIFY(controls::StartPicture(form)->isVisible());
    for (QWidget* hidden : std::initializer_list<QWidget*>{controls::RunGrid(form), controls::ReadyPanel(form), controls::ListMessage(form),
                                                           controls::SettingsPanel(form), controls::AboutPanel(form)}) {
      // The object name in the message tells which of the five widgets of the loop was visible.
      QVERIFY2(!hidden->isVisible(), qPrintable(hidden->objectName()));
    }
    QVERIFY(controls::FileTree(form)->isVisible());
    QVERIFY(controls::AddFilesButton(form)->isEnabled());
    QVERIFY(controls::OutputFolderButton(form)->isEnabled());
    // With an empty list there is nothing to start and nothing to cancel, so both buttons begin
    // disabled while the two that prepare a run are enabled.
    QVERIFY(!controls::StartButton(form)->isEnabled());
    QVERIFY(!controls::CancelButton(form)->isEnabled());
    QVERIFY(!controls::RunTimer(form)->isActive());
    QVERIFY(!controls::ListMessageTimer(form)->isActive());
    QVERIFY(form.acceptDrops());
    // 0 is none of the codes the type dialog gives (1, 2 and 0x0102), so a new index starts
    // without a type.
    QCOMPARE(form.indexType(), 0);
    // The type dialog is made with the window, hidden, and belongs to it (it is centred over the
    // window and goes with it).
    QCOMPARE(controls::TypeDialog(form)->parentWidget(), &form);
    QVERIFY(!controls::TypeDialog(form)->isVisible());
    // The start picture lies over the list, inside the work area.
    QVERIFY(controls::WorkArea(form)->rect().contains(controls::StartPicture(form)->geometry()));
  }

  // The controls are named by their object names, which the test looks up in the window. Renaming
  // an object therefore breaks its row here even when its size is right.
  void controlsHaveTheirDesignedSizes_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QSize>("size");  // -1: the window's layout decides
    QTest::newRow("client area") << QStringLiteral("clientArea") << QSize(771, 667);
    QTest::newRow("start picture") << QStringLiteral("startPicture") << QSize(514, 514);
    QTest::newRow("READY panel") << QStringLiteral("readyPanel") << QSize(297, 101);
    QTest::newRow("settings panel") << QStringLiteral("settingsPanel") << QSize(217, 469);
    QTest::newRow("About panel") << QStringLiteral("aboutPanel") << QSize(177, 177);
    QTest::newRow("About picture") << QStringLiteral("picture") << QSize(73, 76);
    // The bar and the strip below it both span the 771 pixels of the client area and take 33 + 31
    // = 64 pixels of height together.
    QTest::newRow("bottom bar") << QStringLiteral("bottomBar") << QSize(771, 33);
    QTest::newRow("progress strip") << QStringLiteral("progressStrip") << QSize(771, 31);
    QTest::newRow("Add File(s)") << QStringLiteral("addFilesButton") << QSize(75, 25);
    QTest::newRow("Out Folder") << QStringLiteral("outputFolderButton") << QSize(75, 25);
    QTest::newRow("START") << QStringLiteral("startButton") << QSize(75, 25);
    QTest::newRow("CANCEL") << QStringLiteral("cancelButton") << QSize(75, 25);
    QTest::newRow("level bar") << QStringLiteral("levelBar") << QSize(209, 25);
    QTest::newRow("max chars bar") << QStringLiteral("maxCharsBar") << QSize(209, 25);
    QTest::newRow("threshold bar") << QStringLiteral("thresholdBar") << QSize(209, 25);
    QTest::newRow("threads bar") << QStringLiteral("threadsBar") << QSize(209, 25);
    // The width of -1 leaves that side unchecked, so this row asks for a height of 33 only.
    QTest::newRow("Default button") << QStringLiteral("defaultButton") << QSize(-1, 33);
    QTest::newRow("OK button") << QStringLiteral("okButton") << QSize(-1, 33);
  }
  void controlsHaveTheirDesignedSizes() {
    QFETCH(QString, control);
    QFETCH(QSize, size);
    MainWindow form;
    form.show();
    // Layouts settle their sizes when the window is shown, so the sizes are read after it is
    // exposed and not before.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Searches the whole tree of children by name and gives null when there is no such widget. The
    // next check stops the test then, before the pointer is used.
    const QWidget* widget = form.findChild<QWidget*>(control);
    QVERIFY2(widget, qPrintable(control));
    // The two sides are checked apart from each other: QSize(-1, 33) skips this line and still
    // compares the height.
    if (size.width() >= 0) QCOMPARE(widget->width(), size.width());
    if (size.height() >= 0) QCOMPARE(widget->height(), size.height());
  }

  void bottomBarsAreLaidOutAsDesigned() {
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The bar must end exactly where the strip begins, and the strip where the central widget
    // ends, so a gap and an overlap both fail.
    QCOMPARE(controls::BottomBar(form)->y() + controls::BottomBar(form)->height(), controls::ProgressStrip(form)->y());
    QCOMPARE(controls::ProgressStrip(form)->y() + controls::ProgressStrip(form)->height(), form.centralWidget()->height());
    // The status line at the left, then the four buttons from left to right at the right.
    QVERIFY(controls::StatusLine(form)->x() < controls::AddFilesButton(form)->x());
    QVERIFY(controls::AddFilesButton(form)->x() < controls::OutputFolderButton(form)->x());
    QVERIFY(controls::OutputFolderButton(form)->x() < controls::StartButton(form)->x());
    QVERIFY(controls::StartButton(form)->x() < controls::CancelButton(form)->x());
    // QRect::right() is x + width - 1, so a control flush with the edge gives width - 1. The 10
    // pixels leave room for a margin of the layout.
    QVERIFY(controls::CancelButton(form)->geometry().right() > controls::BottomBar(form)->width() - 10);
    // The progress bar takes the width that the status bar panel leaves at the right.
    QVERIFY(controls::ProgressBar(form)->geometry().right() < controls::FileCount(form)->x());
    QVERIFY(controls::FileCount(form)->geometry().right() > controls::ProgressStrip(form)->width() - 10);
    // The bar has to fill what the count box leaves, less at most 20 pixels for margins and
    // spacing. With a strip of 771 and a box of 100, for example, it must be wider than 651.
    QVERIFY(controls::ProgressBar(form)->width() > controls::ProgressStrip(form)->width() - controls::FileCount(form)->width() - 20);
    QCOMPARE(controls::FileCount(form)->alignment(), Qt::AlignCenter);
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
    // Set directly on the label, since a count this large would otherwise need that many files or
    // a real run. It must come before the measurement because the size hint follows the current
    // text.
    controls::FileCount(form)->setText(shown);
    // The size hint includes the frame on both sides while contentsRect() leaves it out, so the
    // frame is taken off the hint before comparing. A hint of 90 with a frame of 1, for example,
    // needs an inner width of at least 88.
    QVERIFY2(controls::FileCount(form)->contentsRect().width() >= controls::FileCount(form)->sizeHint().width() - 2 * controls::FileCount(form)->frameWidth(),
             qPrintable(QStringLiteral("%1 in %2 pixels").arg(shown).arg(controls::FileCount(form)->width())));
  }

  void fontsAndColoursAreAsDesigned() {
    MainWindow form;
    // This is the family that was asked for, not the one the system found, so the check holds on a
    // machine without that font. value(0) gives an empty string for an empty list, which then
    // fails the comparison instead of reading past the end.
    QCOMPARE(form.font().families().value(0), QStringLiteral("Tahoma"));
    // A font set in points reports -1 here, so this also requires the size to be given in pixels.
    QCOMPARE(form.font().pixelSize(), 11);
    QCOMPARE(controls::StatusLine(form)->font().families().value(0), QStringLiteral("Tahoma"));
    QCOMPARE(controls::StatusLine(form)->font().pixelSize(), 13);
    QCOMPARE(controls::ReadyPanel(form)->font().families().value(0), QStringLiteral("Segoe Print"));
    QCOMPARE(controls::ReadyPanel(form)->font().pixelSize(), 40);
    QCOMPARE(controls::ReadyPanel(form)->palette().color(QPalette::WindowText), QColor(Qt::white));
    QCOMPARE(controls::ReadyPanel(form)->palette().color(QPalette::Window), QColor(0, 168, 168));
    // Without this flag a child widget does not paint its Window colour, and the background colour
    // checked above would be set but not seen.
    QVERIFY(controls::ReadyPanel(form)->autoFillBackground());
  }

  void menusHoldTheirItemsInOrder() {
    MainWindow form;
    // Turns a list of actions into names: "-" for a separator, the menu's own object name for an
    // action that opens a menu, and the action's object name otherwise. Names do not change with
    // the language, so the order can be checked without regard to captions.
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
             (QStringList{QStringLiteral("fileMenu"), QStringLiteral("editMenu"),
                          QStringLiteral("settingsAction"), QStringLiteral("englishAction"),
                          QStringLiteral("russianAction"), QStringLiteral("aboutAction")}));
    QCOMPARE(names(controls::FileMenu(form)->actions()),
             (QStringList{QStringLiteral("createNewAction"), QStringLiteral("openIndexAction"), QStringLiteral("-"),
                          QStringLiteral("addFilesAction"), QStringLiteral("addFilesInFolderAction"), QStringLiteral("addFolderAction"), QStringLiteral("-"),
                          QStringLiteral("exitAction")}));
    // One list for two menus: the Edit menu and the context menu of the list must offer the same
    // commands in the same order, so a command added to one has to be added to the other.
    const QStringList editCommands{QStringLiteral("deleteAction"), QStringLiteral("-"),
                                   QStringLiteral("undoAction")};
    QCOMPARE(names(controls::EditMenu(form)->actions()), editCommands);
    QCOMPARE(names(controls::ListContextMenu(form)->actions()), editCommands);
    // The action carries the number of its language, the same one that language() reports after
    // the action was triggered.
    QCOMPARE(controls::EnglishAction(form)->data().toInt(), 0);
    QCOMPARE(controls::RussianAction(form)->data().toInt(), 1);
    // Pictures 0 and 1 of the list also stand beside the two index commands.
    QCOMPARE(PictureLook(controls::CreateNewAction(form)->icon()), ListPicture(quor::pictures::kNewIndexPicture));
    QCOMPARE(PictureLook(controls::OpenIndexAction(form)->icon()), ListPicture(quor::pictures::kOpenedIndexPicture));
  }

  // The list tells its kinds of node apart by their pictures, and so do these tests, by how
  // the pictures look.
  void theListsPicturesLookApart() {
    using quor::pictures::ListPicture;
    // Starting b at a + 1 compares each pair once and no picture with itself. With 4 pictures, for
    // example, that makes 6 comparisons.
    for (int a = 0; a < quor::pictures::kListPictureCount; ++a) {
      for (int b = a + 1; b < quor::pictures::kListPictureCount; ++b) {
        // The using declaration above hides the global ListPicture inside this function. The
        // leading :: reaches the global helper, while the plain name turns the loop's number into
        // the argument that helper takes.
        QVERIFY2(::ListPicture(ListPicture(a)) != ::ListPicture(ListPicture(b)), qPrintable(QStringLiteral("%1 and %2").arg(a).arg(b)));
      }
    }
  }

  // The inner block destroys the window before the store is read, so the keys found are everything
  // it wrote in its whole life, its destructor included.
  void firstCloseStoresLanguageZeroAndTheGeometryAndNothingElse() {
    {
      MainWindow form;
      form.show();
      QVERIFY(form.close());
      // After the close the window no longer takes dropped files, even though the object still
      // exists.
      QVERIFY(!form.acceptDrops());
    }
    QSettings store = RawStore();
    // Compares the whole list of keys and not just the two of interest, so a setting written
    // although nobody changed it fails the test.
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
      // Read back from the window instead of repeating the literal, so the test compares with the
      // place the window really had if the platform adjusted the request.
      closedAt = form.geometry();
      QVERIFY(form.close());
    }
    // Built after the first window is gone but within the same test, so it starts from the store
    // that the first one filled.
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
    // The letters are part of the translated captions, so the language has to be set before any
    // caption is read.
    form.SetLanguage(language);
    // Collects the mnemonic letter of each caption: "&File" and "&Edit" give "FE". At the first
    // caption without one it warns and returns an empty string, which unique() below counts as a
    // failure, so one missing letter fails the whole group.
    const auto letters = [](const QStringList& captions) {
      QString found;
      for (const QString& caption : captions) {
        const qsizetype at = caption.indexOf(u'&');
        // A doubled "&&" shows an ampersand and is no mnemonic, and an "&" at the very end has no
        // letter after it. The bounds check stands before the index so that the end of the caption
        // is not passed.
        if (at < 0 || at + 1 >= caption.size() || caption[at + 1] == u'&') {
          qWarning("%s has no mnemonic", qPrintable(caption));
          return QString();
        }
        // Alt and a letter work without regard to case, so "a" and "A" would clash. Upper case
        // makes them equal here.
        found += caption[at + 1].toUpper();
      }
      return found;
    };
    // Puts the letters in a set and compares sizes: "FE" keeps 2 of 2 and passes, "FF" keeps 1 of
    // 2 and fails.
    const auto unique = [](const QString& found) {
      return !found.isEmpty() && QSet<QChar>(found.begin(), found.end()).size() == found.size();
    };
    // All of these can be reached from the window itself, with the settings panel open, so they
    // share one group and no letter may occur twice in it.
    const QString window = letters({controls::FileMenu(form)->title(), controls::EditMenu(form)->title(), controls::SettingsAction(form)->text(),
                                    controls::AboutAction(form)->text(), controls::AddFilesButton(form)->text(), controls::OutputFolderButton(form)->text(),
                                    controls::StartButton(form)->text(), controls::CancelButton(form)->text(), controls::LevelLabel(form)->text(),
                                    controls::HuffmanOnlyBox(form)->text(), controls::LibraryLabel(form)->text(), controls::MaxCharsLabel(form)->text(),
                                    controls::ThresholdLabel(form)->text(), controls::ThreadsLabel(form)->text()});
    QVERIFY2(unique(window), qPrintable(window));
    // The commands are checked menu by menu, since their letters count while that menu is open.
    // The File and the Edit menu may therefore use the same letter.
    for (const QMenu* menu : {controls::FileMenu(form), controls::EditMenu(form)}) {
      QStringList captions;
      for (const QAction* command : menu->actions()) {
        if (!command->isSeparator()) captions << command->text();
      }
      QVERIFY2(unique(letters(captions)), qPrintable(captions.join(u',')));
    }
    // The menus show the keys of their commands.
    QCOMPARE(controls::DeleteAction(form)->shortcut(), QKeySequence(QKeySequence::Delete));
    QVERIFY(!controls::OpenIndexAction(form)->shortcut().isEmpty());
    QVERIFY(!controls::CreateNewAction(form)->shortcut().isEmpty());
    QVERIFY(!controls::AddFilesAction(form)->shortcut().isEmpty());
  }

  // The focus is drawn from the first frame, before any Tab: the button that has it looks
  // otherwise than it does without it.
  void theFocusIsVisibleFromTheFirstFrame() {
    MainWindow form;
    form.show();
    // The application has no focus widget until one of its windows is active, so being exposed is
    // not enough here.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QPushButton* first = controls::AddFilesButton(form);
    QCOMPARE(QApplication::focusWidget(), first);
    // Renders the button as it looks now, focus mark included. The pixmap becomes a QImage because
    // images can be compared with each other.
    const QImage focused = first->grab().toImage();
    first->clearFocus();
    QVERIFY(focused != first->grab().toImage());
  }

  void exitRunsTheCloseRequest() {
    MainWindow form;
    form.show();
    form.SetLanguage(1);
    // The action must take the same way as closing the window: it hides the window and stores the
    // language. The store is read while the window still exists, so this cannot be left to its
    // destructor.
    controls::ExitAction(form)->trigger();
    QVERIFY(!form.isVisible());
    QCOMPARE(RawStore().value(QStringLiteral("Language")).toInt(), 1);
  }

  // The row carries an index into ExpectedTexts() instead of the texts and the reader, because a
  // std::function in a data column would need its own metatype. Both functions use the same static
  // table, so index and tag belong together.
  void switchingLanguageChangesEveryText_data() {
    QTest::addColumn<int>("row");
    const auto& rows = ExpectedTexts();
    for (std::size_t i = 0; i < rows.size(); ++i) QTest::newRow(rows[i].name) << int(i);
  }
  // Goes from English to Russian and back. The way back matters: a text that is set once for
  // Russian and then forgotten passes the first half and fails the last comparison.
  void switchingLanguageChangesEveryText() {
    QFETCH(int, row);
    const ExpectedText& expected = ExpectedTexts()[static_cast<std::size_t>(row)];
    MainWindow form;
    QCOMPARE(expected.actual(form), expected.english);
    controls::RussianAction(form)->trigger();
    QCOMPARE(form.language(), 1);
    QCOMPARE(expected.actual(form), expected.russian);
    controls::EnglishAction(form)->trigger();
    QCOMPARE(form.language(), 0);
    QCOMPARE(expected.actual(form), expected.english);
  }

  void cancelingTextsHaveTheirFullLength() {
    MainWindow form;
    // The spaced English text has 46 characters, and the padding adds 3 in front and 43 behind: 46
    // + 46 = 92.
    QCOMPARE(form.texts().canceling.size(), 92);
    form.SetLanguage(1);
    // The Russian text has 44 characters and gets the same padding: 44 + 46 = 90. The padding is
    // fixed, so the two lengths differ.
    QCOMPARE(form.texts().canceling.size(), 90);
  }

  void textsOutsideTheTablesStayInEitherLanguage() {
    MainWindow form;
    form.SetLanguage(1);
    QCOMPARE(form.windowTitle(), QStringLiteral("Quor Compressor"));
    // Each language action keeps its name in its own language, so a user can find it whichever
    // language is shown.
    QCOMPARE(controls::EnglishAction(form)->text(), QStringLiteral("English"));
    QCOMPARE(controls::RussianAction(form)->text(), QStringLiteral("Русский"));
    QCOMPARE(controls::OkButton(form)->text(), QStringLiteral("OK"));
    QCOMPARE(controls::CompatibleLabel(form)->text(), QStringLiteral("AISIN  and DENSO compatible"));
    // The compiler joins the two literals, so QUOR_VERSION has to be defined as a string literal
    // for this to build.
    QCOMPARE(controls::VersionLabel(form)->text(), QStringLiteral("Version " QUOR_VERSION));
    QCOMPARE(controls::TypeButton(form, "type10Button")->text(), QStringLiteral("Type 1.0 - Denso, Generation 5, 6"));
    QCOMPARE(controls::TypeButton(form, "type20Button")->text(), QStringLiteral("Type 2.0 - Aisin, Generation 5"));
    QCOMPARE(controls::TypeButton(form, "type2XButton")->text(), QStringLiteral("Type 2.X - Aisin, Generation 6"));
  }

  void storedLanguageSevenGivesRussianAndIsWrittenBackAsSeven() {
    // The temporary QSettings writes the value when this statement ends, which is before the
    // window below is built and reads it.
    RawStore().setValue(QStringLiteral("Language"), 7);
    {
      MainWindow form;
      form.show();
      // The number is kept as it was read, while the texts treat it like 1. Code that asks for
      // Russian must therefore not compare with 1 alone.
      QCOMPARE(form.language(), 7);
      QCOMPARE(quor::PlainCaption(controls::StartButton(form)->text()), QStringLiteral("СТАРТ"));
      QCOMPARE(RowText(RootRow(form)), QStringLiteral("Новый 05.CMP"));
      QCOMPARE(form.texts().selectType, QStringLiteral("  Выберите тип сжатия"));
      // The overlays follow the same reading: 95 is the place of the settings panel in Russian, 65
      // the one in English.
      QCOMPARE(controls::SettingsPanel(form)->x(), 95);
      form.close();
    }
    // Closing must write back the 7 and not the 1 that the shown language would suggest.
    QCOMPARE(RawStore().value(QStringLiteral("Language")).toInt(), 7);
  }

  void chosenRussianIsStoredAndComesBackAtTheNextStart() {
    {
      MainWindow form;
      form.show();
      controls::RussianAction(form)->trigger();
      form.close();
    }
    QCOMPARE(RawStore().value(QStringLiteral("Language")).toInt(), 1);
    // Neither shown nor switched, so its texts come from what the constructor read from the store.
    MainWindow next;
    QCOMPARE(next.language(), 1);
    QCOMPARE(controls::StatusLine(next)->text(), QStringLiteral("Добавьте или перетащите сюда файлы"));
  }

  // A translation installed from elsewhere reaches the window through Qt's LanguageChange
  // event, and every text follows; the stored language is the switch's alone.
  void theWindowRetranslatesItselfWhenTheLanguageChanges() {
    MainWindow form;
    // Goes round SetLanguage() on purpose, so the window can learn of the change from the event
    // alone.
    quor::InstallLanguage(1);
    // Qt posts this event to the windows, and no event loop runs in the test, so it is delivered
    // here by hand.
    QCoreApplication::sendPostedEvents(&form, QEvent::LanguageChange);
    QCOMPARE(quor::PlainCaption(controls::StartButton(form)->text()), QStringLiteral("СТАРТ"));
    QCOMPARE(form.texts().selectType, QStringLiteral("  Выберите тип сжатия"));
    // The header of the run grid comes from its model and not from a widget's text, so it has to
    // be renewed separately.
    QCOMPARE(controls::RunGrid(form)->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Сжато блоков"));
    // The texts are Russian now, yet the window's own number stays 0, and a close would store
    // that.
    QCOMPARE(form.language(), 0);
    // A translation is installed in the application and outlives this window, so English is put
    // back. This also shows that the event works in the other direction.
    quor::InstallLanguage(0);
    QCoreApplication::sendPostedEvents(&form, QEvent::LanguageChange);
    QCOMPARE(quor::PlainCaption(controls::StartButton(form)->text()), QStringLiteral("START"));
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
    // Starts from the other language so that the switch is a real change: 0 starts from 1, while 1
    // and 7 start from 0.
    form.SetLanguage(language == 0 ? 1 : 0);
    // Puts something else in the status line; otherwise a switch that left the line alone could go
    // unnoticed.
    controls::StatusLine(form)->setText(QStringLiteral("Output Folder: /maps/out"));
    // Opens a panel first, so that finding it hidden after the switch proves the switch closed it.
    form.ShowSettingsPanel();
    QVERIFY(controls::SettingsPanel(form)->isVisible());

    form.SetLanguage(language);
    QCOMPARE(form.language(), language);
    QCOMPARE(controls::StatusLine(form)->text(), hint);
    // A widget's position can be read while it is hidden, so the place for the next opening is
    // already checked here.
    QCOMPARE(controls::SettingsPanel(form)->pos(), QPoint(settingsLeft, 0));
    QCOMPARE(controls::AboutPanel(form)->pos(), QPoint(aboutLeft, 0));
    QVERIFY(!controls::SettingsPanel(form)->isVisible());
    QVERIFY(!controls::AboutPanel(form)->isVisible());
  }

  void settingsAndAboutNeverShowTogether() {
    MainWindow form;
    form.show();
    controls::SettingsAction(form)->trigger();
    QVERIFY(controls::SettingsPanel(form)->isVisible());
    QVERIFY(!controls::AboutPanel(form)->isVisible());
    // Opening an overlay removes the start picture for good, as the end of this test checks.
    QVERIFY(!controls::StartPicture(form)->isVisible());

    controls::AboutAction(form)->trigger();
    QVERIFY(controls::AboutPanel(form)->isVisible());
    QVERIFY(!controls::SettingsPanel(form)->isVisible());

    controls::SettingsAction(form)->trigger();
    QVERIFY(controls::SettingsPanel(form)->isVisible());
    QVERIFY(!controls::AboutPanel(form)->isVisible());
    // The start picture does not come back once it is gone.
    form.SetLanguage(0);
    QVERIFY(!controls::StartPicture(form)->isVisible());
  }

  void languageMenuHidesTheStartPicture() {
    MainWindow form;
    form.show();
    // English is already the language, so nothing changes in the texts. The picture must go all
    // the same, which means that hiding it cannot depend on a change of language.
    controls::EnglishAction(form)->trigger();
    QVERIFY(!controls::StartPicture(form)->isVisible());
    QCOMPARE(form.language(), 0);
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
    // Both panels are tried in one window, the About panel first, so the second pass also shows
    // that a panel can be opened again after such a click.
    for (QAction* overlay : {controls::AboutAction(form), controls::SettingsAction(form)}) {
      // The grid is hidden until it is needed, so it is shown here, in each pass, before the
      // overlay opens over it.
      if (target == QStringLiteral("grid")) controls::RunGrid(form)->show();
      overlay->trigger();
      QVERIFY(controls::SettingsPanel(form)->isVisible() || controls::AboutPanel(form)->isVisible());
      if (target == QStringLiteral("ok")) {
        if (!controls::SettingsPanel(form)->isVisible()) continue;  // OK sits on the settings panel only
        QTest::mouseClick(controls::OkButton(form), Qt::LeftButton);
      } else if (target == QStringLiteral("list")) {
        // Item views take mouse events on their viewport, not on the view itself. In English the
        // settings panel ends at 65 + 217 = 282 and the About panel at 233 + 177 = 410, so x = 600
        // lies clear of both.
        QTest::mouseClick(controls::FileTree(form)->viewport(), Qt::LeftButton, {}, QPoint(600, 400));
      } else if (target == QStringLiteral("bar")) {
        QTest::mouseClick(controls::BottomBar(form), Qt::LeftButton, {}, QPoint(2, 2));
      } else if (target == QStringLiteral("status")) {
        QTest::mouseClick(controls::StatusLine(form), Qt::LeftButton);
      } else if (target == QStringLiteral("grid")) {
        QTest::mouseClick(controls::RunGrid(form)->viewport(), Qt::LeftButton, {}, QPoint(600, 400));
      } else {
        // popup() returns at once, where exec() would wait for a choice. Opening the menu is what
        // must hide the panels; it is closed again so that it does not catch the input of the next
        // pass.
        controls::FileMenu(form)->popup(form.mapToGlobal(QPoint(0, 0)));
        controls::FileMenu(form)->hide();
      }
      QVERIFY(!controls::SettingsPanel(form)->isVisible());
      QVERIFY(!controls::AboutPanel(form)->isVisible());
      QVERIFY(!controls::StartPicture(form)->isVisible());
    }
  }

  void settingsStartAtTheirDefaults() {
    MainWindow form;
    // A slider forces a value into its range, so these limits are also the limits of what a user
    // can set.
    QCOMPARE(controls::LevelBar(form)->minimum(), 1);
    QCOMPARE(controls::LevelBar(form)->maximum(), 9);
    QCOMPARE(controls::MaxCharsBar(form)->minimum(), 80);
    QCOMPARE(controls::MaxCharsBar(form)->maximum(), 225);
    QCOMPARE(controls::ThresholdBar(form)->minimum(), 2);
    QCOMPARE(controls::ThresholdBar(form)->maximum(), 6);
    QCOMPARE(controls::ThreadsBar(form)->minimum(), 1);
    QCOMPARE(controls::ThreadsBar(form)->maximum(), 32);
    QCOMPARE(controls::MaxCharsBar(form)->tickInterval(), 10);
    QCOMPARE(controls::ThreadsBar(form)->tickInterval(), 2);
    QCOMPARE(controls::LevelBar(form)->value(), 5);
    QCOMPARE(controls::MaxCharsBar(form)->value(), 168);
    QCOMPARE(controls::ThresholdBar(form)->value(), 3);
    QCOMPARE(controls::ThreadsBar(form)->value(), 8);
    QVERIFY(!controls::HuffmanOnlyBox(form)->isChecked());
    QCOMPARE(controls::LevelValue(form)->text(), QStringLiteral("5"));
    QCOMPARE(controls::MaxCharsValue(form)->text(), QStringLiteral("168"));
    QCOMPARE(controls::ThresholdValue(form)->text(), QStringLiteral("3"));
    QCOMPARE(controls::ThreadsValue(form)->text(), QStringLiteral("8"));
    // The thread count label is left out because it keeps the plain colour, whatever its value.
    for (const QLabel* label : {controls::LevelValue(form), controls::MaxCharsValue(form), controls::ThresholdValue(form)}) {
      QCOMPARE(TextColour(label), kGreen);
    }
  }

  void valueLabelsShowThePositionInItsColour_data() {
    QTest::addColumn<QString>("bar");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("colour");  // "green", "red" or "plain"
    QTest::newRow("level 6") << QStringLiteral("level") << 6 << QStringLiteral("red");
    QTest::newRow("level back to 5") << QStringLiteral("level") << 5 << QStringLiteral("green");
    QTest::newRow("level 1") << QStringLiteral("level") << 1 << QStringLiteral("red");
    QTest::newRow("max chars 80") << QStringLiteral("maxChars") << 80 << QStringLiteral("red");
    QTest::newRow("max chars back to 168") << QStringLiteral("maxChars") << 168 << QStringLiteral("green");
    QTest::newRow("threshold 6") << QStringLiteral("threshold") << 6 << QStringLiteral("red");
    QTest::newRow("threshold back to 3") << QStringLiteral("threshold") << 3 << QStringLiteral("green");
    QTest::newRow("threads 32") << QStringLiteral("threads") << 32 << QStringLiteral("plain");
    QTest::newRow("threads back to 8") << QStringLiteral("threads") << 8 << QStringLiteral("plain");
  }
  // Finds slider and label by a shared stem: "maxChars" gives "maxCharsBar" and "maxCharsValue". A
  // null pointer from a wrong name stops the test before it is used.
  void valueLabelsShowThePositionInItsColour() {
    QFETCH(QString, bar);
    QFETCH(int, position);
    QFETCH(QString, colour);
    MainWindow form;
    const quor::SettingsPanel& panel = *controls::SettingsPanel(form);
    auto* slider = panel.findChild<QSlider*>(bar + QStringLiteral("Bar"));
    auto* label = panel.findChild<QLabel*>(bar + QStringLiteral("Value"));
    QVERIFY(slider);
    QVERIFY(label);
    // Taken from a caption that has no colour of its own, so "plain" means the colour of the
    // system's palette and not a fixed one.
    const QColor plain = controls::ThreadsLabel(form)->palette().color(QPalette::WindowText);
    // Move away first so that returning to the default is a change as well.
    slider->setValue(position == slider->minimum() ? slider->maximum() : slider->minimum());
    // For "threshold back to 3" the slider goes to 2 and then to 3; for "level 1" it goes to 9 and
    // then to 1. Without the first move a slider already at its default would send no change, and
    // the label's return to green would go untested.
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
    // A returned problem means these settings cannot be used in this build. The test is then
    // reported as skipped, not as passed.
    if (DeflateSettingsProblem(libdeflate)) QSKIP("this build has zlib only");
    {
      MainWindow form;
      quor::SettingsPanel& s = *controls::SettingsPanel(form);
      QCOMPARE(controls::LibraryBox(form)->currentText(), QStringLiteral("zlib"));
      QCOMPARE(controls::LevelBar(form)->maximum(), 9);
      // Ticked first, so that the switch of the library has something to take away: the box must
      // end up both disabled and cleared.
      controls::HuffmanOnlyBox(form)->setChecked(true);
      controls::LibraryBox(form)->setCurrentIndex(controls::LibraryBox(form)->findText(QStringLiteral("libdeflate")));
      QCOMPARE(controls::LevelBar(form)->maximum(), 12);
      QVERIFY(!controls::HuffmanOnlyBox(form)->isEnabled());
      QVERIFY(!controls::HuffmanOnlyBox(form)->isChecked());
      // Works only after the library was chosen; with the range of zlib the slider would stop at
      // 9.
      controls::LevelBar(form)->setValue(12);
      // Checks the settings a run would really get, not just what the controls show.
      const CompressSettings run = s.RunSettings(kType2);
      QCOMPARE(run.gzip.level, 12);
      QVERIFY(run.gzip.backend == DeflateBackendKind::kLibdeflate);
      QVERIFY(!DeflateSettingsProblem(run.gzip));
    }
    {
      // The first window was destroyed without a call to close(), so the library choice must reach
      // the store without one.
      MainWindow form;
      quor::SettingsPanel& s = *controls::SettingsPanel(form);
      QCOMPARE(controls::LibraryBox(form)->currentText(), QStringLiteral("libdeflate"));
      controls::LevelBar(form)->setValue(11);
      controls::LibraryBox(form)->setCurrentIndex(controls::LibraryBox(form)->findText(QStringLiteral("zlib")));
      // The maximum falls from 12 to 9 and takes the level of 11 down with it. A level of 9 or
      // less would have shown nothing here.
      QCOMPARE(controls::LevelBar(form)->value(), 9);
      QVERIFY(controls::HuffmanOnlyBox(form)->isEnabled());
      QVERIFY(!DeflateSettingsProblem(s.RunSettings(kType2).gzip));
      // Goes back to libdeflate so that Default has a stored choice to undo.
      controls::LibraryBox(form)->setCurrentIndex(controls::LibraryBox(form)->findText(QStringLiteral("libdeflate")));
      form.ShowSettingsPanel();
      QTest::mouseClick(controls::DefaultButton(form), Qt::LeftButton);
    }
    // Read after the window is gone, so this is the stored library and not the state of the box.
    QVERIFY(StoredSettings::DeflateLibrary() == DeflateBackendKind::kZlib);
  }

  void defaultRestoresEverySettingAndClosesThePanel() {
    MainWindow form;
    form.show();
    quor::SettingsPanel& s = *controls::SettingsPanel(form);
    form.ShowSettingsPanel();
    // Each value differs from its default (5, 168, 3, 8 and unticked), so a setting that Default
    // forgets shows up in the checks below.
    controls::LevelBar(form)->setValue(9);
    controls::MaxCharsBar(form)->setValue(100);
    controls::ThresholdBar(form)->setValue(5);
    controls::ThreadsBar(form)->setValue(1);
    controls::HuffmanOnlyBox(form)->setChecked(true);
    // Confirms the label has left its green, so that finding it green afterwards means it was
    // changed back.
    QCOMPARE(TextColour(controls::MaxCharsValue(form)), kRed);

    QTest::mouseClick(controls::DefaultButton(form), Qt::LeftButton);
    QCOMPARE(controls::ThreadsBar(form)->value(), 8);
    QCOMPARE(controls::ThresholdBar(form)->value(), 3);
    QCOMPARE(controls::MaxCharsBar(form)->value(), 168);
    QCOMPARE(controls::LevelBar(form)->value(), 5);
    QVERIFY(!controls::HuffmanOnlyBox(form)->isChecked());
    QCOMPARE(controls::LevelValue(form)->text(), QStringLiteral("5"));
    QCOMPARE(controls::MaxCharsValue(form)->text(), QStringLiteral("168"));
    QCOMPARE(controls::ThresholdValue(form)->text(), QStringLiteral("3"));
    QCOMPARE(controls::ThreadsValue(form)->text(), QStringLiteral("8"));
    for (const QLabel* label : {controls::LevelValue(form), controls::MaxCharsValue(form), controls::ThresholdValue(form)}) {
      QCOMPARE(TextColour(label), kGreen);
    }
    // The panel was visible in a shown window before the click, so this proves that Default closed
    // it.
    QVERIFY(!s.isVisible());
  }

  void defaultAtTheDefaultsOnlyClosesThePanel() {
    MainWindow form;
    form.show();
    form.ShowSettingsPanel();
    const quor::SettingsPanel& panel = *controls::SettingsPanel(form);
    // The sliders are already at their defaults and send no change, so closing the panel must not
    // depend on a value changing.
    QTest::mouseClick(controls::DefaultButton(form), Qt::LeftButton);
    QVERIFY(!panel.isVisible());
    QCOMPARE(controls::LevelBar(form)->value(), 5);
    QCOMPARE(TextColour(controls::LevelValue(form)), kGreen);
  }

  void panelButtonsLightUpUnderTheMouse_data() {
    QTest::addColumn<QString>("button");
    QTest::newRow("Default") << QStringLiteral("defaultButton");
    QTest::newRow("OK") << QStringLiteral("okButton");
  }
  void panelButtonsLightUpUnderTheMouse() {
    QFETCH(QString, button);
    MainWindow form;
    const quor::SettingsPanel& panel = *controls::SettingsPanel(form);
    auto* panelButton = panel.findChild<quor::PanelButton*>(button);
    QVERIFY(panelButton);
    // Taken from the panel and not from the button, because the button changes its own palette.
    // This copy stays the measure while the button lights up and goes out.
    const QPalette system = panel.palette();
    // Reads the button's colours anew at each call, so the one lambda serves before, during and
    // after the hover.
    const auto colours = [panelButton] {
      return std::pair{panelButton->palette().color(QPalette::Window),
                       panelButton->palette().color(QPalette::WindowText)};
    };
    const auto plain = std::pair{system.color(QPalette::Button), system.color(QPalette::ButtonText)};
    const auto lit = std::pair{system.color(QPalette::Highlight), system.color(QPalette::HighlightedText)};
    // If the system's palette had the same colours for both states, the checks below could not
    // tell them apart, so the test fails here instead of passing without proof.
    QVERIFY(plain != lit);
    QVERIFY(colours() == plain);

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // Sent straight to the button, as moving the real pointer would depend on the platform.
    // sendEvent() returns after the event is handled, so the colours can be read at once.
    QApplication::sendEvent(panelButton, &enter);
    QVERIFY(colours() == lit);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(panelButton, &leave);
    QVERIFY(colours() == plain);
  }

  void startsQuestionGivesTheChosenCodeOrNothing_data() {
    QTest::addColumn<QString>("answer");  // a button's name, or "close"
    QTest::addColumn<int>("code");        // -1: no choice
    QTest::newRow("Type 1.0") << QStringLiteral("type10Button") << 1;
    QTest::newRow("Type 2.0") << QStringLiteral("type20Button") << 2;
    QTest::newRow("Type 2.X") << QStringLiteral("type2XButton") << 0x0102;
    QTest::newRow("closed") << QStringLiteral("close") << -1;
  }
  // Drives the question as START would put it, with the scripted runner in place of a person, and
  // compares the code that comes back with the chosen button.
  void startsQuestionGivesTheChosenCodeOrNothing() {
    QFETCH(QString, answer);
    QFETCH(int, code);
    MainWindow form;
    form.show();
    // Switching before the question makes the title prove something: a dialog that kept the
    // language it was built in would still show the English one.
    controls::RussianAction(form)->trigger();
    // The runner has no event loop, so a choice that waited for a fade to end would come after the
    // result was read.
    controls::TypeDialog(form)->SetFadeMs(0);
    ScriptedRunner runner;
    // Starts as true so that the check below also fails when the answer never ran.
    bool marked = true;
    // Captures the locals by reference. That holds because the call comes from inside
    // AskCompressionType(), while they all still exist.
    runner.Answer = [&](QDialog& dialog) {
      // Looked at before any click, since a click may itself set a mark.
      marked = controls::TypeMark(form, "type10Mark")->isVisible() || controls::TypeMark(form, "type20Mark")->isVisible() ||
               controls::TypeMark(form, "type2XMark")->isVisible();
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
    // An empty result stands for a closed dialog. It is told apart from a code by the optional,
    // not by a special number.
    QCOMPARE(chosen.has_value(), code >= 0);
    if (chosen) QCOMPARE(int(*chosen), code);
    // The runner is declared after the window and so is destroyed before it. Taking it out here
    // keeps the window from holding a pointer to an object that is gone.
    form.SetDialogRunner(nullptr);
  }
};

// Builds the main() that creates the application object and runs the slots. The class is declared
// in a .cpp file, so the moc output for it has to be included below.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
