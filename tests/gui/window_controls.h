// The main window's controls as the tests, the screenshot session and the benchmark reach them:
// by their object names, the names scripts and screen readers use too. A control that is
// missing ends the program with its name, so that a renamed control is found at once.
#pragma once

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include "app/main_window.h"
#include "ui/about_panel.h"
#include "ui/settings_panel.h"
#include "ui/type_dialog.h"

namespace controls {

template <typename Control>
Control* Named(const quor::MainWindow& form, const char* name) {
  auto* control = form.findChild<Control*>(QLatin1String(name));
  if (control == nullptr) qFatal("the main window holds no %s named %s", Control::staticMetaObject.className(), name);
  return control;
}

// The work area.
inline QWidget* WorkArea(const quor::MainWindow& f) { return Named<QWidget>(f, "WorkArea"); }
inline QTreeView* FileTree(const quor::MainWindow& f) { return Named<QTreeView>(f, "TreeView1"); }
inline QLabel* StartPicture(const quor::MainWindow& f) { return Named<QLabel>(f, "StartPanel"); }
inline QTableView* RunGrid(const quor::MainWindow& f) { return Named<QTableView>(f, "StringGrid1"); }
inline QLabel* ReadyPanel(const quor::MainWindow& f) { return Named<QLabel>(f, "ReadyPanel"); }
inline QLabel* ListMessage(const quor::MainWindow& f) { return Named<QLabel>(f, "FilesAddedPanel"); }
inline quor::SettingsPanel* SettingsPanel(const quor::MainWindow& f) { return Named<quor::SettingsPanel>(f, "SettingsPanel"); }
inline quor::AboutPanel* AboutPanel(const quor::MainWindow& f) { return Named<quor::AboutPanel>(f, "AboutPanel"); }

// The bottom bar and the progress strip.
inline QFrame* BottomBar(const quor::MainWindow& f) { return Named<QFrame>(f, "Panel1"); }
inline QLabel* StatusLine(const quor::MainWindow& f) { return Named<QLabel>(f, "Label1"); }
inline QPushButton* AddFilesButton(const quor::MainWindow& f) { return Named<QPushButton>(f, "AddFilesBtn"); }
inline QPushButton* OutputFolderButton(const quor::MainWindow& f) { return Named<QPushButton>(f, "OutFolderBtn"); }
inline QPushButton* StartButton(const quor::MainWindow& f) { return Named<QPushButton>(f, "StartBtn"); }
inline QPushButton* CancelButton(const quor::MainWindow& f) { return Named<QPushButton>(f, "CancelBtn"); }
inline QFrame* ProgressStrip(const quor::MainWindow& f) { return Named<QFrame>(f, "Panel3"); }
inline QProgressBar* ProgressBar(const quor::MainWindow& f) { return Named<QProgressBar>(f, "ProgressBar1"); }
inline QLabel* FileCount(const quor::MainWindow& f) { return Named<QLabel>(f, "StatusBar1"); }

// The menus and their commands.
inline QMenu* FileMenu(const quor::MainWindow& f) { return Named<QMenu>(f, "FileMenuItem"); }
inline QMenu* EditMenu(const quor::MainWindow& f) { return Named<QMenu>(f, "EditMenuItem"); }
inline QMenu* ListContextMenu(const quor::MainWindow& f) { return Named<QMenu>(f, "PopupMenu1"); }
inline QAction* CreateNewAction(const quor::MainWindow& f) { return Named<QAction>(f, "CreateNewMenuItem"); }
inline QAction* OpenIndexAction(const quor::MainWindow& f) { return Named<QAction>(f, "OpenCmpMenuItem"); }
inline QAction* AddFilesAction(const quor::MainWindow& f) { return Named<QAction>(f, "AddFilesItem"); }
inline QAction* AddFilesInFolderAction(const quor::MainWindow& f) { return Named<QAction>(f, "AddFilesinFolderItem"); }
inline QAction* ExitAction(const quor::MainWindow& f) { return Named<QAction>(f, "ExitMenuItem"); }
inline QAction* DeleteAction(const quor::MainWindow& f) { return Named<QAction>(f, "DeleteFileAction"); }
inline QAction* UndoAction(const quor::MainWindow& f) { return Named<QAction>(f, "UndoAction"); }
inline QAction* SettingsAction(const quor::MainWindow& f) { return Named<QAction>(f, "SettingsMenuItem"); }
inline QAction* EnglishAction(const quor::MainWindow& f) { return Named<QAction>(f, "EnglishMenuItem"); }
inline QAction* RussianAction(const quor::MainWindow& f) { return Named<QAction>(f, "RusMenuItem"); }
inline QAction* AboutAction(const quor::MainWindow& f) { return Named<QAction>(f, "AboutMenuItem"); }

// The run's one-second tick and the clock of the list's message panel.
inline QTimer* RunTimer(const quor::MainWindow& f) { return Named<QTimer>(f, "RunTimer"); }
inline QTimer* ListMessageTimer(const quor::MainWindow& f) { return Named<QTimer>(f, "FilesAddedTimer"); }

// START's question.
inline quor::TypeDialog* TypeDialog(const quor::MainWindow& f) { return Named<quor::TypeDialog>(f, "DefineTypeForm"); }

}  // namespace controls
