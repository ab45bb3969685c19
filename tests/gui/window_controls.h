// The main window's controls as the tests, the screenshot session and the benchmark reach them:
// by their object names, the names scripts and screen readers use too. A control that is
// missing ends the program with its name, so that a renamed control is found at once.
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include "app/main_window.h"
#include "ui/about_panel.h"
#include "ui/flat_button.h"
#include "ui/panel_button.h"
#include "ui/settings_panel.h"
#include "ui/type_dialog.h"

namespace controls {

// Finds the widgets, menus, actions and timers of a MainWindow by object name and hands them out
// as typed pointers. Every accessor goes through Named, so the search, the type check and the stop
// on a missing control are in one place. Nothing is cached: each call searches the window afresh,
// and the objects stay the window's own. A pointer therefore must not be kept once its window is
// destroyed; ask again with the new window.
template <typename Control>
Control* Named(const quor::MainWindow& form, const char* name) {
  // The search goes through all levels of children and wants both the name and the type to match;
  // a class derived from Control matches too. The first match is returned, so a name as plain as
  // "picture" has to stay unique among the window's labels. The form is const, but the control is
  // not: a test may click or change what it gets.
  auto* control = form.findChild<Control*>(QLatin1String(name));
  // Ends the program instead of returning null, so callers can use the result without a check. A
  // control whose name is right but whose class has changed ends here too, as the message's class
  // and name help to tell.
  if (control == nullptr) qFatal("the main window holds no %s named %s", Control::staticMetaObject.className(), name);
  return control;
}

// The work area.
inline QWidget* WorkArea(const quor::MainWindow& f) { return Named<QWidget>(f, "workArea"); }
// Being found says nothing about being shown: a hidden control is returned as well, so a test that
// cares asks isVisible itself.
inline QTreeView* FileTree(const quor::MainWindow& f) { return Named<QTreeView>(f, "fileTree"); }
inline QLabel* StartPicture(const quor::MainWindow& f) { return Named<QLabel>(f, "startPicture"); }
inline QTableView* RunGrid(const quor::MainWindow& f) { return Named<QTableView>(f, "runGrid"); }
inline QLabel* ReadyPanel(const quor::MainWindow& f) { return Named<QLabel>(f, "readyPanel"); }
inline QLabel* ListMessage(const quor::MainWindow& f) { return Named<QLabel>(f, "listMessage"); }
// Inside this namespace the plain name SettingsPanel means this function, so the class has to be
// written with quor:: in front. The same holds for AboutPanel and TypeDialog.
inline quor::SettingsPanel* SettingsPanel(const quor::MainWindow& f) { return Named<quor::SettingsPanel>(f, "settingsPanel"); }
inline quor::AboutPanel* AboutPanel(const quor::MainWindow& f) { return Named<quor::AboutPanel>(f, "aboutPanel"); }

// The settings panel's controls.
inline QLabel* LevelLabel(const quor::MainWindow& f) { return Named<QLabel>(f, "levelLabel"); }
inline QLabel* LevelValue(const quor::MainWindow& f) { return Named<QLabel>(f, "levelValue"); }
inline QSlider* LevelBar(const quor::MainWindow& f) { return Named<QSlider>(f, "levelBar"); }
inline QCheckBox* HuffmanOnlyBox(const quor::MainWindow& f) { return Named<QCheckBox>(f, "huffmanOnlyBox"); }
inline QLabel* LibraryLabel(const quor::MainWindow& f) { return Named<QLabel>(f, "libraryLabel"); }
inline QComboBox* LibraryBox(const quor::MainWindow& f) { return Named<QComboBox>(f, "libraryBox"); }
inline QLabel* MaxCharsLabel(const quor::MainWindow& f) { return Named<QLabel>(f, "maxCharsLabel"); }
inline QLabel* MaxCharsValue(const quor::MainWindow& f) { return Named<QLabel>(f, "maxCharsValue"); }
inline QSlider* MaxCharsBar(const quor::MainWindow& f) { return Named<QSlider>(f, "maxCharsBar"); }
inline QLabel* ThresholdLabel(const quor::MainWindow& f) { return Named<QLabel>(f, "thresholdLabel"); }
inline QLabel* ThresholdValue(const quor::MainWindow& f) { return Named<QLabel>(f, "thresholdValue"); }
inline QSlider* ThresholdBar(const quor::MainWindow& f) { return Named<QSlider>(f, "thresholdBar"); }
inline QLabel* ThreadsLabel(const quor::MainWindow& f) { return Named<QLabel>(f, "threadsLabel"); }
inline QLabel* ThreadsValue(const quor::MainWindow& f) { return Named<QLabel>(f, "threadsValue"); }
inline QSlider* ThreadsBar(const quor::MainWindow& f) { return Named<QSlider>(f, "threadsBar"); }
inline QLabel* CodePageLabel(const quor::MainWindow& f) { return Named<QLabel>(f, "codePageLabel"); }
inline QComboBox* CodePageBox(const quor::MainWindow& f) { return Named<QComboBox>(f, "codePageBox"); }
// Asked for as PanelButton and not as QPushButton: a plain button put in its place under the same
// name would count as missing.
inline quor::PanelButton* DefaultButton(const quor::MainWindow& f) { return Named<quor::PanelButton>(f, "defaultButton"); }
// The window fit test takes this button as the last control of the settings panel and scrolls to
// it to show that the whole panel can be reached.
inline quor::PanelButton* OkButton(const quor::MainWindow& f) { return Named<quor::PanelButton>(f, "okButton"); }
// The About panel's labels.
inline QLabel* AboutPicture(const quor::MainWindow& f) { return Named<QLabel>(f, "picture"); }
inline QLabel* CompatibleLabel(const quor::MainWindow& f) { return Named<QLabel>(f, "compatibleLabel"); }
inline QLabel* VersionLabel(const quor::MainWindow& f) { return Named<QLabel>(f, "versionLabel"); }

// The bottom bar and the progress strip.
inline QFrame* BottomBar(const quor::MainWindow& f) { return Named<QFrame>(f, "bottomBar"); }
inline QLabel* StatusLine(const quor::MainWindow& f) { return Named<QLabel>(f, "statusLine"); }
// This button and the three after it, the status line, the progress bar, the file count and the
// file tree are what the window fit test wants visible and whole inside the window. A control
// added to the bottom bar has to be added to that test's list as well.
inline QPushButton* AddFilesButton(const quor::MainWindow& f) { return Named<QPushButton>(f, "addFilesButton"); }
inline QPushButton* OutputFolderButton(const quor::MainWindow& f) { return Named<QPushButton>(f, "outputFolderButton"); }
inline QPushButton* StartButton(const quor::MainWindow& f) { return Named<QPushButton>(f, "startButton"); }
inline QPushButton* CancelButton(const quor::MainWindow& f) { return Named<QPushButton>(f, "cancelButton"); }
// The frame, not the bar: ProgressBar gives the QProgressBar itself.
inline QFrame* ProgressStrip(const quor::MainWindow& f) { return Named<QFrame>(f, "progressStrip"); }
inline QProgressBar* ProgressBar(const quor::MainWindow& f) { return Named<QProgressBar>(f, "progressBar"); }
inline QLabel* FileCount(const quor::MainWindow& f) { return Named<QLabel>(f, "fileCount"); }

// The menus and their commands.
inline QMenu* FileMenu(const quor::MainWindow& f) { return Named<QMenu>(f, "fileMenu"); }
inline QMenu* EditMenu(const quor::MainWindow& f) { return Named<QMenu>(f, "editMenu"); }
// Reached as a child of the window, so a test can look at its entries without a right click on the
// list.
inline QMenu* ListContextMenu(const quor::MainWindow& f) { return Named<QMenu>(f, "listContextMenu"); }
// The accessors from here to AboutAction give the command itself, not its line in a menu. A test
// calls trigger() on it and no menu has to open.
inline QAction* CreateNewAction(const quor::MainWindow& f) { return Named<QAction>(f, "createNewAction"); }
inline QAction* OpenIndexAction(const quor::MainWindow& f) { return Named<QAction>(f, "openIndexAction"); }
inline QAction* AddFilesAction(const quor::MainWindow& f) { return Named<QAction>(f, "addFilesAction"); }
inline QAction* AddFilesInFolderAction(const quor::MainWindow& f) { return Named<QAction>(f, "addFilesInFolderAction"); }
inline QAction* AddFolderAction(const quor::MainWindow& f) { return Named<QAction>(f, "addFolderAction"); }
inline QAction* ExitAction(const quor::MainWindow& f) { return Named<QAction>(f, "exitAction"); }
inline QAction* DeleteAction(const quor::MainWindow& f) { return Named<QAction>(f, "deleteAction"); }
inline QAction* UndoAction(const quor::MainWindow& f) { return Named<QAction>(f, "undoAction"); }
// Triggering this is how the window fit test opens the settings panel before it measures it.
inline QAction* SettingsAction(const quor::MainWindow& f) { return Named<QAction>(f, "settingsAction"); }
inline QAction* EnglishAction(const quor::MainWindow& f) { return Named<QAction>(f, "englishAction"); }
inline QAction* RussianAction(const quor::MainWindow& f) { return Named<QAction>(f, "russianAction"); }
inline QAction* AboutAction(const quor::MainWindow& f) { return Named<QAction>(f, "aboutAction"); }

// The run's one-second tick and the clock of the list's message panel.
inline QTimer* RunTimer(const quor::MainWindow& f) { return Named<QTimer>(f, "runTick"); }
// A timer is no widget, but it is a child object with a name and so is found the same way. A test
// can read isActive and interval from it, or invoke its timeout by name instead of waiting for a
// tick.
inline QTimer* ListMessageTimer(const quor::MainWindow& f) { return Named<QTimer>(f, "listMessageTimer"); }

// START's question.
inline quor::TypeDialog* TypeDialog(const quor::MainWindow& f) { return Named<quor::TypeDialog>(f, "typeDialog"); }
// A type's button ("type10Button", "type20Button", "type2XButton") and the mark beside it
// ("type10Mark", ...).
inline quor::FlatButton* TypeButton(const quor::MainWindow& f, const char* name) { return Named<quor::FlatButton>(f, name); }
// The name comes from the caller here, and a misspelt one ends the program like a missing control.
// The search starts at the main window and passes through the type dialog, which has to be among
// the window's children for its marks and buttons to be found.
inline QLabel* TypeMark(const quor::MainWindow& f, const char* name) { return Named<QLabel>(f, name); }

}  // namespace controls
