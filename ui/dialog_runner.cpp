// The plain dialog runner: a modal showing that waits for the user.
#include "ui/dialog_runner.h"

#include <QDialog>

namespace quor {

DialogRunner::~DialogRunner() = default;

int DialogRunner::Exec(QDialog& dialog) { return dialog.exec(); }

}  // namespace quor
