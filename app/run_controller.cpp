// The run core driven from the window's main thread.
#include "app/run_controller.h"

#include <QMetaObject>

#include <utility>

namespace quor {

TRunController::TRunController(std::unique_ptr<Batch> batch, QObject* parent)
    : QObject(parent), FBatch(std::move(batch)) {}

// The run goes first: it joins the workers, whose last message may still be on its way here.
TRunController::~TRunController() {
  if (FCommitThread.joinable()) FCommitThread.join();
  FBatch.reset();
}

void TRunController::Start() {
  // The last worker out calls this on its own thread; the message waits in the main thread's
  // queue, and goes with this object if it is destroyed first.
  FBatch->run().Start([this] { QMetaObject::invokeMethod(this, &TRunController::WorkersStopped, Qt::QueuedConnection); });
}

void TRunController::Commit() {
  FCommitThread = std::thread([this] {
    CommitOutcome outcome = FBatch->Commit();
    QMetaObject::invokeMethod(this, [this, outcome = std::move(outcome)] { CommitEnded(outcome); }, Qt::QueuedConnection);
  });
}

void TRunController::CommitEnded(const CommitOutcome& outcome) {
  FCommitThread.join();  // its last step was to send this
  emit committed(outcome);
}

void TRunController::Discard() { FBatch->run().Cancel(); }

void TRunController::Cancel() {
  if (FCancelling || Committing()) return;
  FCancelling = true;
  // Should the workers have stopped already, their message is still in the queue (the owner
  // ends the run as soon as finished() arrives), and the cancel goes on when it is handled.
  FBatch->run().RequestStop();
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
  FBatch->run().Cancel();
  emit cancelled();
}

}  // namespace quor
