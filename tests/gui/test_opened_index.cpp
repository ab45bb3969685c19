// Tests of Create New, Open 05.CMP and the output folder: the carried-over nodes, the root, the
// caption, the index type, damaged files, and the folder browser with the remembered folder.
#include <QAction>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "batch/opened_index.h"
#include "engine/index/index_file.h"
#include "app/file_system_path.h"
#include "tests/gui/window_under_test.h"
#include "ui/type_dialog.h"
#include "ui/pictures.h"

using quor::MainWindow;

namespace {

// Drives a main window through scripted dialogs and compares its tree, caption, index type and
// buttons with an index file written just before into the test's folder. A test typically writes
// the file, queues the dialog's answer, runs the command and then reads the window back. The
// answer has to be queued first, because the dialog asks for it while the command runs. Opened
// index, file list and remembered settings are shared state, so several tests change one of them
// and check what became of the others.
struct StoredEntry {
  std::string name;
  std::uint16_t typeCode;  // 0: stored, without a header record
};

}  // namespace

// Qt Test runs the private slots as tests, apart from init, cleanup and the _data functions that
// feed the test of the same name. Helpers therefore belong in the plain private section; moved
// among the slots, one without parameters, such as NodeTexts, would run as a test of its own.
class TestOpenedIndex : public WindowUnderTest {
  Q_OBJECT

 private:


  // Writes an index of these entries in this order; compressed entries get a small record.
  QString WriteIndex(const QString& relative, const std::vector<StoredEntry>& entries) {
    const QString path = files_->filePath(relative);
    // Names such as "maps/05.CMP" lie in a subfolder that does not exist yet, so the parent
    // folders are made before the file is written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // One record serves all compressed entries. The spans made below only point into it, so it has
    // to live until WriteIndexFile has returned.
    const std::vector<std::uint8_t> record(18, 0);
    std::vector<quor::IndexEntryToWrite> toWrite;
    for (const StoredEntry& e : entries) {
      // Type code 0 means stored, so that entry gets an empty span; any other code gets the 18
      // zero bytes. The span type is spelled out for the empty case so that both branches of the
      // conditional have the same type.
      toWrite.push_back({e.name, e.typeCode, e.typeCode ? std::span(record) : std::span<const std::uint8_t>()});
    }
    quor::WriteIndexFile(QFile::encodeName(path).toStdString(), toWrite);
    return path;
  }

  // The file is closed when `file` goes out of scope, so the bytes are on disk by the time a
  // caller uses the returned path. Unlike WriteIndex it makes no parent folders: `relative` has to
  // name a file in a folder that exists.
  QString WriteBytes(const QString& relative, const QByteArray& bytes) {
    const QString path = files_->filePath(relative);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot create %s", qPrintable(path));
    file.write(bytes);
    return path;
  }

  // For tests in which only the file's name and presence matter; its content is a single byte.
  QString MakeFile(const QString& relative) { return WriteBytes(relative, QByteArrayLiteral("x")); }

  // Goes the user's way through the menu action and the file dialog. The final check makes sure
  // that the queued answer was really used, so a dialog that never appeared is noticed here.
  void Open(const QString& path) {
    dialogs_->Then(ChooseFiles({path}));
    controls::OpenIndexAction(Window())->trigger();
    QCoreApplication::processEvents();  // the menu command runs once the trigger is answered
    QVERIFY(dialogs_->AllAnswered());
  }

  // Gives the entry rows in the order shown, without the root, so one comparison checks names,
  // count and order together.
  QStringList NodeTexts() {
    QStringList texts;
    for (int i = 0; i < EntryRowCount(Window()); ++i) texts << RowText(EntryRow(Window(), i));
    return texts;
  }

  bool RootShows(quor::pictures::ListPicture picture) {
    return RowPicture(RootRow(Window())) == ListPicture(picture);
  }

 private slots:
  // Qt Test calls init and cleanup around each test function and each of its data rows, so a row
  // starts with its own window and no opened index from the row before.
  void init() { StartWindow(); }
  void cleanup() { StopWindow(); }

  void theOpenDialogOffers05CmpAmongCmpFiles() {
    const QString index = WriteIndex(QStringLiteral("05.CMP"), {{"A.DAT", 2}});
    // Inspect checks the dialog while it is open and then hands over to ChooseFiles, which answers
    // it. Checks made after the trigger would come too late, as the dialog has been answered by
    // then.
    dialogs_->Then(Inspect(
        [](QDialog& dialog) {
          auto& files = static_cast<QFileDialog&>(dialog);
          QCOMPARE(files.fileMode(), QFileDialog::ExistingFile);
          QCOMPARE(files.nameFilters(), QStringList{QStringLiteral("CMP files (*.CMP)")});
          // "fileNameEdit" is the object name of the line edit inside Qt's own file dialog; a
          // native dialog has no such child.
          QCOMPARE(files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), QStringLiteral("05.CMP"));
          QCOMPARE(files.windowTitle(), QStringLiteral("Open 05.CMP"));
        },
        ChooseFiles({index})));
    controls::OpenIndexAction(Window())->trigger();
    QCoreApplication::processEvents();  // the menu command runs once the trigger is answered
    QVERIFY(dialogs_->AllAnswered());
    QVERIFY(!controls::StartPicture(Window())->isVisible());
    QCOMPARE(NodeTexts(), QStringList{QStringLiteral("A.DAT")});
  }

  void openingListsTheCarriedOverEntriesInListOrder() {
    // Written as IDX/ROAD, Z, BMP/LOGO, A and expected as A, Z, BMP/LOGO, IDX/ROAD: entries
    // without a folder come first, then those in folders, by name within each group.
    const QString index = WriteIndex(QStringLiteral("maps/05.CMP"),
                                     {{"IDX/ROAD.IDX", 0x0302}, {"Z.DAT", 0}, {"BMP/LOGO.BMP", 0x0202}, {"A.DAT", 0x0102}});
    Open(index);
    QCOMPARE(NodeTexts(), (QStringList{QStringLiteral("A.DAT"), QStringLiteral("Z.DAT"), QStringLiteral("BMP/LOGO.BMP"),
                                       QStringLiteral("IDX/ROAD.IDX")}));
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(RowPicture(EntryRow(Window(), i)), ListPicture(quor::pictures::kCarriedOverPicture));
      QVERIFY(!Window().list().entries()[std::size_t(i)].IsNewFile());
    }
    QCOMPARE(RowText(RootRow(Window())), QStringLiteral("05.CMP"));
    QVERIFY(RootShows(quor::pictures::kOpenedIndexPicture));
    QVERIFY(controls::FileTree(Window())->isExpanded(RootRow(Window())));
    QCOMPARE(Window().windowTitle(), QStringLiteral("Quor Compressor   ") + QDir::toNativeSeparators(index));
    QCOMPARE(controls::FileCount(Window())->text(), QStringLiteral("4 file(s)"));
    QVERIFY2(!controls::StartButton(Window())->isEnabled(), "carried-over entries alone cannot be started");
    QVERIFY(controls::OpenIndexAction(Window())->isEnabled());
    // The stored entry's 0 does not count, and 0x0302, 0x0202 and 0x0102 together give the one
    // type 0x0102.
    QCOMPARE(Window().indexType(), 0x0102);
    QVERIFY(Window().openedIndex() != nullptr);
    // The directory positions of the opened file go with the entries, whatever their order now.
    quor::IndexReader reader{std::filesystem::path(index.toStdString())};
    const quor::DirectoryListing listing = reader.ReadIndexDirectory();
    QCOMPARE(Window().openedIndex()->entries.size(), listing.entries.size());
    for (const quor::DirectoryEntry& d : listing.entries) {
      bool found = false;
      // Name and position must match in the same entry. The list is sorted differently from the
      // directory, so comparing the two index by index would fail.
      for (const auto& e : Window().list().entries()) found |= e.entryName == d.name && e.directoryPosition == d.position;
      QVERIFY2(found, d.name.c_str());
    }
  }

  void theIndexTypeIsMarkedInTheTypeDialog_data() {
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<int>("indexType");
    QTest::newRow("stored only") << QList<int>{0, 0} << 0;
    QTest::newRow("Type 1.0") << QList<int>{1, 0, 1} << 1;
    // Two different types in one index give -1, so no single type is marked.
    QTest::newRow("Type 1.0 and 2.0") << QList<int>{1, 2} << -1;
    // The result is 0x0102 although no entry carries that code: the BMP and IDX codes are counted
    // as the type they belong to.
    QTest::newRow("BMP and IDX codes of Type 2.X") << QList<int>{0x0202, 0x0302} << 0x0102;
  }
  void theIndexTypeIsMarkedInTheTypeDialog() {
    QFETCH(QList<int>, codes);
    QFETCH(int, indexType);
    std::vector<StoredEntry> entries;
    // The running number keeps the names distinct: F0.DAT, F1.DAT and so on.
    for (int i = 0; i < codes.size(); ++i) entries.push_back({"F" + std::to_string(i) + ".DAT", std::uint16_t(codes[i])});
    Open(WriteIndex(QStringLiteral("05.CMP"), entries));
    QCOMPARE(Window().indexType(), indexType);
    controls::TypeDialog(Window())->SetFadeMs(0);
    // The dialog is cancelled, so the mark read afterwards comes from the opened index and not
    // from a choice made in the dialog.
    dialogs_->Then(Cancel());
    Window().AskCompressionType();
    QCOMPARE(controls::TypeDialog(Window())->markedType(), indexType);
  }

  void cancellingTheOpenDialogChangesNothing() {
    Open(WriteIndex(QStringLiteral("05.CMP"), {{"A.DAT", 1}}));
    // Kept to compare the pointer itself at the end: cancelling must leave the very same object in
    // place, not an equal one read again.
    const quor::OpenedIndex* opened = Window().openedIndex();
    dialogs_->Then(Cancel());
    Window().OpenIndex();
    QCOMPARE(NodeTexts(), QStringList{QStringLiteral("A.DAT")});
    QCOMPARE(RowText(RootRow(Window())), QStringLiteral("05.CMP"));
    QCOMPARE(Window().indexType(), 1);
    QCOMPARE(Window().openedIndex(), opened);
  }

  void aSecondIndexTakesThePlaceOfTheFirst() {
    Open(WriteIndex(QStringLiteral("one/05.CMP"), {{"ONE.DAT", 1}}));
    // Both files are called 05.CMP and differ only in their folder, so the path check below tells
    // which one is open.
    const QString second = WriteIndex(QStringLiteral("two/05.CMP"), {{"TWO.DAT", 2}});
    Open(second);
    QCOMPARE(NodeTexts(), QStringList{QStringLiteral("TWO.DAT")});
    QVERIFY(Window().openedIndex()->path == quor::ToEnginePath(second));
    QCOMPARE(Window().indexType(), 2);
  }

  void createNewEmptiesTheListAndForgetsTheIndex() {
    Open(WriteIndex(QStringLiteral("05.CMP"), {{"A.DAT", 1}, {"B.DAT", 1}}));
    Window().SetLanguage(1);
    // No events are processed after this trigger, so the command has to take effect within the
    // call, unlike the open command.
    controls::CreateNewAction(Window())->trigger();
    QCOMPARE(EntryRowCount(Window()), 0);
    QCOMPARE(RowText(RootRow(Window())), QStringLiteral("Новый 05.CMP"));
    QVERIFY(RootShows(quor::pictures::kNewIndexPicture));
    QCOMPARE(Window().windowTitle(), QStringLiteral("Quor Compressor"));
    // The language is Russian here, yet the count and the caption keep their wording; of the texts
    // checked, only the root's is translated.
    QCOMPARE(controls::FileCount(Window())->text(), QStringLiteral("0 file(s)"));
    QCOMPARE(Window().indexType(), 0);
    QVERIFY2(Window().openedIndex() == nullptr, "a new index carries nothing over");
    QVERIFY(controls::OpenIndexAction(Window())->isEnabled());
  }

  void aNewFileReplacesACarriedOverEntryOfItsName() {
    Open(WriteIndex(QStringLiteral("05.CMP"), {{"MAP.DAT", 2}, {"OTHER.DAT", 2}}));
    // The lower-case map.dat must meet the entry MAP.DAT: the match ignores case and the row keeps
    // the upper-case name. If it did not, three rows would be listed instead of two.
    const QString file = MakeFile(QStringLiteral("map.dat"));
    dialogs_->Then(ChooseFiles({file}));
    Window().AddFiles();
    QCOMPARE(NodeTexts(), (QStringList{QStringLiteral("MAP.DAT     |->  ") + Shown(file), QStringLiteral("OTHER.DAT")}));
    QCOMPARE(RowPicture(EntryRow(Window(), 0)), ListPicture(quor::pictures::kNewFilePicture));
    QVERIFY(controls::StartButton(Window())->isEnabled());
    // A listed new file closes the open command, while the same file makes START available.
    QVERIFY(!controls::OpenIndexAction(Window())->isEnabled());
    QCOMPARE(controls::ListMessage(Window())->text(), QStringLiteral("1 File(s) added or replaced."));
  }

  // The index holds its names in an ANSI code page: 1252 unless the store says "CodePage" 1251.
  void storedNamesAreReadInTheStoredCodePage() {
    // The same bytes read differently by code page: CA C0 D0 D2 C0 is ÊÀÐÒÀ in 1252 and КАРТА in
    // 1251, and C9 is É or Й. A hex escape takes in all hex digits that follow, so it is the dot
    // that ends it here; a letter from A to F in its place would be swallowed.
    const QString index = WriteIndex(QStringLiteral("05.CMP"), {{"\xca\xc0\xd0\xd2\xc0.DAT", 0}, {"CAF\xc9.DAT", 0}});
    Open(index);
    QCOMPARE(NodeTexts(), (QStringList{QStringLiteral("CAFÉ.DAT"), QStringLiteral("ÊÀÐÒÀ.DAT")}));

    quor::StoredSettings::WriteRegInteger(QStringLiteral("CodePage"), 1251);
    // The setting is written before the restart so that the new window starts with it. The restart
    // also drops the opened index, hence the second Open.
    RestartWindow();
    Open(index);
    QCOMPARE(NodeTexts(), (QStringList{QStringLiteral("CAFЙ.DAT"), QStringLiteral("КАРТА.DAT")}));
  }

  // Another code page chosen in the settings panel reads the opened index again in it; beside
  // an opened index the choice is closed while new files are listed, which reading it again
  // would throw away.
  void anotherCodePageReadsTheOpenedIndexAgain() {
    const QString index = WriteIndex(QStringLiteral("05.CMP"), {{"\xca\xc0\xd0\xd2\xc0.DAT", 0}, {"CAF\xc9.DAT", 0}});
    Open(index);
    QComboBox* box = controls::CodePageBox(Window());
    QVERIFY(box->isEnabled());
    controls::SettingsAction(Window())->trigger();
    // One step down from the default 1252. The list is checked right after the key, so reading the
    // index again may not wait for the panel to close.
    QTest::keyClick(box, Qt::Key_Down);  // 1251 Cyrillic
    QCOMPARE(NodeTexts(), (QStringList{QStringLiteral("CAFЙ.DAT"), QStringLiteral("КАРТА.DAT")}));
    QVERIFY(Window().openedIndex() != nullptr);
    QCOMPARE(Window().windowTitle(), QStringLiteral("Quor Compressor   ") + QDir::toNativeSeparators(index));

    dialogs_->Then(ChooseFiles({MakeFile(QStringLiteral("new.dat"))}));
    Window().AddFiles();
    QVERIFY(!box->isEnabled());
    QCOMPARE(box->toolTip(), QStringLiteral("Changes before START; beside an opened 05.CMP, only while no new file is listed"));
    // The reason for the closed choice is also given to screen readers, in the same words.
    QCOMPARE(box->accessibleDescription(), box->toolTip());
    for (std::size_t i = 0; i < Window().list().entries().size(); ++i) {
      // An entry's place in the list is also its row in the tree, so the index found here selects
      // the new file, which DeleteSelectedEntry then removes.
      if (Window().list().entries()[i].IsNewFile()) controls::FileTree(Window())->setCurrentIndex(EntryRow(Window(), static_cast<int>(i)));
    }
    Window().DeleteSelectedEntry();
    QVERIFY(box->isEnabled());
    QCOMPARE(box->toolTip(), QString());
  }

  void aDamagedOrForeignFileIsReportedAndLeavesANewIndex_data() {
    QTest::addColumn<QByteArray>("bytes");  // empty: the file does not exist
    QTest::addColumn<QString>("words");
    // The length is passed because the bytes begin with zeros: without it QByteArray would stop at
    // the first one and be empty, and the test takes empty bytes as the missing file. Here it is
    // 12 escapes and 3 characters, 15 in all.
    QTest::newRow("directory cut short") << QByteArray("\0\0\0\2\0\0\0\0\0\0\0\5A.D", 15) << QStringLiteral("damaged index");
    QTest::newRow("text, not an index") << QByteArray("hello, this is not an index") << QStringLiteral("damaged index");
    QTest::newRow("shorter than a count") << QByteArray("\0\0", 2) << QStringLiteral("damaged index");
    QTest::newRow("missing file") << QByteArray() << QStringLiteral(": no such file or folder");
  }
  void aDamagedOrForeignFileIsReportedAndLeavesANewIndex() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, words);
    // A good index is opened first, so the checks below show that a failed opening also drops the
    // earlier index instead of falling back to it.
    Open(WriteIndex(QStringLiteral("good/05.CMP"), {{"GOOD.DAT", 1}}));
    const QString bad = bytes.isEmpty() ? files_->filePath(QStringLiteral("gone.CMP")) : WriteBytes(QStringLiteral("bad.CMP"), bytes);
    // Answers the message box, not a file dialog: OpenIndexFile is given its path directly.
    dialogs_->Then(PressOk());
    Window().OpenIndexFile(bad);
    QVERIFY(dialogs_->AllAnswered());
    QCOMPARE(dialogs_->Seen.back().name, QStringLiteral("messageBox"));
    QCOMPARE(dialogs_->Seen.back().title, QStringLiteral("Open 05.CMP"));
    QVERIFY2(dialogs_->Seen.back().text.contains(words), qPrintable(dialogs_->Seen.back().text));
    QVERIFY2(dialogs_->Seen.back().text.contains(Shown(bad)), "the reader names the file");
    QCOMPARE(EntryRowCount(Window()), 0);
    QCOMPARE(RowText(RootRow(Window())), QStringLiteral("New 05.CMP"));
    QVERIFY(RootShows(quor::pictures::kNewIndexPicture));
    QCOMPARE(Window().windowTitle(), QStringLiteral("Quor Compressor"));
    QCOMPARE(controls::FileCount(Window())->text(), QStringLiteral("0 file(s)"));
    QVERIFY(!controls::StartButton(Window())->isEnabled());
    QVERIFY(controls::OpenIndexAction(Window())->isEnabled());
    QCOMPARE(Window().indexType(), 0);
    QCOMPARE(Window().openedIndex(), nullptr);
  }

  void theOpenedRootKeepsItsNameAcrossLanguages() {
    Open(WriteIndex(QStringLiteral("05.CMP"), {{"A.DAT", 1}}));
    Window().SetLanguage(1);
    QCOMPARE(RowText(RootRow(Window())), QStringLiteral("05.CMP"));
    // The root's text is the file's name and stays, while its meaning follows the language.
    QCOMPARE(RowMeaning(RootRow(Window())), QStringLiteral("Открытый индекс"));
    Window().SetLanguage(0);
    QCOMPARE(RowText(RootRow(Window())), QStringLiteral("05.CMP"));
    QCOMPARE(RowMeaning(RootRow(Window())), QStringLiteral("Opened index"));
  }

  void theBrowserPreselectsTheRememberedFolderAndTheChoiceIsKept_data() {
    // The column type has to match the one in QFETCH; qint32 is int, so the plain literals 0 and 1
    // fit without a cast.
    QTest::addColumn<qint32>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::newRow("English") << 0 << QStringLiteral("Select folder for saving the compressed files")
                             << QStringLiteral("Output Folder: ");
    QTest::newRow("Russian") << 1 << QStringLiteral("Выберите папку для сохранения сжатых файлов")
                             << QStringLiteral("Выходная папка: ");
  }
  void theBrowserPreselectsTheRememberedFolderAndTheChoiceIsKept() {
    QFETCH(qint32, language);
    QFETCH(QString, title);
    QFETCH(QString, label);
    Window().SetLanguage(language);
    const QString remembered = files_->filePath(QStringLiteral("out/last"));
    const QString chosen = files_->filePath(QStringLiteral("out/new"));
    QDir().mkpath(remembered);
    QDir().mkpath(chosen);
    // Stored after the window has started, so the folder must be read when the browser opens and
    // not once at startup.
    store_->Values().setValue(QStringLiteral("CmpFolder"), remembered);

    dialogs_->Then(Inspect(
        [&](QDialog& dialog) {
          auto& browser = static_cast<QFileDialog&>(dialog);
          QCOMPARE(browser.windowTitle(), title);
          QCOMPARE(browser.fileMode(), QFileDialog::Directory);
          QVERIFY(browser.testOption(QFileDialog::ShowDirsOnly));
          // Both folders were created above because the browser can only select one that exists.
          QCOMPARE(browser.selectedFiles(), QStringList{remembered});
        },
        ChooseFolder(chosen)));
    controls::OutputFolderButton(Window())->click();
    QVERIFY(dialogs_->AllAnswered());
    QCOMPARE(Window().outputFolder(), Shown(chosen));
    QCOMPARE(controls::StatusLine(Window())->text(), label + Shown(chosen));
    QCOMPARE(store_->Values().value(QStringLiteral("CmpFolder")).toString(), Shown(chosen));

    // Cancelling changes nothing; a language switch puts the drop hint back but keeps the folder.
    dialogs_->Then(Inspect([&](QDialog& dialog) { QCOMPARE(static_cast<QFileDialog&>(dialog).selectedFiles(), QStringList{chosen}); },
                           Cancel()));
    // The second browser must already start at the folder chosen in the first one, and a cancelled
    // choice returns false.
    QVERIFY(!Window().ChooseOutputFolder());
    QCOMPARE(controls::StatusLine(Window())->text(), label + Shown(chosen));
    // Sets the language already in use; even so the status line is written anew, which replaces
    // the folder text with the hint.
    Window().SetLanguage(language);
    QCOMPARE(controls::StatusLine(Window())->text(), Window().texts().statusLine);
    QCOMPARE(Window().outputFolder(), Shown(chosen));
  }

  void aFreshStartHasNoOutputFolderWhateverIsRemembered() {
    store_->Values().setValue(QStringLiteral("CmpFolder"), files_->path());
    // A second window beside the one from init, built after the folder was stored, so an output
    // folder taken over at startup would show here.
    MainWindow fresh;
    QCOMPARE(fresh.outputFolder(), QString());
    // Without a remembered folder the browser opens without a selection.
    store_->Values().remove(QStringLiteral("CmpFolder"));
    // The new window needs the scripted runner before it opens a dialog; otherwise the answer
    // queued below would not reach it. The fixture keeps ownership of the runner.
    fresh.SetDialogRunner(dialogs_.get());
    dialogs_->Then(Inspect([](QDialog& dialog) {
      QCOMPARE(static_cast<QFileDialog&>(dialog).findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), QString());
    }, Cancel()));
    QVERIFY(!fresh.ChooseOutputFolder());
  }
};

// Supplies main with an application object, which widgets need. The class is declared in a source
// file, so its moc output has to be included after it.
QTEST_MAIN(TestOpenedIndex)
#include "test_opened_index.moc"
