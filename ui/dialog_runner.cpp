// The plain dialog runner: a modal showing that waits for the user.
#include "ui/dialog_runner.h"

#include <QDialog>

namespace quor {

TDialogRunner::~TDialogRunner() = default;

int TDialogRunner::Exec(QDialog& dialog) { return dialog.exec(); }

}  // namespace quor
