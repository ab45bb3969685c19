// Tests of what the window tells screen readers and UI automation: every control, menu item,
// list node and dialog button has a name (its caption, or a descriptive name for a picture or a
// bar) in the current language, and the buttons can be pressed through the accessibility layer.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <functional>
#include <memory>

#include "app/main_window.h"
#include "tests/gui/list_rows.h"
#include "tests/gui/sample_files.h"
#include "tests/gui/scripted_dialogs.h"
#include "tests/gui/temporary_store.h"
#include "tests/gui/window_controls.h"
#include "ui/about_panel.h"
#include "ui/type_dialog.h"
#include "ui/flat_button.h"
#include "ui/panel_button.h"
#include "ui/settings_panel.h"

using quor::MainWindow;

namespace {

// Roles a user acts on or reads, which must never be nameless.
bool MustBeNamed(QAccessible::Role role) {
  switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::Slider:
    case QAccessible::MenuItem:
    case QAccessible::TreeItem:
    case QAccessible::ProgressBar:
    case QAccessible::Graphic:
    case QAccessible::Tree:
    case QAccessible::PopupMenu:
      return true;
    default:
      return false;
  }
}

// Calls `visit` for the interface and everything below it, hidden parts included: a hidden
// overlay or menu must be named before it is shown.
void Walk(QAccessibleInterface* iface, const std::function<void(QAccessibleInterface*)>& visit, int depth = 0) {
  if (!iface || depth > 12) return;
  visit(iface);
  for (int i = 0; i < iface->childCount(); ++i) Walk(iface->child(i), visit, depth + 1);
}

QString Describe(QAccessibleInterface* iface) {
  const QObject* object = iface->object();
  return QStringLiteral("role %1 of %2").arg(int(iface->role())).arg(object ? object->objectName() : QStringLiteral("?"));
}

QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

QString NameOf(QObject* object) { return Accessible(object)->text(QAccessible::Name); }

void Press(QObject* button) { Accessible(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction()); }

}  // namespace

class TestAccessibility : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TemporaryStore> store_;
  std::unique_ptr<QTemporaryDir> files_;

  QString WriteEmptyFile(const QString& name) {
    QFile file(files_->filePath(name));
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot create %s", qPrintable(file.fileName()));
    return file.fileName();
  }

  // The names of everything a user acts on or reads in the window, its menus and overlays,
  // the type dialog included; fails on a nameless one.
  void ExpectEveryControlNamed(MainWindow& form) {
    int named = 0;
    const auto check = [&](QAccessibleInterface* iface) {
      if (!MustBeNamed(iface->role())) return;
      QVERIFY2(!iface->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(Describe(iface)));
      ++named;
    };
    Walk(Accessible(&form), check);
    for (QWidget* apart : std::initializer_list<QWidget*>{controls::ListContextMenu(form), controls::TypeDialog(form)}) {
      Walk(Accessible(apart), check);
    }
    // Four buttons, two panel buttons, three type buttons, four bars and the progress bar, a
    // check box, the list with its root and one node, the start and About pictures, the menu
    // bar's six entries, and the File, Edit and context menus with their nine items.
    QVERIFY2(named >= 38, qPrintable(QString::number(named)));
  }

 private slots:
  void init() {
    store_ = std::make_unique<TemporaryStore>();
    files_ = std::make_unique<QTemporaryDir>();
    QVERIFY(store_->isValid());
    QVERIFY(files_->isValid());
  }

  void everyControlMenuItemAndNodeHasANameInEitherLanguage_data() {
    QTest::addColumn<qint32>("language");
    QTest::newRow("English") << 0;
    QTest::newRow("Russian") << 1;
  }
  void everyControlMenuItemAndNodeHasANameInEitherLanguage() {
    QFETCH(qint32, language);
    MainWindow form;
    form.SetLanguage(language);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QFile file(files_->filePath(QStringLiteral("road.idx")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    form.AddDroppedItems({file.fileName()});
    QCoreApplication::processEvents();  // the tree lays out its new rows
    ExpectEveryControlNamed(form);
  }

  void namesAreTheCaptionsOfTheCurrentLanguage() {
    MainWindow form;
    form.show();
    QCOMPARE(NameOf(controls::AddFilesButton(form)), QStringLiteral("Add File(s)"));
    QCOMPARE(NameOf(controls::StartButton(form)), QStringLiteral("START"));
    QCOMPARE(NameOf(controls::LevelBar(form)), QStringLiteral("Compression Level (Type 2)"));
    QCOMPARE(NameOf(controls::OkButton(form)), QStringLiteral("OK"));
    QCOMPARE(NameOf(controls::StartPicture(form)), QStringLiteral("Quor Compressor start picture"));
    QCOMPARE(NameOf(controls::ProgressBar(form)), QStringLiteral("Progress"));
    QCOMPARE(NameOf(controls::FileTree(form)), QStringLiteral("File list"));
    form.SetLanguage(1);
    QCOMPARE(NameOf(controls::AddFilesButton(form)), QStringLiteral("Добавить"));
    QCOMPARE(NameOf(controls::ThreadsBar(form)), QStringLiteral("Количество потоков"));
    QCOMPARE(NameOf(controls::DefaultButton(form)), QStringLiteral("По умолчанию"));
    QCOMPARE(NameOf(controls::ProgressBar(form)), QStringLiteral("Ход выполнения"));
    QCOMPARE(NameOf(controls::AboutPicture(form)), QStringLiteral("Рисунок Quor Compressor"));
  }

  // Controls whose value would otherwise stand for their name are named by their label, and a
  // panel that shows a value is named by what it counts and described by what it shows.
  void controlsAreNamedByTheirLabelsAndDescribedByWhatTheyShow_data() {
    QTest::addColumn<qint32>("language");
    QTest::addColumn<QString>("library");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("mark");
    QTest::newRow("English") << 0 << QStringLiteral("Library (Type 2)") << QStringLiteral("Number of files")
                             << QStringLiteral("type of the opened 05.CMP");
    QTest::newRow("Russian") << 1 << QStringLiteral("Библиотека (Тип 2)") << QStringLiteral("Количество файлов")
                             << QStringLiteral("тип открытого 05.CMP");
  }
  void controlsAreNamedByTheirLabelsAndDescribedByWhatTheyShow() {
    QFETCH(qint32, language);
    QFETCH(QString, library);
    QFETCH(QString, count);
    QFETCH(QString, mark);
    MainWindow form;
    form.SetLanguage(language);
    form.show();
    QCOMPARE(NameOf(controls::LibraryBox(form)), library);
    QCOMPARE(Accessible(controls::LibraryBox(form))->text(QAccessible::Value), QStringLiteral("zlib"));
    QCOMPARE(Accessible(controls::LibraryBox(form))->role(), QAccessible::ComboBox);
    form.AddDroppedItems({WriteEmptyFile(QStringLiteral("a.dat")), WriteEmptyFile(QStringLiteral("b.dat"))});
    QCOMPARE(NameOf(controls::FileCount(form)), count);
    QCOMPARE(Accessible(controls::FileCount(form))->text(QAccessible::Description), QStringLiteral("2 file(s)"));
    for (const char* name : {"type10Mark", "type20Mark", "type2XMark"}) QCOMPARE(NameOf(controls::TypeMark(form, name)), mark);
  }

  // The panel over the list is an alert, named by the count or refusal it shows, so that a
  // screen reader says each when it appears. (That the announcement reaches the bus is for
  // scripts/a11y_check.py: the events go to a screen reader only through a real platform.)
  void theListsMessagesAreAlertsNamedByWhatTheySay() {
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QAccessibleInterface* panel = Accessible(controls::ListMessage(form));
    QCOMPARE(panel->role(), QAccessible::AlertMessage);
    const QString file = WriteEmptyFile(QStringLiteral("a.dat"));
    form.AddDroppedItems({file});
    QCOMPARE(panel->text(QAccessible::Name), QStringLiteral("1 File(s) added or replaced."));
    QVERIFY(!panel->state().invisible);
    form.AddDroppedItems({file});
    QCOMPARE(panel->text(QAccessible::Name), QStringLiteral("This file has been already added ! ! !"));
  }

  void barsGiveTheirValue() {
    MainWindow form;
    controls::MaxCharsBar(form)->setValue(200);
    controls::ProgressBar(form)->setValue(40);
    QCOMPARE(Accessible(controls::MaxCharsBar(form))->valueInterface()->currentValue().toInt(), 200);
    QCOMPARE(Accessible(controls::ProgressBar(form))->valueInterface()->currentValue().toInt(), 40);
  }

  void listNodesTellTheirKindBesideTheirText() {
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QFile file(files_->filePath(QStringLiteral("map.dat")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    form.AddDroppedItems({file.fileName()});
    QCoreApplication::processEvents();  // the tree lays out its new rows
    const QModelIndex node = EntryRow(form, 0);
    QCOMPARE(RowText(node), QStringLiteral("MAP.DAT     |->  ") + Shown(file.fileName()));
    QCOMPARE(RowMeaning(node), QStringLiteral("New file, compressed by the next run"));
    QCOMPARE(RowMeaning(RootRow(form)), QStringLiteral("New index"));
    // The tree reports the node under its text.
    bool found = false;
    Walk(Accessible(controls::FileTree(form)), [&](QAccessibleInterface* iface) {
      found |= iface->role() == QAccessible::TreeItem && iface->text(QAccessible::Name) == RowText(node);
    });
    QVERIFY(found);
    form.SetLanguage(1);
    QCOMPARE(RowMeaning(node), QStringLiteral("Новый файл, будет сжат при следующем запуске"));
  }

  void panelButtonsArePressableButtons() {
    MainWindow form;
    form.show();
    form.ShowSettingsPanel();
    controls::MaxCharsBar(form)->setValue(100);
    QAccessibleInterface* defaultButton = Accessible(controls::DefaultButton(form));
    QCOMPARE(defaultButton->role(), QAccessible::Button);
    QAccessibleActionInterface* actions = defaultButton->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(controls::MaxCharsBar(form)->value(), 168);
    QVERIFY(!controls::SettingsPanel(form)->isVisible());
  }

  void theTypeDialogsButtonsAreNamedAndPressable() {
    MainWindow form;
    quor::TypeDialog& dialog = *controls::TypeDialog(form);
    dialog.SetFadeMs(0);
    QCOMPARE(NameOf(controls::TypeButton(form, "type2XButton")), QStringLiteral("Type 2.X - Aisin, Generation 6"));
    ScriptedDialogs dialogs;
    dialogs.Then([&](QDialog& shown) {
      shown.show();
      Accessible(controls::TypeButton(form, "type20Button"))->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      // A pressed button clicks a moment later, as if held down briefly.
      if (!QTest::qWaitFor([&] { return !shown.isVisible(); })) return int(QDialog::Rejected);
      return shown.result();
    });
    form.SetDialogRunner(&dialogs);
    QCOMPARE(form.AskCompressionType(), std::optional<quint16>(2));
  }

  // While the run goes on a screen reader can read the grid's rows cell by cell, each cell
  // with what its column holds, the progress bar's value and the bottom line; then READY.
  void theRunIsReadableWhileItGoes() {
    MainWindow form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ScriptedDialogs dialogs;
    form.SetDialogRunner(&dialogs);
    QFile file(files_->filePath(QStringLiteral("roads.dat")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(SlowToDeflate(16 * 65536, 1));
    file.close();
    form.AddDroppedItems({file.fileName()});
    // A folder of its own: where names differ only in case, ROADS.DAT would be the source.
    const QString out = files_->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(out));
    form.SetOutputFolder(out);
    controls::LevelBar(form)->setValue(9);
    controls::ThreadsBar(form)->setValue(1);
    dialogs.Then(ChooseType(2));
    Press(controls::StartButton(form));
    QVERIFY(QTest::qWaitFor([&] { return dialogs.AllAnswered() && controls::RunGrid(form)->isVisible(); }));
    QVERIFY(QTest::qWaitFor([&] {
      form.OnTick();
      return controls::ProgressBar(form)->value() >= 1;
    }));

    QAccessibleInterface* grid = Accessible(controls::RunGrid(form));
    QCOMPARE(grid->text(QAccessible::Name), QStringLiteral("Files being compressed"));
    QCOMPARE(grid->tableInterface()->rowCount(), 1);
    QStringList cells;
    QStringList columns;
    for (int column = 0; column < 5; ++column) {
      QAccessibleInterface* cell = grid->tableInterface()->cellAt(0, column);
      cells << cell->text(QAccessible::Name);
      columns << cell->text(QAccessible::Description);
    }
    // The columns are named for a screen reader, which reads each cell under its column's name.
    QStringList headers;
    for (int column = 0; column < 5; ++column) headers << grid->tableInterface()->columnDescription(column);
    QCOMPARE(headers, columns);
    const int done = controls::RunGrid(form)->model()->index(0, 1).data().toInt();
    const QString percent = QString::number(done * 100 / 16) + QStringLiteral(" %");
    QCOMPARE(cells, (QStringList{QStringLiteral("ROADS.DAT"), QString::number(done), QStringLiteral("16"), percent, percent}));
    QCOMPARE(columns, (QStringList{QStringLiteral("File"), QStringLiteral("Chunks done"), QStringLiteral("Chunks in all"),
                                   QStringLiteral("Done"), QStringLiteral("Progress bar")}));
    QCOMPARE(Accessible(controls::ProgressBar(form))->valueInterface()->currentValue().toInt(), controls::ProgressBar(form)->value());
    QVERIFY2(NameOf(controls::StatusLine(form)).startsWith(QStringLiteral("Average Time Left: ")), qPrintable(NameOf(controls::StatusLine(form))));

    QVERIFY(QTest::qWaitFor([&] { return controls::ReadyPanel(form)->isVisible(); }, 120000));
    QCOMPARE(NameOf(controls::ReadyPanel(form)), QStringLiteral("READY"));
    // The status bar panel now counts chunks, not files, and says so.
    QCOMPARE(NameOf(controls::FileCount(form)), QStringLiteral("Chunks compressed per second"));
    QCOMPARE(Accessible(controls::FileCount(form))->text(QAccessible::Description), controls::FileCount(form)->text());
    QVERIFY(controls::FileCount(form)->text().endsWith(QStringLiteral(" bl/s")));
    QVERIFY(!Accessible(controls::ReadyPanel(form))->state().invisible);
    QVERIFY(NameOf(controls::StatusLine(form)).startsWith(QStringLiteral("Elapsed Time: ")));
  }
};

QTEST_MAIN(TestAccessibility)
#include "test_accessibility.moc"
