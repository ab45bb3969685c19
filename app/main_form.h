// The main window: the file list over the work area, the overlays, the bottom bars and the menu.
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QTimer>
#include <QtGlobal>

#include <array>
#include <optional>

#include "ui/language_texts.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace quor {

class TAboutPanel;
class TDefineTypeForm;
class TDialogRunner;
class TSettingsPanel;

// The program's one main window. Its creation runs FormCreate (drops accepted, caption, stored
// UI language) and then creates the compression type dialog, hidden. Every request to close it
// runs FormCloseQuery, which never refuses. Main thread only.
//
// The controls are public, as the window's design publishes them: the list, the run and the
// tests reach them by their design names. The file list's commands, the output folder choice,
// the run and the opened index are connected to them by the code that implements them.
class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The language switch: 0 English, any other value Russian; the value is kept as given and is
  // what the close request stores. Sets the language texts and every caption, renames a new
  // index's root, places the two overlays for the language's caption widths, hides them and
  // puts the drop hint back into the status line.
  void SetLanguage(qint32 language);
  qint32 Language() const { return FLanguage; }

  // The texts of the current language that other parts compose their messages from
  // (FTextTimeLeft ... FTextSelectType), and the captions the switch has set.
  const TLanguageTexts& Texts() const { return FTexts; }

  // START's question: marks the opened index's type, titles the type dialog in the current
  // language and runs it. Gives the chosen code, or nothing when the dialog was closed.
  std::optional<quint16> AskCompressionType();
  qint32 IndexType() const { return FIndexType; }

  // Who runs the window's modal dialogs; the window keeps a plain runner until told otherwise,
  // and nullptr puts the plain one back. The runner is not owned and must outlive its use.
  void SetDialogRunner(TDialogRunner* runner);

  // The list's root node: the index being built.
  QTreeWidgetItem* RootNode() const;

  // Handlers of the window's events, named after their controls.
  void FormCreate();
  void FormCloseQuery();
  void ExitMenuItemClick();
  void SettingsMenuItemClick();
  void AboutMenuItemClick();
  void LanguageMenuItemClick(QAction* item);
  void HideSettingsPanelOnClick();

  // Work area.
  QWidget* WorkArea;
  QTreeWidget* TreeView1;
  QLabel* StartPanel;
  QTableWidget* StringGrid1;
  QLabel* ReadyPanel;
  QLabel* FilesAddedPanel;
  TSettingsPanel* SettingsPanel;
  TAboutPanel* AboutPanel;

  // Bottom bar and progress strip.
  QFrame* Panel1;
  QLabel* Label1;
  QPushButton* AddFilesBtn;
  QPushButton* OutFolderBtn;
  QPushButton* StartBtn;
  QPushButton* CancelBtn;
  QFrame* Panel3;
  QProgressBar* ProgressBar1;
  QLabel* StatusBar1;

  // Main menu, the list's commands and its context menu.
  QMenu* FileMenuItem;
  QAction* CreateNewMenuItem;
  QAction* OpenCmpMenuItem;
  QAction* AddFilesItem;
  QAction* AddFilesinFolderItem;
  QAction* ExitMenuItem;
  QMenu* EditMenuItem;
  QAction* DeleteFileAction;
  QAction* UndoAction;
  QAction* SettingsMenuItem;
  QAction* EnglishMenuItem;
  QAction* RusMenuItem;
  QAction* AboutMenuItem;
  QMenu* PopupMenu1;

  // The run's one-second tick, and the clock that hides the list's message panel.
  QTimer Timer1;
  QTimer Timer2;

  // The list's pictures, by the indices of pictures::ListPicture.
  std::array<QIcon, 4> ImageList1;

  TDefineTypeForm* DefineTypeForm = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateWorkArea();
  void CreateBottomBars();
  void CreateMenus();
  void CentreStartPanel();

  TDialogRunner* FDialogRunner;

  TLanguageTexts FTexts;
  quint16 FRunType = 1;
  qint32 FIndexType = 0;
  qint32 FLanguage = 0;
  bool FUseFolderPrefix = false;
};

}  // namespace quor
