// How the window runs its modal dialogs; tests put in a runner that answers them itself.
#pragma once

class QDialog;

namespace quor {

// The window never calls exec() on a dialog directly but asks its runner, so that a test can
// answer the dialog (press one of its buttons, or close it) without a person at the screen.
// The plain runner shows the dialog modally and waits for the user.
class DialogRunner {
 public:
  DialogRunner() = default;
  virtual ~DialogRunner();
  DialogRunner(const DialogRunner&) = delete;
  DialogRunner& operator=(const DialogRunner&) = delete;

  // Shows the dialog modally and returns its result (QDialog::Accepted for OK).
  virtual int Exec(QDialog& dialog);
};

}  // namespace quor
