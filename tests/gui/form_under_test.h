// The window under test: a settings store and a files folder of its own, dialogs answered by
// script, and the main window shown. The Qt Test classes of the window derive from it and call
// StartForm from init() and StopForm from cleanup().
#pragma once

#include <QObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/main_form.h"
#include "tests/gui/list_rows.h"
#include "tests/gui/scripted_dialogs.h"
#include "tests/gui/temporary_store.h"

class TFormUnderTest : public QObject {
 protected:
  using TForm1 = quor::TForm1;

  TForm1& Form() { return *FForm; }

  // A new store, folder and dialogs, and a window over them.
  void StartForm() {
    FStore = std::make_unique<TemporaryStore>();
    FFiles = std::make_unique<QTemporaryDir>();
    QVERIFY(FStore->isValid() && FFiles->isValid());
    FDialogs = std::make_unique<TScriptedDialogs>();
    RestartForm();
  }

  // A new window over the same store and dialogs, as a new start of the program would make
  // it: for what the window reads from the store when it is created.
  void RestartForm() {
    FForm = std::make_unique<TForm1>();
    FForm->SetDialogRunner(FDialogs.get());
    FForm->show();
  }

  // Every scripted dialog was expected; the window goes.
  void StopForm() {
    QCOMPARE(FDialogs->Unexpected, 0);
    FForm.reset();
  }

  std::unique_ptr<TemporaryStore> FStore;
  std::unique_ptr<QTemporaryDir> FFiles;
  std::unique_ptr<TScriptedDialogs> FDialogs;
  std::unique_ptr<TForm1> FForm;
};
