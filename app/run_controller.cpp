// The run core driven from the window's main thread.
#include "app/run_controller.h"

#include <QMetaObject>

#include <utility>

#include "list/file_list.h"
#include "list/run_plan_builder.h"

namespace quor {

TRunController::TRunController(const FileList& list, IndexReader* openedIndex,
                               const std::filesystem::path& outputFolder, const CompressSettings& settings,
                               int workerCount, QObject* parent)
    : QObject(parent),
      FRun(std::make_unique<CompressRun>(MakeRunPlan(list, openedIndex, outputFolder), settings, workerCount)) {}

// The run goes first: it joins the workers, whose last message may still be on its way here.
TRunController::~TRunController() { FRun.reset(); }

void TRunController::Start() {
  // The last worker out calls this on its own thread; the message waits in the main thread's
  // queue, and goes with this object if it is destroyed first.
  FRun->Start([this] { QMetaObject::invokeMethod(this, &TRunController::WorkersStopped, Qt::QueuedConnection); });
}

void TRunController::Commit() { FRun->Commit(); }

void TRunController::Discard() { FRun->Cancel(); }

void TRunController::Cancel() {
  if (FCancelling) return;
  FCancelling = true;
  // Should the workers have stopped already, their message is still in the queue (the owner
  // ends the run as soon as finished() arrives), and the cancel goes on when it is handled.
  FRun->RequestStop();
}

void TRunController::WorkersStopped() {
  if (FCancelling) {
    FinishCancel();
  } else {
    emit finished();
  }
}

void TRunController::FinishCancel() {
  // Every worker has stopped, so this removes the run's files without waiting for any.
  FRun->Cancel();
  emit cancelled();
}

}  // namespace quor
