// Tests of the window's file list: adding by dialog, in a folder and by drop, the refusals,
// replacement and order, the count panel and hint, deleting and undoing, and the list status.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include <memory>
#include <utility>

#include "app/command_line.h"
#include "app/main_window.h"
#include "tests/gui/window_under_test.h"
#include "ui/panel_button.h"
#include "ui/pictures.h"
#include "ui/settings_panel.h"

using quor::MainWindow;

namespace {

// A row reads as entry name, this separator, then the source's native path, so the rows are
// compared as whole strings, spacing included. The sorting test also cuts each row here to get the
// entry name alone.
const QString kSeparator = QStringLiteral("     |->  ");

}  // namespace

// Each test drives a fresh window, which init starts and cleanup stops, through its commands,
// menus, keys and drops. Dialogs are answered from a script: a test queues the answers in the
// order the dialogs will open, then gives the command, then checks that the queue is used up.
// Results are read back from the tree's rows, the message panel, the hint, the beep count and the
// list behind the window. Source files are made under the test's own folder, and no test here
// presses START, so their contents play no part.
class TestFileList : public WindowUnderTest {
  Q_OBJECT

 private:
  // Counts the beeps of one window object. A restarted window needs a new spy, which starts again
  // from zero; after a bare RestartWindow() the count says nothing about the new window.
  std::unique_ptr<QSignalSpy> beeps_;

  // Creates a one-byte file (and its folders) under the test's folder; gives its full path.
  QString MakeFile(const QString& relative) const {
    const QString path = files_->filePath(relative);
    // Also succeeds when the folder is there already, so several files can be made in one folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // QVERIFY returns without a value and so cannot stand in a function that gives a QString; a
    // file that cannot be made ends the whole program instead. Opening an existing file just
    // empties it, so asking twice for one name gives the same path again.
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot create %s", qPrintable(path));
    file.write("x", 1);
    return path;
  }


  // The texts of the root's children, in list order.
  QStringList NodeTexts() {
    // Built anew from the tree at each call: a list taken before a deletion does not follow it.
    QStringList texts;
    for (int i = 0; i < EntryRowCount(Window()); ++i) texts << RowText(EntryRow(Window(), i));
    return texts;
  }

  // A plain QModelIndex is not kept up to date when rows come and go, so the tests ask for the
  // node again after each change instead of holding one.
  QModelIndex Node(int i) { return EntryRow(Window(), i); }
  QModelIndex SelectedNode() {
    const QModelIndexList selected = controls::FileTree(Window())->selectionModel()->selectedRows();
    // An invalid index stands for no selection, so a comparison with Node(i) fails rather than
    // reading past an empty list.
    return selected.isEmpty() ? QModelIndex() : selected.first();
  }

  void AddByDialog(const QStringList& files) {
    // Queued before the command, because AddFiles() runs its dialog to the end before it returns.
    // A failed check in this helper marks the test as failed but returns from the helper alone;
    // the calling test goes on.
    dialogs_->Then(ChooseFiles(files));
    Window().AddFiles();
    QVERIFY(dialogs_->AllAnswered());
  }

  void AddInFolder(const QString& typed, const QStringList& files) {
    // The prompt for the folder comes before the choice of files, and the answers must be queued
    // in that order. This fits prefixes that are accepted; a refused one opens a message box and
    // the prompt again, which its own test queues itself.
    dialogs_->Then(TypeText(typed));
    dialogs_->Then(ChooseFiles(files));
    Window().AddFilesInFolder();
    QVERIFY(dialogs_->AllAnswered());
  }

  QString Panel() const {
    const QLabel* panel = controls::ListMessage(*form_);
    // A hidden panel counts as an empty text, whatever its label still holds, so comparing with
    // QString() means that no message is standing.
    return panel->isVisible() ? panel->text() : QString();
  }
  // QCOMPARE wants the same type on both sides, and the expected counts are ints.
  int Beeps() const { return static_cast<int>(beeps_->count()); }

  // Making a node current selects it too in the view, which is what the delete command works from.
  void SelectNode(const QModelIndex& node) { controls::FileTree(Window())->setCurrentIndex(node); }

  // Opens `menu` and closes it again, so that it has refreshed the commands it shows.
  void OpenAndClose(QMenu* menu) {
    // popup() takes a position on the screen and, unlike exec(), returns at once, so the menu can
    // be hidden again on the next line without anyone answering it.
    menu->popup(Window().mapToGlobal(QPoint(0, 0)));
    menu->hide();
  }

 private slots:
  void init() {
    StartWindow();
    // The window must exist before the spy can listen to it; beeps during its start are therefore
    // not counted.
    beeps_ = std::make_unique<QSignalSpy>(form_.get(), &MainWindow::beeped);
  }

  void cleanup() {
    // The spy goes before the window it listens to.
    beeps_.reset();
    StopWindow();
  }

  void theAddFilesDialogTakesSeveralFilesWithoutAFilter() {
    const QString a = MakeFile(QStringLiteral("a.dat"));
    // Inspect runs the checks on the open dialog and then passes it on to ChooseFiles, which
    // answers it.
    dialogs_->Then(Inspect(
        [](QDialog& dialog) {
          // The cast is unchecked: it holds because the answer queued here meets the file dialog.
          // An answer out of step with the dialogs would look at the wrong kind of object.
          auto& files = static_cast<QFileDialog&>(dialog);
          QCOMPARE(files.fileMode(), QFileDialog::ExistingFiles);
          QCOMPARE(files.acceptMode(), QFileDialog::AcceptOpen);
          QVERIFY(files.nameFilters().join(QString()).contains(QStringLiteral("*")));
          QCOMPARE(files.windowTitle(), QStringLiteral("Add File(s)"));
        },
        ChooseFiles({a})));
    controls::AddFilesButton(Window())->click();
    QVERIFY(dialogs_->AllAnswered());
    QVERIFY(!controls::StartPicture(Window())->isVisible());
    // The entry name is upper-cased while the path keeps its case: "a.dat" is listed as A.DAT
    // beside the path as it was made.
    QCOMPARE(NodeTexts(), QStringList{QStringLiteral("A.DAT") + kSeparator + Shown(a)});
    QCOMPARE(RowPicture(Node(0)), ListPicture(quor::pictures::kNewFilePicture));
    // The File menu's "Add File(s)" is the same command.
    const QString b = MakeFile(QStringLiteral("b.dat"));
    dialogs_->Then(ChooseFiles({b}));
    controls::AddFilesAction(Window())->trigger();
    QCoreApplication::processEvents();  // the menu command runs once the trigger is answered
    QCOMPARE(EntryRowCount(Window()), 2);
  }

  void cancellingTheDialogChangesNothing() {
    dialogs_->Then(Cancel());
    Window().AddFiles();
    QCOMPARE(EntryRowCount(Window()), 0);
    QCOMPARE(Panel(), QString());
    QCOMPARE(Beeps(), 0);
    // With nothing ever added the count stays empty; "0 file(s)" appears after the last of the
    // added files has been deleted.
    QCOMPARE(controls::FileCount(Window())->text(), QString());
  }

  void aSecondActionWithTheSameEntryNameReplacesTheFirst() {
    // Two different files that come to one entry name: both are upper-cased and put in the folder
    // for their type, which gives IDX/ROAD.IDX twice.
    const QString first = MakeFile(QStringLiteral("a/ROAD.IDX"));
    const QString second = MakeFile(QStringLiteral("b/road.idx"));
    AddByDialog({first});
    QCOMPARE(Panel(), QStringLiteral("1 File(s) added or replaced."));
    AddByDialog({second});
    QCOMPARE(Panel(), QStringLiteral("1 File(s) added or replaced."));
    QCOMPARE(NodeTexts(), QStringList{QStringLiteral("IDX/ROAD.IDX") + kSeparator + Shown(second)});
    // The hint adds up the files taken by each action, not the rows: 1 + 1 gives 2, although the
    // list holds one row.
    QCOMPARE(Window().listHint(), QStringLiteral("2 File(s) added."));
    QCOMPARE(Beeps(), 0);
  }

  void theSameFileTwiceIsRefusedWithABeepAndNoCount() {
    const QString x = MakeFile(QStringLiteral("a/x.dat"));
    AddByDialog({x});
    AddByDialog({x});
    QCOMPARE(Panel(), QStringLiteral("This file has been already added ! ! !"));
    QCOMPARE(Beeps(), 1);
    QCOMPARE(Window().listHint(), QString());  // a refusal switches the hint off
    QCOMPARE(EntryRowCount(Window()), 1);
  }

  void aListedFileAmongNewOnesIsLeftOutWithoutAWord() {
    const QString listed = MakeFile(QStringLiteral("listed.dat"));
    AddByDialog({listed});
    // Three files are offered and one is already listed, so the panel counts 2. The hint goes on
    // from the earlier addition, 1 + 2 = 3.
    AddByDialog({listed, MakeFile(QStringLiteral("n1.dat")), MakeFile(QStringLiteral("n2.dat"))});
    QCOMPARE(Panel(), QStringLiteral("2 File(s) added or replaced."));
    QCOMPARE(Beeps(), 0);
    QCOMPARE(EntryRowCount(Window()), 3);
    QCOMPARE(Window().listHint(), QStringLiteral("3 File(s) added."));
  }

  void refusalsShowAloneButNotInABatch_data() {
    // Language 0 is English and 1 is Russian. The values of each row below must follow the order
    // of these columns.
    QTest::addColumn<qint32>("language");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("nodes");
    QTest::newRow("loading.kwi alone") << 0 << QStringList{QStringLiteral("loading.kwi")}
                                       << QStringLiteral("Forbidden file name  LOADING.KWI") << 1 << 0;
    QTest::newRow("05.cmp alone") << 0 << QStringList{QStringLiteral("05.cmp")}
                                  << QStringLiteral("Forbidden file name  05.CMP") << 1 << 0;
    QTest::newRow("Russian refusal") << 1 << QStringList{QStringLiteral("Loading.Kwi")}
                                     << QStringLiteral("Недопустимое имя файла  LOADING.KWI") << 1 << 0;
    // With two files offered the refusal is passed over: the panel gives the count alone and there
    // is no beep.
    QTest::newRow("in a larger choice") << 0 << QStringList{QStringLiteral("loading.kwi"), QStringLiteral("a.dat")}
                                        << QStringLiteral("1 File(s) added or replaced.") << 0 << 1;
    // When all of a larger choice is refused, the count 0 is shown instead of the separate
    // refusals, and it does beep.
    QTest::newRow("none taken") << 0 << QStringList{QStringLiteral("loading.kwi"), QStringLiteral("05.CMP")}
                                << QStringLiteral("0 File(s) added or replaced.") << 1 << 0;
    QTest::newRow("Russian count") << 1 << QStringList{QStringLiteral("a.dat"), QStringLiteral("b.dat")}
                                   << QStringLiteral("2 файл(ов) добавлено или заменено.") << 0 << 2;
  }
  void refusalsShowAloneButNotInABatch() {
    QFETCH(qint32, language);
    QFETCH(QStringList, names);
    QFETCH(QString, panel);
    QFETCH(int, beeps);
    QFETCH(int, nodes);
    // The language is set before the files are added, so that the message under test is made in
    // it.
    Window().SetLanguage(language);
    QStringList files;
    for (const QString& name : names) files << MakeFile(name);
    AddByDialog(files);
    QCOMPARE(Panel(), panel);
    QCOMPARE(Beeps(), beeps);
    QCOMPARE(EntryRowCount(Window()), nodes);
  }

  void entriesAreSortedWithFoldersLast() {
    // Offered out of order on purpose. Names without a folder come first, A.DAT before Z.DAT, then
    // the type folders by name, BMP before IDX.
    AddByDialog({MakeFile(QStringLiteral("z.dat")), MakeFile(QStringLiteral("c.idx")), MakeFile(QStringLiteral("a.dat")),
                 MakeFile(QStringLiteral("logo.bmp"))});
    QStringList names;
    // Section 0 is the part of the row before the first separator, which is the entry name.
    for (const QString& text : NodeTexts()) names << text.section(kSeparator, 0, 0);
    // The extra parentheses keep the commas inside the braces from being read as further arguments
    // of the QCOMPARE macro.
    QCOMPARE(names, (QStringList{QStringLiteral("A.DAT"), QStringLiteral("Z.DAT"), QStringLiteral("BMP/LOGO.BMP"),
                                 QStringLiteral("IDX/C.IDX")}));
    // The window lists exactly the list module's entries, in its order.
    QCOMPARE(Window().list().entries().size(), std::size_t{4});
    for (int i = 0; i < 4; ++i) {
      // Row i of the tree and entry i of the list must be the same file, so that a position in one
      // can be used in the other.
      QCOMPARE(QString::fromStdString(Window().list().entries()[std::size_t(i)].entryName), names[i]);
    }
  }

  void theFolderPromptSpeaksTheLanguageAndOffersTheLastPrefix_data() {
    QTest::addColumn<qint32>("language");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("cancel");  // the toolkit's own button follows the language too
    QTest::newRow("English") << 0 << QStringLiteral("Input Folder Name")
                             << QStringLiteral("Example: COVERAGE  or COVERAGE/LEXUS") << QStringLiteral("Cancel");
    QTest::newRow("Russian") << 1 << QStringLiteral("Введите название папки")
                             << QStringLiteral("Пример: COVERAGE  или COVERAGE/LEXUS") << QStringLiteral("Отмена");
  }
  void theFolderPromptSpeaksTheLanguageAndOffersTheLastPrefix() {
    QFETCH(qint32, language);
    QFETCH(QString, caption);
    QFETCH(QString, prompt);
    QFETCH(QString, cancel);
    Window().SetLanguage(language);
    const QString file = MakeFile(QStringLiteral("Road.idx"));
    dialogs_->Then(Inspect(
        [&](QDialog& dialog) {
          auto& box = static_cast<QInputDialog&>(dialog);
          QCOMPARE(box.windowTitle(), caption);
          QCOMPARE(box.labelText(), prompt);
          // A new window has no earlier prefix to offer, so the field starts empty.
          QCOMPARE(box.textValue(), QString());
          QCOMPARE(box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text(), cancel);
        },
        TypeText(QStringLiteral("coverage\\lexus"))));
    // The second dialog of the same command: once the prefix is accepted, the files are chosen.
    dialogs_->Then(ChooseFiles({file}));
    controls::AddFilesInFolderAction(Window())->trigger();
    QCoreApplication::processEvents();  // the menu command runs once the trigger is answered
    // The typed "coverage\lexus" is upper-cased and its backslash turned into a slash. It takes
    // the place of the usual IDX folder, so Road.idx becomes COVERAGE/LEXUS/ROAD.IDX and not
    // COVERAGE/LEXUS/IDX/ROAD.IDX.
    QCOMPARE(NodeTexts(), QStringList{QStringLiteral("COVERAGE/LEXUS/ROAD.IDX") + kSeparator + Shown(file)});

    // The next prompt offers the prefix as it was taken; cancelling it adds nothing.
    dialogs_->Then(Cancel());
    Window().AddFilesInFolder();
    // For a prompt, Seen keeps the text standing in its field, which here is the prefix in its
    // changed form and not as it was typed.
    QCOMPARE(dialogs_->Seen.back().text, QStringLiteral("COVERAGE/LEXUS"));
    QCOMPARE(EntryRowCount(Window()), 1);
  }

  // A window whose list holds its names in the code page stored as "CodePage".
  void RestartWithCodePage(qint32 codePage) {
    // Stored before the restart, because the window reads the setting as it starts. Qt Test runs
    // as tests just those private slots that take no parameters, so this helper is not taken for
    // one.
    quor::StoredSettings::WriteRegInteger(QStringLiteral("CodePage"), codePage);
    RestartWindow();
    // The spy made by init listened to the window that is now gone.
    beeps_ = std::make_unique<QSignalSpy>(form_.get(), &MainWindow::beeped);
  }

  void aPrefixReplacesTheTypeFolderOnlyForItsOwnAction() {
    // The Cyrillic prefix below needs a code page that holds its letters.
    RestartWithCodePage(1251);
    const QString idx = MakeFile(QStringLiteral("a.idx"));
    // Letters of other scripts keep their typed case; the file name is upper-cased.
    AddInFolder(QStringLiteral("карты/x"), {idx});
    // The Latin "x" is upper-cased and "карты" is left alone. The entry name is held as UTF-8
    // here, whatever the list's code page.
    QCOMPARE(Window().list().entries()[0].entryName, std::string("карты/X/A.IDX"));
    // An empty prefix means the usual folders; so does a plain addition afterwards.
    AddInFolder(QString(), {MakeFile(QStringLiteral("b.idx"))});
    AddByDialog({MakeFile(QStringLiteral("c.bmp"))});
    QStringList names;
    for (const auto& e : Window().list().entries()) names << QString::fromStdString(e.entryName);
    // The first prefix stays with its own entry and does not leak into later additions: b.idx and
    // c.bmp get their type folders. The Cyrillic name sorts after the Latin ones.
    QCOMPARE(names, (QStringList{QStringLiteral("BMP/C.BMP"), QStringLiteral("IDX/B.IDX"), QStringLiteral("карты/X/A.IDX")}));
  }

  void prefixesThatLeaveTheOutputFolderAreRefusedAndAskedAgain_data() {
    QTest::addColumn<qint32>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    // The message quotes the prefix after it has been changed: maps\..\..\etc is shown as
    // MAPS/../../ETC.
    QTest::newRow("..") << 0 << QStringLiteral("maps\\..\\..\\etc")
                        << QStringLiteral("The folder \"MAPS/../../ETC\" has the folder name \"..\", which leaves the "
                                          "output folder.");
    QTest::newRow("absolute") << 0 << QStringLiteral("/tmp")
                              << QStringLiteral("The folder \"/TMP\" is an absolute path; the folder must lie inside "
                                                "the output folder.");
    QTest::newRow("bar") << 0 << QStringLiteral("a|b")
                         << QStringLiteral("The folder \"A|B\" holds \"|\", which a folder name cannot hold.");
    QTest::newRow("doubled slash") << 0 << QStringLiteral("a//b")
                                   << QStringLiteral("The folder \"A//B\" has an empty folder name (a leading, "
                                                     "trailing or doubled \"/\").");
    // This row needs a window that starts in a code page without Cyrillic letters; no code page is
    // stored for it.
    QTest::newRow("not in the code page") << 0 << QStringLiteral("ЖУК")
                                          << QStringLiteral("The folder \"ЖУК\" holds a character that the code "
                                                            "page of the index's names cannot hold.");
    QTest::newRow("Russian") << 1 << QStringLiteral("a/..")
                             << QStringLiteral("Папка \"A/..\" содержит имя папки \"..\", которое выводит за "
                                               "пределы выходной папки.");
  }
  void prefixesThatLeaveTheOutputFolderAreRefusedAndAskedAgain() {
    QFETCH(qint32, language);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Window().SetLanguage(language);
    // Three dialogs from one command: the prompt, the message box with the refusal, and the prompt
    // again. No choice of files is queued, since a refused prefix must not get that far.
    dialogs_->Then(TypeText(typed));
    dialogs_->Then(PressOk());  // the refusal
    dialogs_->Then(Cancel());   // the prompt again
    Window().AddFilesInFolder();
    QVERIFY(dialogs_->AllAnswered());
    // Exactly three, so a file dialog that opened after the refusal would show up here.
    QCOMPARE(dialogs_->Seen.size(), std::size_t{3});
    QCOMPARE(dialogs_->Seen[1].name, QStringLiteral("messageBox"));
    QCOMPARE(dialogs_->Seen[1].title,
             language == 0 ? QStringLiteral("Add File(s) in Folder") : QStringLiteral("Добавить файл(ы) в папку"));
    QCOMPARE(dialogs_->Seen[1].text, message);
    // toUpper() changes the letters of all scripts, while the window leaves those outside Latin as
    // typed. A Cyrillic prefix in the rows must therefore be in capitals already, as "ЖУК" is, or
    // this comparison would not match.
    QCOMPARE(dialogs_->Seen[2].text, typed.toUpper().replace(u'\\', u'/'));  // the text comes back to be put right
    QCOMPARE(EntryRowCount(Window()), 0);
  }

  void aDroppedFolderGivesTheFilesLyingDirectlyInItHiddenOnesToo() {
    MakeFile(QStringLiteral("drop/a.dat"));
    MakeFile(QStringLiteral("drop/.hidden"));
    // Lies one folder deeper, so it must be missing from the result.
    MakeFile(QStringLiteral("drop/sub/deep.dat"));
    // The drag and drop events hold a pointer to this object, so it must outlive them both.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(files_->filePath(QStringLiteral("drop")))});
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&Window(), &enter);
    // In a real drag, a window that does not accept the entering items is never given the drop.
    // Here both events are sent by hand, so acceptance has to be checked separately.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&Window(), &drop);
    QStringList names;
    for (const auto& e : Window().list().entries()) names << QString::fromStdString(e.entryName);
    // The dot sorts before the letters, which puts the hidden file first.
    QCOMPARE(names, (QStringList{QStringLiteral(".HIDDEN"), QStringLiteral("A.DAT")}));
    QCOMPARE(Panel(), QStringLiteral("2 File(s) added or replaced."));
    QVERIFY2(!controls::StartPicture(Window())->isVisible(), "the dropped files must not lie under the start picture");
  }

  // A name the list's code page cannot hold is refused with the character and the code page,
  // and where to choose the code page that holds it, in the window's language.
  void aNameOutsideTheCodePageIsRefusedNamingTheCharacter_data() {
    QTest::addColumn<qint32>("language");
    QTest::addColumn<qint32>("codePage");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("panel");
    // The first character that does not fit is the one named: here the "д" at the start, in the
    // row for 1251 the "ø" after an "s" that fits.
    QTest::newRow("Cyrillic in 1252")
        << 0 << 1252 << QStringLiteral("дорога.dat")
        << QStringLiteral("This file name cannot be an entry name: дорога.dat\nIt holds \"д\" (U+0434), which code page "
                          "1252 cannot hold. To list it, choose code page 1251 in Settings.");
    QTest::newRow("Cyrillic in 1252, Russian")
        << 1 << 1252 << QStringLiteral("дорога.dat")
        << QStringLiteral("Это имя файла не может быть именем записи: дорога.dat\nВ нём есть «д» (U+0434), которого нет в "
                          "кодовой странице 1252. Чтобы добавить его, выберите кодовую страницу 1251 в «Настройках».");
    QTest::newRow("Western in 1251")
        << 0 << 1251 << QStringLiteral("søn.dat")
        << QStringLiteral("This file name cannot be an entry name: søn.dat\nIt holds \"ø\" (U+00F8), which code page "
                          "1251 cannot hold. To list it, choose code page 1252 in Settings.");
    // Neither code page holds this character, so the sentence that advises another choice is left
    // out.
    QTest::newRow("in neither code page")
        << 0 << 1252 << QStringLiteral("地图.dat")
        << QStringLiteral("This file name cannot be an entry name: 地图.dat\nIt holds \"地\" (U+5730), which code page "
                          "1252 cannot hold.");
  }
  void aNameOutsideTheCodePageIsRefusedNamingTheCharacter() {
    QFETCH(qint32, language);
    QFETCH(qint32, codePage);
    QFETCH(QString, name);
    QFETCH(QString, panel);
    // The restart comes first because SetLanguage acts on the window standing at that moment, and
    // the restart replaces it.
    RestartWithCodePage(codePage);
    Window().SetLanguage(language);
    AddByDialog({MakeFile(name)});
    // The refusal quotes the file name in its own case, unlike the one for a forbidden name, which
    // shows it in capitals.
    QCOMPARE(Panel(), panel);
    QCOMPARE(Beeps(), 1);
    QCOMPARE(EntryRowCount(Window()), 0);
    // 241 is the panel's fixed width. Wrapped at that width, the two-line refusals can need more
    // than the usual 57 pixels of height, so the panel has to grow with its text.
    QVERIFY2(controls::ListMessage(Window())->height() >= controls::ListMessage(Window())->heightForWidth(241),
             "the panel is tall enough for the whole refusal");
  }

  // Chosen in the settings panel and stored: the new files are checked again, those the new
  // code page cannot hold leave the list with a message naming them, and the next start lists
  // names in the stored code page.
  void theCodePageChoiceIsStoredAndChecksTheListedFilesAgain() {
    // Both names fit 1252, the code page expected at the start, but "é" is not in 1251. One file
    // will have to leave and the other stay.
    AddByDialog({MakeFile(QStringLiteral("café.dat")), MakeFile(QStringLiteral("map.dat"))});
    // Made now but not added yet: its Cyrillic name fits the list only after the change to 1251.
    const QString road = MakeFile(QStringLiteral("дорога.dat"));
    QComboBox* box = controls::CodePageBox(Window());
    QCOMPARE(box->currentText(), QStringLiteral("1252 Western"));
    // The buddy is what lets the label's underlined letter move the focus to the box.
    QCOMPARE(controls::CodePageLabel(Window())->buddy(), box);
    QVERIFY(box->isEnabled());

    // Queued before the key press, because the choice itself opens the message about the files
    // that leave.
    dialogs_->Then(PressOk());
    controls::SettingsAction(Window())->trigger();
    // Down moves the closed box to its next item, from 1252 to 1251, and counts as the user's
    // choice.
    QTest::keyClick(box, Qt::Key_Down);
    QVERIFY(dialogs_->AllAnswered());
    QCOMPARE(dialogs_->Seen.back().title, QStringLiteral("Code page of names"));
    QCOMPARE(dialogs_->Seen.back().text, QStringLiteral("Code page 1251 cannot hold the names of these files; they have left "
                                                        "the list:\n") +
                                             QDir::toNativeSeparators(files_->filePath(QStringLiteral("café.dat"))) +
                                             QStringLiteral(": It holds \"é\" (U+00E9), which code page 1251 cannot hold."));
    QCOMPARE(quor::NumberOf(Window().list().codePage()), 1251);
    // map.dat is plain Latin and fits both code pages, so it passes the second check and keeps its
    // row.
    QCOMPARE(NodeTexts(), QStringList{QStringLiteral("MAP.DAT") + kSeparator + QDir::toNativeSeparators(files_->filePath(QStringLiteral("map.dat")))});
    QCOMPARE(quor::StoredSettings::ReadRegInteger(QStringLiteral("CodePage")), 1251);
    AddByDialog({road});
    // The remaining map.dat and the newly accepted road file make two.
    QCOMPARE(EntryRowCount(Window()), 2);

    // A new window has just the stored setting to go by, which shows that the choice was written
    // and not merely applied.
    RestartWindow();
    QCOMPARE(quor::NumberOf(Window().list().codePage()), 1251);
    QCOMPARE(controls::CodePageBox(Window())->currentText(), QStringLiteral("1251 Cyrillic"));
    Window().SetLanguage(1);
    QCOMPARE(controls::CodePageLabel(Window())->text(), QStringLiteral("Кодовая страница &имён"));
    QCOMPARE(controls::CodePageBox(Window())->currentText(), QStringLiteral("1251 Кириллица"));
  }

#ifndef _WIN32
  // With nothing stored, the code page follows the language of the user's messages.
  void theCodePageStartsFromTheSystemsLanguage_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<qint32>("codePage");
    QTest::newRow("Russian") << QByteArrayLiteral("ru_RU.UTF-8") << 1251;
    // The language alone does not decide: with the @latin modifier Serbian is written in Latin
    // letters, so it gets 1252.
    QTest::newRow("Serbian in Latin") << QByteArrayLiteral("sr_RS@latin") << 1252;
    QTest::newRow("English") << QByteArrayLiteral("en_GB.UTF-8") << 1252;
  }
  void theCodePageStartsFromTheSystemsLanguage() {
    QFETCH(QByteArray, locale);
    QFETCH(qint32, codePage);
    const QByteArray before = qgetenv("LC_ALL");
    // LC_ALL outranks the other locale variables, so the row decides the language whatever the
    // machine's own settings are.
    qputenv("LC_ALL", locale);
    RestartWindow();
    // Put back before the checks, since a failed QCOMPARE leaves the function at once and the
    // later tests would inherit the locale. If the variable was not set before, it is now empty,
    // which the locale rules treat as not set.
    qputenv("LC_ALL", before);
    QCOMPARE(quor::NumberOf(Window().list().codePage()), codePage);
    QCOMPARE(controls::CodePageBox(Window())->currentData().toInt(), codePage);
  }
#endif

  // "Add Folder...": the files lying directly in the chosen folder, hidden ones too, by the
  // rules of a dropped folder.
  void theFolderCommandAddsTheFilesLyingInTheChosenFolder() {
    MakeFile(QStringLiteral("maps/a.dat"));
    MakeFile(QStringLiteral("maps/Road.idx"));
    MakeFile(QStringLiteral("maps/.hidden"));
    MakeFile(QStringLiteral("maps/sub/deep.dat"));
    // This answer meets the first of the two folder dialogs. It has to return a result, so it
    // cannot use QVERIFY, and a wrong mode ends the program through qFatal.
    dialogs_->Then([](QDialog& dialog) {
      auto& folders = static_cast<QFileDialog&>(dialog);
      if (folders.fileMode() != QFileDialog::Directory) qFatal("the folder command must ask for a folder");
      return Cancel()(dialog);
    });
    // Queued for the second dialog: the direct call below uses up the cancelling answer, and the
    // menu command then gets this one.
    dialogs_->Then(ChooseFolder(files_->filePath(QStringLiteral("maps"))));
    Window().AddFolder();  // cancelled: nothing changes
    QCOMPARE(EntryRowCount(Window()), 0);
    controls::AddFolderAction(Window())->trigger();
    QCoreApplication::processEvents();  // the menu command runs once the trigger is answered
    QVERIFY(dialogs_->AllAnswered());
    QCOMPARE(dialogs_->Seen.back().name, QStringLiteral("addFolderDialog"));
    QCOMPARE(dialogs_->Seen.back().title, QStringLiteral("Add Folder"));
    QStringList names;
    for (const auto& e : Window().list().entries()) names << QString::fromStdString(e.entryName);
    // sub/deep.dat is missing because folders are not searched further down; Road.idx gets its
    // type folder as in any other addition.
    QCOMPARE(names, (QStringList{QStringLiteral(".HIDDEN"), QStringLiteral("A.DAT"), QStringLiteral("IDX/ROAD.IDX")}));
    QCOMPARE(Panel(), QStringLiteral("3 File(s) added or replaced."));
    QCOMPARE(controls::AddFolderAction(Window())->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+A")));
  }

  void dropsReportRefusalsOnlyForASingleFile_data() {
    QTest::addColumn<QStringList>("items");  // relative to the test's folder
    QTest::addColumn<QString>("panel");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("nodes");
    QTest::newRow("one forbidden file") << QStringList{QStringLiteral("f/loading.kwi")}
                                        << QStringLiteral("Forbidden file name  LOADING.KWI") << 1 << 0;
    // The refusal shows, and the count 0 takes its place at once: two beeps.
    QTest::newRow("a folder holding one forbidden file") << QStringList{QStringLiteral("f")}
                                                         << QStringLiteral("0 File(s) added or replaced.") << 2 << 0;
    // The one file found in the folders counts as offered alone, whatever else was dropped.
    QTest::newRow("that folder and a file") << QStringList{QStringLiteral("f"), QStringLiteral("ok.dat")}
                                            << QStringLiteral("1 File(s) added or replaced.") << 1 << 1;
    QTest::newRow("a folder of two, one forbidden") << QStringList{QStringLiteral("g")}
                                                    << QStringLiteral("1 File(s) added or replaced.") << 0 << 1;
    // The missing item still counts as offered, so the forbidden file is no longer alone. The
    // panel shows the count 0 with one beep instead of the refusal.
    QTest::newRow("forbidden file and a missing item")
        << QStringList{QStringLiteral("f/loading.kwi"), QStringLiteral("gone")}
        << QStringLiteral("0 File(s) added or replaced.") << 1 << 0;
    // Nothing was found to add or refuse, so the window says nothing at all.
    QTest::newRow("a missing item alone") << QStringList{QStringLiteral("gone")} << QString() << 0 << 0;
#ifndef Q_OS_WIN
    // Refused before it reaches the list, and said as any other unusable name. (Windows' file
    // names cannot hold a control character, so there no such file can be dropped.)
    QTest::newRow("one file with a control character")
        << QStringList{QStringLiteral("c/a\u0001b.dat")}
        << QStringLiteral("This file name cannot be an entry name: a\u0001b.dat\nIts path holds the control character 0x01.")
        << 1 << 0;
#endif
  }
  void dropsReportRefusalsOnlyForASingleFile() {
    QFETCH(QStringList, items);
    QFETCH(QString, panel);
    QFETCH(int, beeps);
    QFETCH(int, nodes);
    // All the files are made for each row, and the row picks which of them are dropped. "gone" is
    // never made, which is what makes it the missing item.
    MakeFile(QStringLiteral("f/loading.kwi"));
#ifndef Q_OS_WIN
    MakeFile(QStringLiteral("c/a\u0001b.dat"));
#endif
    MakeFile(QStringLiteral("g/LOADING.KWI"));
    MakeFile(QStringLiteral("g/a.dat"));
    MakeFile(QStringLiteral("ok.dat"));
    QStringList paths;
    for (const QString& item : items) paths << files_->filePath(item);
    Window().AddDroppedItems(paths);
    QCOMPARE(Panel(), panel);
    QCOMPARE(Beeps(), beeps);
    QCOMPARE(EntryRowCount(Window()), nodes);
  }

  void aFileFromADroppedFolderWinsOverOneDroppedDirectly() {
    const QString direct = MakeFile(QStringLiteral("x/map.dat"));
    const QString inFolder = MakeFile(QStringLiteral("f/MAP.DAT"));
    // The folder stands first in the items, yet its file ends up in the list. The result follows
    // from files dropped directly being added before those found in folders, not from the order of
    // the items.
    Window().AddDroppedItems({files_->filePath(QStringLiteral("f")), direct});
    QCOMPARE(NodeTexts(), QStringList{QStringLiteral("MAP.DAT") + kSeparator + Shown(inFolder)});
    // Both files were taken, the second in place of the first, so the count is 2 for one row.
    QCOMPARE(Panel(), QStringLiteral("2 File(s) added or replaced."));
  }

  void nothingIsAddedOrDeletedWhileTheListIsClosed() {
    AddByDialog({MakeFile(QStringLiteral("a.dat"))});
    // A disabled tree is the sign that the list is closed; adding and deleting both have to
    // respect it.
    controls::FileTree(Window())->setEnabled(false);
    Window().AddDroppedItems({MakeFile(QStringLiteral("b.dat"))});
    QCOMPARE(EntryRowCount(Window()), 1);
    // Selecting from code works on a disabled tree too. With a deletable node selected, the closed
    // list is the one reason left for the command to be off.
    SelectNode(Node(0));
    OpenAndClose(controls::EditMenu(Window()));
    QVERIFY(!controls::DeleteAction(Window())->isEnabled());
    // Called directly, past the disabled menu command: the method has to refuse by itself.
    Window().DeleteSelectedEntry();
    QCOMPARE(EntryRowCount(Window()), 1);
  }

  void theCountPanelStandsOverTheListForThreeSeconds() {
    AddByDialog({MakeFile(QStringLiteral("a.dat"))});
    const QRect panel = controls::ListMessage(Window())->geometry();
    const QRect list = controls::FileTree(Window())->geometry();
    QCOMPARE(panel.size(), QSize(241, 57));
    // Centred over the list with halves rounded down: 241 / 2 is 120 and 57 / 2 is 28. The
    // positions compare because both are given within the same parent.
    QCOMPARE(panel.left(), list.left() + list.width() / 2 - 241 / 2);
    QCOMPARE(panel.top(), list.top() + list.height() / 2 - 57 / 2);
    QTimer* clock = controls::ListMessageTimer(Window());
    QVERIFY(clock->isActive());
    QCOMPARE(clock->interval(), 3000);
    // Stopped by hand, so that the running clock seen further down can have been started by the
    // second message alone.
    clock->stop();
    // A later text replaces the earlier one at once and starts the three seconds anew.
    AddByDialog({MakeFile(QStringLiteral("a.dat"))});
    QCOMPARE(Panel(), QStringLiteral("This file has been already added ! ! !"));
    QVERIFY(clock->isActive());
    // Waits up to five seconds for the three-second clock, which leaves room for a slow machine.
    QVERIFY(QTest::qWaitFor([&] { return !controls::ListMessage(Window())->isVisible(); }, 5000));
    QVERIFY(!clock->isActive());
  }

  void theStatusFollowsTheNewFiles() {
    QCOMPARE(controls::FileCount(Window())->text(), QString());
    QVERIFY(!controls::StartButton(Window())->isEnabled());
    // An index can be opened while no new files are listed; adding files closes that command and
    // deleting the last of them opens it again.
    QVERIFY(controls::OpenIndexAction(Window())->isEnabled());
    AddByDialog({MakeFile(QStringLiteral("a.dat")), MakeFile(QStringLiteral("b.dat"))});
    QCOMPARE(controls::FileCount(Window())->text(), QStringLiteral("2 file(s)"));
    QVERIFY(controls::StartButton(Window())->isEnabled());
    QVERIFY(!controls::OpenIndexAction(Window())->isEnabled());
    Window().SetLanguage(1);
    QCOMPARE(controls::FileCount(Window())->text(), QStringLiteral("2 file(s)"));  // the same text in both languages
    SelectNode(Node(0));
    Window().DeleteSelectedEntry();
    SelectNode(Node(0));
    Window().DeleteSelectedEntry();
    // The count now reads zero instead of going back to the empty text of a new window.
    QCOMPARE(controls::FileCount(Window())->text(), QStringLiteral("0 file(s)"));
    QVERIFY(!controls::StartButton(Window())->isEnabled());
    QVERIFY(controls::OpenIndexAction(Window())->isEnabled());
  }

  void deleteIsAvailableForAChildOfTheRootOnly() {
    AddByDialog({MakeFile(QStringLiteral("a.dat"))});
    // One file is listed but nothing is selected; deleting needs more than a list that is not
    // empty.
    controls::FileTree(Window())->clearSelection();
    OpenAndClose(controls::EditMenu(Window()));
    QVERIFY(!controls::DeleteAction(Window())->isEnabled());
    // The root is the index itself and not an entry, so it must not be deletable even when
    // selected.
    SelectNode(RootRow(Window()));
    OpenAndClose(controls::EditMenu(Window()));
    QVERIFY(!controls::DeleteAction(Window())->isEnabled());
    Window().DeleteSelectedEntry();
    QCOMPARE(EntryRowCount(Window()), 1);
    QCOMPARE(Beeps(), 0);
    SelectNode(Node(0));
    // No menu is opened here. The Delete key and the context menu rely on the command being right
    // as soon as the selection changes.
    QVERIFY2(controls::DeleteAction(Window())->isEnabled(), "a selection refreshes the command");
  }

  void theDeleteKeyTheMenuAndTheContextMenuDelete() {
    AddByDialog({MakeFile(QStringLiteral("a.dat")), MakeFile(QStringLiteral("b.dat")), MakeFile(QStringLiteral("c.dat"))});
    SelectNode(Node(0));
    // Shift is held to show that Shift+Delete deletes as well. Unlike an addition, a deletion
    // beeps when it succeeds.
    QTest::keyClick(controls::FileTree(Window()), Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(EntryRowCount(Window()), 2);
    QCOMPARE(Panel(), QStringLiteral("1 File(s) deleted."));
    QCOMPARE(Beeps(), 1);

    // A right click selects the node under the pointer, and the context menu deletes it.
    const QRect last = controls::FileTree(Window())->visualRect(Node(1));
    // visualRect() gives positions within the viewport, so the press is sent there and not to the
    // tree itself. After the first deletion Node(1) is C.DAT.
    QTest::mousePress(controls::FileTree(Window())->viewport(), Qt::RightButton, {}, last.center());
    QCOMPARE(SelectedNode(), Node(1));
    OpenAndClose(controls::ListContextMenu(Window()));
    QVERIFY(controls::ListContextMenu(Window())->actions().contains(controls::DeleteAction(Window())));
    QVERIFY(controls::DeleteAction(Window())->isEnabled());
    controls::DeleteAction(Window())->trigger();
    QCOMPARE(NodeTexts().size(), 1);
    // C.DAT has gone and A.DAT went before it, which leaves B.DAT.
    QVERIFY(NodeTexts()[0].startsWith(QStringLiteral("B.DAT")));
    QCOMPARE(Beeps(), 2);
    // The hint keeps running totals over the separate actions: three files added at once, two
    // deleted one at a time.
    QCOMPARE(Window().listHint(), QStringLiteral("3 File(s) added.\n2 File(s) deleted.."));
    Window().SetLanguage(1);
    SelectNode(Node(0));
    Window().DeleteSelectedEntry();
    QCOMPARE(Panel(), QStringLiteral("1 файл(ов) удалено"));
    // The totals carry on across the change of language, and the whole hint is put in the new one.
    QCOMPARE(Window().listHint(), QStringLiteral("3 файл(ов) добавлено.\n3 файл(ов) удалено."));
  }

  // The list's commands from the keyboard alone: Insert adds, Delete deletes, Ctrl+Z undoes,
  // Ctrl+N empties the list, and Shift+F10 or the menu key opens the context menu at the
  // selected node.
  void theListIsWorkedFromTheKeyboard() {
    // Shortcuts are answered in the active window, so the keys below would be lost before it is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(&Window()));
    const QString a = MakeFile(QStringLiteral("a.dat"));
    dialogs_->Then(ChooseFiles({a, MakeFile(QStringLiteral("b.dat"))}));
    QTest::keyClick(&Window(), Qt::Key_Insert);
    // The command behind the key may run a little later than the key press, so both the answered
    // dialog and the two rows are waited for.
    QVERIFY(QTest::qWaitFor([&] { return dialogs_->AllAnswered() && EntryRowCount(Window()) == 2; }));

    QTreeView* tree = controls::FileTree(Window());
    // Delete, Ctrl+Z and the menu keys are tried with the focus in the tree, where a user working
    // on the list would have it.
    tree->setFocus();
    SelectNode(Node(0));
    QTest::keyClick(tree, Qt::Key_Delete);
    QCOMPARE(NodeTexts().size(), 1);
    QTest::keyClick(tree, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(NodeTexts().size(), 2);
    QCOMPARE(NodeTexts()[0], QStringLiteral("A.DAT") + kSeparator + Shown(a));

    QMenu* contextMenu = controls::ListContextMenu(Window());
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                          std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}}) {
      QTest::keyClick(tree, key, modifiers);
      QVERIFY(contextMenu->isVisible());
      const QRect row = tree->visualRect(tree->currentIndex());
      // The menu must open at the selected row's centre and not at the mouse pointer. The row's
      // position is turned into screen coordinates, in which the menu's geometry is given, and the
      // point one pixel further in must lie inside it.
      QVERIFY(contextMenu->geometry().contains(tree->viewport()->mapToGlobal(row.center()) + QPoint(1, 1)));
      // Closed again, so that the next key has to open it anew.
      contextMenu->hide();
    }

    QTest::keyClick(&Window(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(EntryRowCount(Window()), 0);
  }

  // Escape closes the settings panel, which the keyboard entered when it opened, and the list
  // has the focus again; Tab walks the panel's controls down to its two buttons, which Space
  // presses.
  void theSettingsPanelIsWorkedFromTheKeyboard() {
    QVERIFY(QTest::qWaitForWindowActive(&Window()));
    const quor::SettingsPanel& panel = *controls::SettingsPanel(Window());
    controls::SettingsAction(Window())->trigger();
    QVERIFY(panel.isVisible());
    QCOMPARE(QApplication::focusWidget(), controls::LevelBar(Window()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!panel.isVisible());
    QCOMPARE(QApplication::focusWidget(), controls::FileTree(Window()));

    controls::SettingsAction(Window())->trigger();
    // One step up from the default level 5. The change to 6 also gives the Default button
    // something to undo below.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(controls::LevelBar(Window())->value(), 6);
    QList<QWidget*> walked;
    // Nine steps from the level bar, which is where the walk starts and so is not in the list:
    // seven to the Default button, the eighth to OK, and the ninth out of the panel to the main
    // window's first button.
    for (int i = 0; i < 9; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      walked << QApplication::focusWidget();
    }
    QCOMPARE(walked.mid(0, 7), (QList<QWidget*>{controls::HuffmanOnlyBox(Window()), controls::LibraryBox(Window()), controls::MaxCharsBar(Window()),
                                                controls::ThresholdBar(Window()), controls::ThreadsBar(Window()), controls::CodePageBox(Window()),
                                                controls::DefaultButton(Window())}));
    QCOMPARE(walked[7], controls::OkButton(Window()));
    QCOMPARE(walked[8], controls::AddFilesButton(Window()));
    QTest::keyClick(controls::DefaultButton(Window()), Qt::Key_Space);
    // The level is back at 5, and the same press has closed the panel.
    QCOMPARE(controls::LevelBar(Window())->value(), 5);
    QVERIFY(!panel.isVisible());
  }

  void undoBringsBackTheDeletedNodesMostRecentFirst() {
    AddByDialog({MakeFile(QStringLiteral("a.dat")), MakeFile(QStringLiteral("b.dat"))});
    SelectNode(Node(0));
    Window().DeleteSelectedEntry();
    QCOMPARE(SelectedNode(), Node(0));  // the next node takes the selection
    // B.DAT has moved up to row 0 and is selected already, so pressing Delete repeatedly works
    // down the list without choosing again.
    Window().DeleteSelectedEntry();
    QCOMPARE(EntryRowCount(Window()), 0);
    QVERIFY(!controls::StartButton(Window())->isEnabled());

    OpenAndClose(controls::EditMenu(Window()));
    QVERIFY(controls::UndoAction(Window())->isEnabled());
    controls::UndoAction(Window())->trigger();
    QCOMPARE(NodeTexts().size(), 1);
    // B.DAT was deleted last and comes back first. It is also selected, ready to be deleted again.
    QVERIFY(NodeTexts()[0].startsWith(QStringLiteral("B.DAT")));
    QCOMPARE(SelectedNode(), Node(0));
    QVERIFY(controls::StartButton(Window())->isEnabled());
    // Undoing takes one off the total of deletions and leaves the additions alone: from 2 deleted
    // to 1.
    QCOMPARE(Window().listHint(), QStringLiteral("2 File(s) added.\n1 File(s) deleted.."));
    Window().UndoDelete();
    QVERIFY(NodeTexts()[0].startsWith(QStringLiteral("A.DAT")));
    // With no deletion left the second line of the hint disappears instead of showing a zero.
    QCOMPARE(Window().listHint(), QStringLiteral("2 File(s) added."));
    QVERIFY(!controls::UndoAction(Window())->isEnabled());
    QCOMPARE(Beeps(), 2);  // undoing is silent

    // Emptying the list forgets what could be undone.
    SelectNode(Node(0));
    // A deletion that could be undone, so that the command found off afterwards is the work of
    // emptying the list.
    Window().DeleteSelectedEntry();
    Window().CreateNewIndex();
    QVERIFY(!controls::UndoAction(Window())->isEnabled());
    QCOMPARE(Window().listHint(), QString());
  }

  void commandLineItemsAreAddedAsADrop_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("error");
    // Relative names are completed from the current folder, so the expected paths are built from
    // it too: rel.idx becomes this folder followed by /rel.idx.
    const QString here = QDir::currentPath();
    QTest::newRow("files") << QStringList{here + QStringLiteral("/m/a.dat"), QStringLiteral("rel.idx")}
                           << QStringList{here + QStringLiteral("/m/a.dat"), here + QStringLiteral("/rel.idx")} << false;
    // After "--" a name may begin with a dash; without it "-odd.dat" would be taken for an unknown
    // option, as "-x" is below.
    QTest::newRow("after --") << QStringList{QStringLiteral("--"), QStringLiteral("-odd.dat")}
                              << QStringList{here + QStringLiteral("/-odd.dat")} << false;
    // Pictures of the window are taken by a program of the tests, never by the one shipped.
    QTest::newRow("screenshots") << QStringList{QStringLiteral("--screenshot-dir"), QStringLiteral("/s")} << QStringList{}
                                 << true;
    QTest::newRow("unknown option") << QStringList{QStringLiteral("-x")} << QStringList{} << true;
  }
  void commandLineItemsAreAddedAsADrop() {
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, items);
    QFETCH(bool, error);
    const quor::WindowCommandLine line = quor::ParseCommandLine(arguments);
    QCOMPARE(line.error.isEmpty(), !error);
    // Rows with an error stop here, so what the items hold in that case is not checked.
    if (error) return;
    QCOMPARE(line.items, items);
  }
};

// Makes the application object, runs the private slots as tests with init and cleanup around each,
// and gives the exit code. The moc file is included after it because the class with Q_OBJECT is
// declared in this source file and not in a header.
QTEST_MAIN(TestFileList)
#include "test_file_list.moc"
