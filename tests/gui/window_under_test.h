// The window under test: a settings store and a files folder of its own, dialogs answered by
// script, and the main window shown. The Qt Test classes of the window derive from it and call
// StartWindow from init() and StopWindow from cleanup().
#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/main_window.h"
#include "tests/gui/list_rows.h"
#include "tests/gui/scripted_dialogs.h"
#include "tests/gui/temporary_store.h"
#include "tests/gui/window_controls.h"

class WindowUnderTest : public QObject {
 protected:
  using MainWindow = quor::MainWindow;

  MainWindow& Window() { return *form_; }

  // A new store, folder and dialogs, and a window over them.
  void StartWindow() {
    store_ = std::make_unique<TemporaryStore>();
    files_ = std::make_unique<QTemporaryDir>();
    QVERIFY(store_->isValid());
    QVERIFY(files_->isValid());
    dialogs_ = std::make_unique<ScriptedDialogs>();
    RestartWindow();
  }

  // A new window over the same store and dialogs, as a new start of the program would make
  // it: for what the window reads from the store when it is created.
  void RestartWindow() {
    form_ = std::make_unique<MainWindow>();
    form_->SetDialogRunner(dialogs_.get());
    form_->show();
  }

  // Every scripted dialog was expected; the window goes.
  void StopWindow() {
    QCOMPARE(dialogs_->Unexpected, 0);
    form_.reset();
  }

  std::unique_ptr<TemporaryStore> store_;
  std::unique_ptr<QTemporaryDir> files_;
  std::unique_ptr<ScriptedDialogs> dialogs_;
  std::unique_ptr<MainWindow> form_;
};
