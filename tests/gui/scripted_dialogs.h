// A dialog runner for the window tests that answers each dialog the window opens with the
// next answer a test has queued, as a person would: files typed into the file dialog, a text
// into the input box, OK in a message box.
#pragma once

#include <QAbstractItemView>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>

#include <deque>
#include <functional>
#include <utility>

#include "ui/type_dialog.h"
#include "ui/dialog_runner.h"

class ScriptedDialogs : public quor::DialogRunner {
 public:
  using Answer = std::function<int(QDialog&)>;

  // What the window showed, in order: the dialog's object name, its title and, for a message
  // box or an input box, its text.
  struct Shown {
    QString name;
    QString title;
    QString text;
  };

  void Then(Answer answer) { answers_.push_back(std::move(answer)); }
  bool AllAnswered() const { return answers_.empty(); }

  int Exec(QDialog& dialog) override {
    Shown shown{dialog.objectName(), dialog.windowTitle(), {}};
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) shown.text = box->text();
    if (auto* box = qobject_cast<QInputDialog*>(&dialog)) shown.text = box->textValue();
    Seen.push_back(shown);
    if (answers_.empty()) {
      ++Unexpected;
      return QDialog::Rejected;
    }
    Answer answer = std::move(answers_.front());
    answers_.pop_front();
    return answer(dialog);
  }

  std::vector<Shown> Seen;
  int Unexpected = 0;  // dialogs that came without a queued answer (and were cancelled)

 private:
  std::deque<Answer> answers_;
};

// Types the files into the file dialog's name box, quoted as the dialog takes several, and
// presses Open. The files must exist, or the dialog would complain.
inline ScriptedDialogs::Answer ChooseFiles(QStringList paths) {
  return [paths = std::move(paths)](QDialog& dialog) {
    auto& files = static_cast<QFileDialog&>(dialog);
    // A selection left in the views from an earlier showing would take precedence.
    for (QAbstractItemView* view : files.findChildren<QAbstractItemView*>()) {
      if (view->selectionModel()) view->clearSelection();
    }
    QString typed;
    for (const QString& path : paths) typed += (paths.size() > 1 ? u'"' + path + u'"' + u' ' : path);
    files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed.trimmed());
    dialog.accept();
    return dialog.result();
  };
}

// Selects the folder in the folder browser and presses Choose.
inline ScriptedDialogs::Answer ChooseFolder(QString path) {
  return [path = std::move(path)](QDialog& dialog) {
    static_cast<QFileDialog&>(dialog).selectFile(path);
    dialog.accept();
    return dialog.result();
  };
}

// Types the text into the input box and presses OK.
inline ScriptedDialogs::Answer TypeText(QString text) {
  return [text = std::move(text)](QDialog& dialog) {
    static_cast<QInputDialog&>(dialog).setTextValue(text);
    dialog.accept();
    return dialog.result();
  };
}

// Presses OK, or the first button there is.
inline ScriptedDialogs::Answer PressOk() {
  return [](QDialog& dialog) {
    dialog.accept();
    return dialog.result();
  };
}

// Presses the message box's `button`, as a click would.
inline ScriptedDialogs::Answer PressButton(QMessageBox::StandardButton button) {
  return [button](QDialog& dialog) {
    static_cast<QMessageBox&>(dialog).button(button)->click();
    return dialog.result();
  };
}

// Closes the dialog without an answer.
inline ScriptedDialogs::Answer Cancel() {
  return [](QDialog& dialog) {
    dialog.reject();
    return dialog.result();
  };
}

// Presses the type's button (1, 2 or 0x0102) in the compression type dialog, without the fade.
inline ScriptedDialogs::Answer ChooseType(quint16 code) {
  return [code](QDialog& dialog) {
    static_cast<quor::TypeDialog&>(dialog).SetFadeMs(0);
    const char* button = code == 1 ? "type10Button" : code == 2 ? "type20Button" : "type2XButton";
    dialog.findChild<QAbstractButton*>(QLatin1String(button))->click();
    return dialog.result();
  };
}

// Lets a test look at the dialog, then answers it with `answer`.
inline ScriptedDialogs::Answer Inspect(std::function<void(QDialog&)> look, ScriptedDialogs::Answer answer) {
  return [look = std::move(look), answer = std::move(answer)](QDialog& dialog) {
    look(dialog);
    return answer(dialog);
  };
}
