// The main window: the file list over the work area, the overlays, the bottom bars and the menu.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <QTimer>
#include <QtGlobal>

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/run_estimate.h"
#include "app/taskbar_progress.h"
#include "batch/batch.h"
#include "batch/opened_index.h"
#include "engine/format/cmp_format.h"
#include "list/file_list.h"
#include "ui/language_texts.h"
#include "ui/stored_settings.h"

class QAction;
class QFileDialog;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;

namespace quor {

class AboutPanel;
class FileListModel;
class FileListView;
class RunController;
class RunView;
struct EntryProgress;
struct RunSnapshot;
class TypeDialog;
class DialogRunner;
class SettingsPanel;

// The program's one main window. Its creation runs StartUp (drops accepted, caption, stored
// UI language) and then creates the compression type dialog, hidden. Every request to close it
// runs MayClose, which never refuses, though during a run it puts the close off until the
// run is cancelled. Main thread only.
//
// The window is a frame around parts that own their controls and their words: the file list
// (FileListView), the run's grid (RunView), the settings and About panels and the type dialog.
// Each takes its texts again on LanguageChange; the window sets only its own. Tests, scripts and
// screen readers reach the controls by their object names, which are the members' names; the
// public methods are the window's commands and what the program's command line hands over.
//
// The class is implemented in five files: main_window.cpp (the frame, the overlays, the language
// switch and closing), main_window_list.cpp (the commands that fill the list: the file dialog,
// the folder prompt and drops), main_window_index.cpp (Create New and Open 05.CMP),
// main_window_output_folder.cpp (the output folder choice) and main_window_run.cpp (START, the
// run's progress, its end and Cancel).
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  // The language switch: 0 English, any other value Russian; the value is kept as given and is
  // what the close request stores. Installs the language, which every part of the window takes
  // at once, places the two overlays for the language's caption widths, hides them and puts the
  // drop hint back into the status line.
  void SetLanguage(qint32 language);
  qint32 language() const { return language_; }

  // The texts of the current language that other parts compose their messages from
  // (timeLeft ... selectType), and the captions the switch has set.
  const LanguageTexts& texts() const { return texts_; }

  // START's question: marks the opened index's type and runs the type dialog. Gives the chosen
  // code, or nothing when the dialog was closed.
  std::optional<quint16> AskCompressionType();
  qint32 indexType() const { return indexType_; }

  // Who runs the window's modal dialogs; the window keeps a plain runner until told otherwise,
  // and nullptr puts the plain one back. The runner is not owned and must outlive its use.
  void SetDialogRunner(DialogRunner* runner);

  // The list as the tree shows it: the root row (the index being built) with the entries of
  // the next run below it, in list order.
  const FileListModel& listModel() const;
  const FileList& list() const;

  // Files and folders given in one go, as a drop from the shell or the program's command line
  // brings them: a folder gives the files lying directly in it. Does nothing while the list is
  // locked.
  void AddDroppedItems(const QStringList& items);

  // The list's tooltip: the files added and deleted since the list was last emptied, or
  // nothing while the hint display is off.
  QString listHint() const;

  // Opens `path` as the index to extend, as "Open 05.CMP" does once its dialog is answered.
  // A file that cannot be opened or is damaged is reported in a message box; the list is then
  // empty and the window back at a new index.
  void OpenIndexFile(const QString& path);
  // The index read by "Open 05.CMP", whose entries START carries over; nullptr for a new
  // index. Nothing of it stays open.
  const OpenedIndex* openedIndex() const { return openedIndex_ ? &*openedIndex_ : nullptr; }

  // Runs the folder browser, preselecting the remembered folder; true when a folder was
  // chosen, which is then the output folder, remembered and shown in the status line.
  bool ChooseOutputFolder();
  // Takes `path` as the output folder, as a confirmed browser does.
  void SetOutputFolder(const QString& path);
  // Empty until a folder has been chosen since the program started.
  const QString& outputFolder() const { return outputFolder_; }

  // The window's commands, as its menus, buttons and keys give them.
  void Exit();
  void ShowSettingsPanel();
  void ShowAboutPanel();
  // Escape: closes the settings and About panels, and the focus goes back to the list.
  void CloseOverlays();
  void AddFiles();
  void AddFilesInFolder();
  // "Add Folder...": the files lying directly in a chosen folder, as a dropped folder gives them.
  void AddFolder();
  // The code page of entry names, as the settings panel chooses it: the new files whose names
  // it cannot hold leave the list, which says so; an opened index is read again in it.
  void ChooseCodePage(CodePage codePage);
  void AskOutputFolder();
  void CreateNewIndex();
  void OpenIndex();
  void DeleteSelectedEntry();
  void UndoDelete();
  // START: asks for the output folder when none exists, asks for the type, closes the list
  // for good and hands the list's entries to the run core with the settings panel's values.
  void StartRun();
  // Shows that the run is being cancelled and closes the window, which cancels the run.
  void CancelRun();

  // The run's tick: the worker count from the threads bar, and the grid, the bars and the
  // bottom line from the run's counts. The run never waits for it. The run's clock calls it
  // every second; what drives the window from outside (the tests, the screenshot session)
  // calls it to show the run's progress at once.
  void OnTick();

 signals:
  // The window has sounded the system's message beep (a refusal, a count of 0, a deletion).
  void beeped();

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // The window's own texts in the installed language.
  void RetranslateUi();
  // What the window's creation does once its controls are there: drops accepted, caption,
  // stored UI language and geometry.
  void StartUp();
  // The window no larger than the available area of its screen; with `keepPlace` (a stored
  // geometry) also moved inside it.
  void FitToScreen(bool keepPlace);
  // The close request. With a run going, it asks the run to stop and gives false: the window
  // closes once the run is cancelled and its files removed. Otherwise it withdraws drops,
  // closes an opened index, stores the language and gives true.
  bool MayClose();
  void ChooseLanguage(QAction* item);
  void HideOverlays();
  void CreateWorkArea();
  void CreateBottomBars();
  void CreateMenus();
  void CreateFileDialogs();
  void ConnectCommands();
  void CentreStartPanel();

  // START is enabled exactly when a new file is listed, "Open 05.CMP" exactly when START is
  // not, and the status bar panel shows the number of entries.
  void UpdateListStatus();
  void ShowMessageBox(const QString& title, const QString& text);
  // The status bar panel: the number of entries, or from START on the chunks done per second.
  void ShowInFileCount(const QString& text, bool throughput);
  std::optional<QString> AskFolderPrefix();

  // The run's side of the window (main_window_run.cpp).
  // The output folder of START: an extension's is the opened index's folder; otherwise the one
  // chosen, asked for when it does not exist. False when none was chosen.
  bool TakeOutputFolder();
  bool AskReplaceIndex(const std::filesystem::path& index);
  // Why START does not run, in a message; for an opened index that changed meanwhile the
  // message offers to read it again.
  void ShowRefusals(const std::vector<Refusal>& refusals);
  // Reads the opened index again after another program changed it, keeping the new files,
  // the deletions and the replacements of the list (main_window_index.cpp).
  void ReopenIndexKeepingFiles();
  // A failure in the window's words, those of the system's common reasons translated.
  QString FailureWords(const std::exception& failure) const;
  // The notices of the run so far, as lines after `heading`; empty when there are none.
  QString NoticesText(const QString& heading) const;
  void LockListForRun(bool locked);
  void ShowRunProgress(const RunSnapshot& snapshot);
  void RunFinished();
  void RunCancelled();
  void RunCommitted(const CommitOutcome& outcome);
  void ReleaseRun();
  void ShowReady();
  // A run that wrote no index: `why` and `outcome` (what became of the folder) in a message,
  // the outcome in the bottom line.
  void EndWithoutIndex(const QString& why, const QString& outcome);
  void CentreReadyPanel();
  // The run cancel of the close request: gives true when a run is going, which then stops.
  bool CancelRunBeforeClosing();

  // Work area.
  QWidget* workArea_;
  FileListView* fileListView_;
  QLabel* startPicture_;
  RunView* runView_;
  QLabel* readyPanel_;
  SettingsPanel* settingsPanel_;
  AboutPanel* aboutPanel_;

  // Bottom bar and progress strip.
  QFrame* bottomBar_;
  QLabel* statusLine_;
  QPushButton* addFilesButton_;
  QPushButton* outputFolderButton_;
  QPushButton* startButton_;
  QPushButton* cancelButton_;
  QFrame* progressStrip_;
  QProgressBar* progressBar_;
  QLabel* fileCount_;

  // Main menu; the Edit menu holds the list's own commands.
  QMenu* fileMenu_;
  QAction* createNewAction_;
  QAction* openIndexAction_;
  QAction* addFilesAction_;
  QAction* addFilesInFolderAction_;
  QAction* addFolderAction_;
  QAction* exitAction_;
  QMenu* editMenu_;
  QAction* settingsAction_;
  QAction* englishAction_;
  QAction* russianAction_;
  QAction* aboutAction_;

  // The run's one-second tick: a child of the window with a name of its own, found by name as
  // the controls are.
  QTimer runTick_{this};

  // The run's progress outside the window.
  TaskbarProgress taskbarProgress_;

  // The file dialog of "Add File(s)" (several files at once) and the one of "Open 05.CMP";
  // each keeps the folder it was last left in. "Add Folder..." makes its dialog each time and
  // opens it where the folder chosen last lies.
  QFileDialog* addFilesDialog_;
  QString addFolderStart_;
  QFileDialog* openIndexDialog_;

  TypeDialog* typeDialog_ = nullptr;

  DialogRunner* dialogRunner_;

  std::optional<OpenedIndex> openedIndex_;
  std::vector<Notice> notices_;  // what the run has to say, from START on
  // From START until the run has ended: a child of the window, so that a window destroyed
  // during a run cancels it.
  RunController* run_ = nullptr;
  bool closeAfterCommit_ = false;
  bool fileCountShowsThroughput_ = false;  // the window was closed while the run was being committed
  std::optional<RunEstimate> estimate_;
  qint64 totalChunks_ = 0;
  QString outputFolder_;
  LanguageTexts texts_;
  quint16 runType_ = kType1;
  qint32 indexType_ = 0;
  qint32 language_ = 0;
  QString folderPrefix_;
  bool useFolderPrefix_ = false;
};

}  // namespace quor
