// Tests of the window's file list: adding by dialog, in a folder and by drop, the refusals,
// replacement and order, the count panel and hint, deleting and undoing, and the list status.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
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
#include "app/main_form.h"
#include "tests/gui/form_under_test.h"
#include "ui/panel_button.h"
#include "ui/pictures.h"
#include "ui/settings_panel.h"

using quor::TForm1;

namespace {

const QString kSeparator = QStringLiteral("     |->  ");

}  // namespace

class TestFileList : public TFormUnderTest {
  Q_OBJECT

 private:
  std::unique_ptr<QSignalSpy> FBeeps;

  // Creates a one-byte file (and its folders) under the test's folder; gives its full path.
  QString MakeFile(const QString& relative) const {
    const QString path = FFiles->filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot create %s", qPrintable(path));
    file.write("x", 1);
    return path;
  }


  // The texts of the root's children, in list order.
  QStringList NodeTexts() {
    QStringList texts;
    for (int i = 0; i < EntryRowCount(Form()); ++i) texts << RowText(EntryRow(Form(), i));
    return texts;
  }

  QModelIndex Node(int i) { return EntryRow(Form(), i); }
  QModelIndex SelectedNode() {
    const QModelIndexList selected = Form().TreeView1->selectionModel()->selectedRows();
    return selected.isEmpty() ? QModelIndex() : selected.first();
  }

  void AddByDialog(const QStringList& files) {
    FDialogs->Then(ChooseFiles(files));
    Form().AddFilesBtnClick();
    QVERIFY(FDialogs->AllAnswered());
  }

  void AddInFolder(const QString& typed, const QStringList& files) {
    FDialogs->Then(TypeText(typed));
    FDialogs->Then(ChooseFiles(files));
    Form().AddFilesinFolderItemClick();
    QVERIFY(FDialogs->AllAnswered());
  }

  QString Panel() const { return FForm->FilesAddedPanel->isVisible() ? FForm->FilesAddedPanel->text() : QString(); }
  int Beeps() const { return static_cast<int>(FBeeps->count()); }

  static bool ShowsPicture(const QModelIndex& node, const QIcon& picture) { return RowPicture(node) == picture.cacheKey(); }

  void SelectNode(const QModelIndex& node) { Form().TreeView1->setCurrentIndex(node); }

 private slots:
  void init() {
    StartForm();
    FBeeps = std::make_unique<QSignalSpy>(FForm.get(), &TForm1::beeped);
  }

  void cleanup() {
    FBeeps.reset();
    StopForm();
  }

  void theAddFilesDialogTakesSeveralFilesWithoutAFilter() {
    const QString a = MakeFile(QStringLiteral("a.dat"));
    FDialogs->Then(Inspect(
        [](QDialog& dialog) {
          auto& files = static_cast<QFileDialog&>(dialog);
          QCOMPARE(files.fileMode(), QFileDialog::ExistingFiles);
          QCOMPARE(files.acceptMode(), QFileDialog::AcceptOpen);
          QVERIFY(files.nameFilters().join(QString()).contains(QStringLiteral("*")));
          QCOMPARE(files.windowTitle(), QStringLiteral("Add File(s)"));
        },
        ChooseFiles({a})));
    Form().AddFilesBtn->click();
    QVERIFY(FDialogs->AllAnswered());
    QVERIFY(!Form().StartPanel->isVisible());
    QCOMPARE(NodeTexts(), QStringList{QStringLiteral("A.DAT") + kSeparator + a});
    QVERIFY(ShowsPicture(Node(0), Form().ImageList1[quor::pictures::kNewFilePicture]));
    // The File menu's "Add File(s)" is the same command.
    const QString b = MakeFile(QStringLiteral("b.dat"));
    FDialogs->Then(ChooseFiles({b}));
    Form().AddFilesItem->trigger();
    QCoreApplication::processEvents();  // the menu command runs once the trigger is answered
    QCOMPARE(EntryRowCount(Form()), 2);
  }

  void cancellingTheDialogChangesNothing() {
    FDialogs->Then(Cancel());
    Form().AddFilesBtnClick();
    QCOMPARE(EntryRowCount(Form()), 0);
    QCOMPARE(Panel(), QString());
    QCOMPARE(Beeps(), 0);
    QCOMPARE(Form().StatusBar1->text(), QString());
  }

  void aSecondActionWithTheSameEntryNameReplacesTheFirst() {
    const QString first = MakeFile(QStringLiteral("a/ROAD.IDX"));
    const QString second = MakeFile(QStringLiteral("b/road.idx"));
    AddByDialog({first});
    QCOMPARE(Panel(), QStringLiteral("1 File(s) added or replaced."));
    AddByDialog({second});
    QCOMPARE(Panel(), QStringLiteral("1 File(s) added or replaced."));
    QCOMPARE(NodeTexts(), QStringList{QStringLiteral("IDX/ROAD.IDX") + kSeparator + second});
    QCOMPARE(Form().ListHint(), QStringLiteral("2 File(s) added."));
    QCOMPARE(Beeps(), 0);
  }

  void theSameFileTwiceIsRefusedWithABeepAndNoCount() {
    const QString x = MakeFile(QStringLiteral("a/x.dat"));
    AddByDialog({x});
    AddByDialog({x});
    QCOMPARE(Panel(), QStringLiteral("This file has been already added ! ! !"));
    QCOMPARE(Beeps(), 1);
    QCOMPARE(Form().ListHint(), QString());  // a refusal switches the hint off
    QCOMPARE(EntryRowCount(Form()), 1);
  }

  void aListedFileAmongNewOnesIsLeftOutWithoutAWord() {
    const QString listed = MakeFile(QStringLiteral("listed.dat"));
    AddByDialog({listed});
    AddByDialog({listed, MakeFile(QStringLiteral("n1.dat")), MakeFile(QStringLiteral("n2.dat"))});
    QCOMPARE(Panel(), QStringLiteral("2 File(s) added or replaced."));
    QCOMPARE(Beeps(), 0);
    QCOMPARE(EntryRowCount(Form()), 3);
    QCOMPARE(Form().ListHint(), QStringLiteral("3 File(s) added."));
  }

  void refusalsShowAloneButNotInABatch_data() {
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
    QTest::newRow("in a larger choice") << 0 << QStringList{QStringLiteral("loading.kwi"), QStringLiteral("a.dat")}
                                        << QStringLiteral("1 File(s) added or replaced.") << 0 << 1;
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
    Form().SetLanguage(language);
    QStringList files;
    for (const QString& name : names) files << MakeFile(name);
    AddByDialog(files);
    QCOMPARE(Panel(), panel);
    QCOMPARE(Beeps(), beeps);
    QCOMPARE(EntryRowCount(Form()), nodes);
  }

  void entriesAreSortedWithFoldersLast() {
    AddByDialog({MakeFile(QStringLiteral("z.dat")), MakeFile(QStringLiteral("c.idx")), MakeFile(QStringLiteral("a.dat")),
                 MakeFile(QStringLiteral("logo.bmp"))});
    QStringList names;
    for (const QString& text : NodeTexts()) names << text.section(kSeparator, 0, 0);
    QCOMPARE(names, (QStringList{QStringLiteral("A.DAT"), QStringLiteral("Z.DAT"), QStringLiteral("BMP/LOGO.BMP"),
                                 QStringLiteral("IDX/C.IDX")}));
    // The window lists exactly the list module's entries, in its order.
    QCOMPARE(Form().List().entries().size(), std::size_t{4});
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(QString::fromStdString(Form().List().entries()[std::size_t(i)].entryName), names[i]);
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
    Form().SetLanguage(language);
    const QString file = MakeFile(QStringLiteral("Road.idx"));
    FDialogs->Then(Inspect(
        [&](QDialog& dialog) {
          auto& box = static_cast<QInputDialog&>(dialog);
          QCOMPARE(box.windowTitle(), caption);
          QCOMPARE(box.labelText(), prompt);
          QCOMPARE(box.textValue(), QString());
          QCOMPARE(box.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text(), cancel);
        },
        TypeText(QStringLiteral("coverage\\lexus"))));
    FDialogs->Then(ChooseFiles({file}));
    Form().AddFilesinFolderItem->trigger();
    QCoreApplication::processEvents();  // the menu command runs once the trigger is answered
    QCOMPARE(NodeTexts(), QStringList{QStringLiteral("COVERAGE/LEXUS/ROAD.IDX") + kSeparator + file});

    // The next prompt offers the prefix as it was taken; cancelling it adds nothing.
    FDialogs->Then(Cancel());
    Form().AddFilesinFolderItemClick();
    QCOMPARE(FDialogs->Seen.back().text, QStringLiteral("COVERAGE/LEXUS"));
    QCOMPARE(EntryRowCount(Form()), 1);
  }

  // A window whose list holds its names in the code page stored as "CodePage".
  void RestartWithCodePage(qint32 codePage) {
    quor::TStoredSettings::WriteRegInteger(QStringLiteral("CodePage"), codePage);
    RestartForm();
    FBeeps = std::make_unique<QSignalSpy>(FForm.get(), &TForm1::beeped);
  }

  void aPrefixReplacesTheTypeFolderOnlyForItsOwnAction() {
    RestartWithCodePage(1251);
    const QString idx = MakeFile(QStringLiteral("a.idx"));
    // Letters of other scripts keep their typed case; the file name is upper-cased.
    AddInFolder(QStringLiteral("карты/x"), {idx});
    QCOMPARE(Form().List().entries()[0].entryName, std::string("карты/X/A.IDX"));
    // An empty prefix means the usual folders; so does a plain addition afterwards.
    AddInFolder(QString(), {MakeFile(QStringLiteral("b.idx"))});
    AddByDialog({MakeFile(QStringLiteral("c.bmp"))});
    QStringList names;
    for (const auto& e : Form().List().entries()) names << QString::fromStdString(e.entryName);
    QCOMPARE(names, (QStringList{QStringLiteral("BMP/C.BMP"), QStringLiteral("IDX/B.IDX"), QStringLiteral("карты/X/A.IDX")}));
  }

  void prefixesThatLeaveTheOutputFolderAreRefusedAndAskedAgain_data() {
    QTest::addColumn<qint32>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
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
    Form().SetLanguage(language);
    FDialogs->Then(TypeText(typed));
    FDialogs->Then(PressOk());  // the refusal
    FDialogs->Then(Cancel());   // the prompt again
    Form().AddFilesinFolderItemClick();
    QVERIFY(FDialogs->AllAnswered());
    QCOMPARE(FDialogs->Seen.size(), std::size_t{3});
    QCOMPARE(FDialogs->Seen[1].name, QStringLiteral("MessageBox"));
    QCOMPARE(FDialogs->Seen[1].title,
             language == 0 ? QStringLiteral("Add File(s) in Folder") : QStringLiteral("Добавить файл(ы) в папку"));
    QCOMPARE(FDialogs->Seen[1].text, message);
    QCOMPARE(FDialogs->Seen[2].text, typed.toUpper().replace(u'\\', u'/'));  // the text comes back to be put right
    QCOMPARE(EntryRowCount(Form()), 0);
  }

  void aDroppedFolderGivesTheFilesLyingDirectlyInItHiddenOnesToo() {
    MakeFile(QStringLiteral("drop/a.dat"));
    MakeFile(QStringLiteral("drop/.hidden"));
    MakeFile(QStringLiteral("drop/sub/deep.dat"));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(FFiles->filePath(QStringLiteral("drop")))});
    QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&Form(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &mime, Qt::LeftButton, {});
    QApplication::sendEvent(&Form(), &drop);
    QStringList names;
    for (const auto& e : Form().List().entries()) names << QString::fromStdString(e.entryName);
    QCOMPARE(names, (QStringList{QStringLiteral(".HIDDEN"), QStringLiteral("A.DAT")}));
    QCOMPARE(Panel(), QStringLiteral("2 File(s) added or replaced."));
    QVERIFY2(!Form().StartPanel->isVisible(), "the dropped files must not lie under the start picture");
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
    QTest::newRow("forbidden file and a missing item")
        << QStringList{QStringLiteral("f/loading.kwi"), QStringLiteral("gone")}
        << QStringLiteral("0 File(s) added or replaced.") << 1 << 0;
    QTest::newRow("a missing item alone") << QStringList{QStringLiteral("gone")} << QString() << 0 << 0;
  }
  void dropsReportRefusalsOnlyForASingleFile() {
    QFETCH(QStringList, items);
    QFETCH(QString, panel);
    QFETCH(int, beeps);
    QFETCH(int, nodes);
    MakeFile(QStringLiteral("f/loading.kwi"));
    MakeFile(QStringLiteral("g/LOADING.KWI"));
    MakeFile(QStringLiteral("g/a.dat"));
    MakeFile(QStringLiteral("ok.dat"));
    QStringList paths;
    for (const QString& item : items) paths << FFiles->filePath(item);
    Form().AddDroppedItems(paths);
    QCOMPARE(Panel(), panel);
    QCOMPARE(Beeps(), beeps);
    QCOMPARE(EntryRowCount(Form()), nodes);
  }

  void aFileFromADroppedFolderWinsOverOneDroppedDirectly() {
    const QString direct = MakeFile(QStringLiteral("x/map.dat"));
    const QString inFolder = MakeFile(QStringLiteral("f/MAP.DAT"));
    Form().AddDroppedItems({FFiles->filePath(QStringLiteral("f")), direct});
    QCOMPARE(NodeTexts(), QStringList{QStringLiteral("MAP.DAT") + kSeparator + inFolder});
    QCOMPARE(Panel(), QStringLiteral("2 File(s) added or replaced."));
  }

  void nothingIsAddedOrDeletedWhileTheListIsClosed() {
    AddByDialog({MakeFile(QStringLiteral("a.dat"))});
    Form().TreeView1->setEnabled(false);
    Form().AddDroppedItems({MakeFile(QStringLiteral("b.dat"))});
    QCOMPARE(EntryRowCount(Form()), 1);
    SelectNode(Node(0));
    Form().DeleteFileActionUpdate();
    QVERIFY(!Form().DeleteFileAction->isEnabled());
    Form().DeleteFileActionExecute();
    QCOMPARE(EntryRowCount(Form()), 1);
  }

  void theCountPanelStandsOverTheListForThreeSeconds() {
    AddByDialog({MakeFile(QStringLiteral("a.dat"))});
    const QRect panel = Form().FilesAddedPanel->geometry();
    const QRect list = Form().TreeView1->geometry();
    QCOMPARE(panel.size(), QSize(241, 57));
    QCOMPARE(panel.left(), list.left() + list.width() / 2 - 241 / 2);
    QCOMPARE(panel.top(), list.top() + list.height() / 2 - 57 / 2);
    QVERIFY(Form().Timer2.isActive());
    QCOMPARE(Form().Timer2.interval(), 3000);
    Form().Timer2.stop();
    // A later text replaces the earlier one at once and starts the three seconds anew.
    AddByDialog({MakeFile(QStringLiteral("a.dat"))});
    QCOMPARE(Panel(), QStringLiteral("This file has been already added ! ! !"));
    QVERIFY(Form().Timer2.isActive());
    QVERIFY(QTest::qWaitFor([&] { return !Form().FilesAddedPanel->isVisible(); }, 5000));
    QVERIFY(!Form().Timer2.isActive());
  }

  void theStatusFollowsTheNewFiles() {
    QCOMPARE(Form().StatusBar1->text(), QString());
    QVERIFY(!Form().StartBtn->isEnabled());
    QVERIFY(Form().OpenCmpMenuItem->isEnabled());
    AddByDialog({MakeFile(QStringLiteral("a.dat")), MakeFile(QStringLiteral("b.dat"))});
    QCOMPARE(Form().StatusBar1->text(), QStringLiteral("2 file(s)"));
    QVERIFY(Form().StartBtn->isEnabled());
    QVERIFY(!Form().OpenCmpMenuItem->isEnabled());
    Form().SetLanguage(1);
    QCOMPARE(Form().StatusBar1->text(), QStringLiteral("2 file(s)"));  // the same text in both languages
    SelectNode(Node(0));
    Form().DeleteFileActionExecute();
    SelectNode(Node(0));
    Form().DeleteFileActionExecute();
    QCOMPARE(Form().StatusBar1->text(), QStringLiteral("0 file(s)"));
    QVERIFY(!Form().StartBtn->isEnabled());
    QVERIFY(Form().OpenCmpMenuItem->isEnabled());
  }

  void deleteIsAvailableForAChildOfTheRootOnly() {
    AddByDialog({MakeFile(QStringLiteral("a.dat"))});
    Form().TreeView1->clearSelection();
    Form().DeleteFileActionUpdate();
    QVERIFY(!Form().DeleteFileAction->isEnabled());
    SelectNode(RootRow(Form()));
    Form().DeleteFileActionUpdate();
    QVERIFY(!Form().DeleteFileAction->isEnabled());
    Form().DeleteFileActionExecute();
    QCOMPARE(EntryRowCount(Form()), 1);
    QCOMPARE(Beeps(), 0);
    SelectNode(Node(0));
    QVERIFY2(Form().DeleteFileAction->isEnabled(), "a selection refreshes the command");
  }

  void theDeleteKeyTheMenuAndTheContextMenuDelete() {
    AddByDialog({MakeFile(QStringLiteral("a.dat")), MakeFile(QStringLiteral("b.dat")), MakeFile(QStringLiteral("c.dat"))});
    SelectNode(Node(0));
    QTest::keyClick(Form().TreeView1, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(EntryRowCount(Form()), 2);
    QCOMPARE(Panel(), QStringLiteral("1 File(s) deleted."));
    QCOMPARE(Beeps(), 1);

    // A right click selects the node under the pointer, and the context menu deletes it.
    const QRect last = Form().TreeView1->visualRect(Node(1));
    QTest::mousePress(Form().TreeView1->viewport(), Qt::RightButton, {}, last.center());
    QCOMPARE(SelectedNode(), Node(1));
    Form().PopupMenu1Popup();
    QVERIFY(Form().PopupMenu1->actions().contains(Form().DeleteFileAction));
    QVERIFY(Form().DeleteFileAction->isEnabled());
    Form().DeleteFileAction->trigger();
    QCOMPARE(NodeTexts().size(), 1);
    QVERIFY(NodeTexts()[0].startsWith(QStringLiteral("B.DAT")));
    QCOMPARE(Beeps(), 2);
    QCOMPARE(Form().ListHint(), QStringLiteral("3 File(s) added.\n2 File(s) deleted.."));
    Form().SetLanguage(1);
    SelectNode(Node(0));
    Form().DeleteFileActionExecute();
    QCOMPARE(Panel(), QStringLiteral("1 файл(ов) удалено"));
    QCOMPARE(Form().ListHint(), QStringLiteral("3 файл(ов) добавлено.\n3 файл(ов) удалено."));
  }

  // The list's commands from the keyboard alone: Insert adds, Delete deletes, Ctrl+Z undoes,
  // Ctrl+N empties the list, and Shift+F10 or the menu key opens the context menu at the
  // selected node.
  void theListIsWorkedFromTheKeyboard() {
    QVERIFY(QTest::qWaitForWindowActive(&Form()));
    const QString a = MakeFile(QStringLiteral("a.dat"));
    FDialogs->Then(ChooseFiles({a, MakeFile(QStringLiteral("b.dat"))}));
    QTest::keyClick(&Form(), Qt::Key_Insert);
    QVERIFY(QTest::qWaitFor([&] { return FDialogs->AllAnswered() && EntryRowCount(Form()) == 2; }));

    Form().TreeView1->setFocus();
    SelectNode(Node(0));
    QTest::keyClick(Form().TreeView1, Qt::Key_Delete);
    QCOMPARE(NodeTexts().size(), 1);
    QTest::keyClick(Form().TreeView1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(NodeTexts().size(), 2);
    QCOMPARE(NodeTexts()[0], QStringLiteral("A.DAT") + kSeparator + a);

    for (const auto& [key, modifiers] : {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                          std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}}) {
      QTest::keyClick(Form().TreeView1, key, modifiers);
      QVERIFY(Form().PopupMenu1->isVisible());
      const QRect row = Form().TreeView1->visualRect(Form().TreeView1->currentIndex());
      QVERIFY(Form().PopupMenu1->geometry().contains(Form().TreeView1->viewport()->mapToGlobal(row.center()) + QPoint(1, 1)));
      Form().PopupMenu1->hide();
    }

    QTest::keyClick(&Form(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(EntryRowCount(Form()), 0);
  }

  // Escape closes the settings panel, which the keyboard entered when it opened, and the list
  // has the focus again; Tab walks the panel's controls down to its two buttons, which Space
  // presses.
  void theSettingsPanelIsWorkedFromTheKeyboard() {
    QVERIFY(QTest::qWaitForWindowActive(&Form()));
    Form().SettingsMenuItem->trigger();
    QVERIFY(Form().SettingsPanel->isVisible());
    QCOMPARE(QApplication::focusWidget(), Form().SettingsPanel->CmpLevelTrackBar);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!Form().SettingsPanel->isVisible());
    QCOMPARE(QApplication::focusWidget(), Form().TreeView1);

    Form().SettingsMenuItem->trigger();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QCOMPARE(Form().SettingsPanel->CmpLevelTrackBar->value(), 6);
    QList<QWidget*> walked;
    for (int i = 0; i < 8; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      walked << QApplication::focusWidget();
    }
    QCOMPARE(walked.mid(0, 6),
             (QList<QWidget*>{Form().SettingsPanel->HoffmanCheckBox, Form().SettingsPanel->DeflateComboBox,
                              Form().SettingsPanel->MaxCharsTrackBar, Form().SettingsPanel->ThresholdTrackBar,
                              Form().SettingsPanel->ThreadsTrackBar, Form().SettingsPanel->DefaultPanelBtn}));
    QCOMPARE(walked[6], Form().SettingsPanel->OkPanelBtn);
    QCOMPARE(walked[7], Form().AddFilesBtn);
    QTest::keyClick(Form().SettingsPanel->DefaultPanelBtn, Qt::Key_Space);
    QCOMPARE(Form().SettingsPanel->CmpLevelTrackBar->value(), 5);
    QVERIFY(!Form().SettingsPanel->isVisible());
  }

  void undoBringsBackTheDeletedNodesMostRecentFirst() {
    AddByDialog({MakeFile(QStringLiteral("a.dat")), MakeFile(QStringLiteral("b.dat"))});
    SelectNode(Node(0));
    Form().DeleteFileActionExecute();
    QCOMPARE(SelectedNode(), Node(0));  // the next node takes the selection
    Form().DeleteFileActionExecute();
    QCOMPARE(EntryRowCount(Form()), 0);
    QVERIFY(!Form().StartBtn->isEnabled());

    Form().DeleteFileActionUpdate();
    QVERIFY(Form().UndoAction->isEnabled());
    Form().UndoAction->trigger();
    QCOMPARE(NodeTexts().size(), 1);
    QVERIFY(NodeTexts()[0].startsWith(QStringLiteral("B.DAT")));
    QCOMPARE(SelectedNode(), Node(0));
    QVERIFY(Form().StartBtn->isEnabled());
    QCOMPARE(Form().ListHint(), QStringLiteral("2 File(s) added.\n1 File(s) deleted.."));
    Form().UndoActionExecute();
    QVERIFY(NodeTexts()[0].startsWith(QStringLiteral("A.DAT")));
    QCOMPARE(Form().ListHint(), QStringLiteral("2 File(s) added."));
    QVERIFY(!Form().UndoAction->isEnabled());
    QCOMPARE(Beeps(), 2);  // undoing is silent

    // Emptying the list forgets what could be undone.
    SelectNode(Node(0));
    Form().DeleteFileActionExecute();
    Form().CreateNewMenuItemClick();
    QVERIFY(!Form().UndoAction->isEnabled());
    QCOMPARE(Form().ListHint(), QString());
  }

  void commandLineItemsAreAddedAsADrop_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("error");
    const QString here = QDir::currentPath();
    QTest::newRow("files") << QStringList{QStringLiteral("/m/a.dat"), QStringLiteral("rel.idx")}
                           << QStringList{QStringLiteral("/m/a.dat"), here + QStringLiteral("/rel.idx")} << false;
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
    const quor::TCommandLine line = quor::ParseCommandLine(arguments);
    QCOMPARE(line.error.isEmpty(), !error);
    if (error) return;
    QCOMPARE(line.items, items);
  }
};

QTEST_MAIN(TestFileList)
#include "test_file_list.moc"
