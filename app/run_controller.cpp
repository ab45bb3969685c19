// The run core driven from the window's main thread.
#include "app/run_controller.h"

#include <QMetaObject>

#include <utility>

namespace quor {

RunController::RunController(std::unique_ptr<Batch> batch, QObject* parent)
    : QObject(parent), batch_(std::move(batch)) {}

// The run goes first: it joins the workers, whose last message may still be on its way here.
RunController::~RunController() {
  if (commitThread_.joinable()) commitThread_.join();
  batch_.reset();
}

void RunController::Start() {
  // The last worker out calls this on its own thread; the message waits in the main thread's
  // queue, and goes with this object if it is destroyed first.
  batch_->run().Start([this] { QMetaObject::invokeMethod(this, &RunController::WorkersStopped, Qt::QueuedConnection); });
}

void RunController::Commit() {
  commitThread_ = std::thread([this] {
    CommitOutcome outcome = batch_->Commit();
    QMetaObject::invokeMethod(this, [this, outcome = std::move(outcome)] { CommitEnded(outcome); }, Qt::QueuedConnection);
  });
}

void RunController::CommitEnded(const CommitOutcome& outcome) {
  commitThread_.join();  // its last step was to send this
  emit committed(outcome);
}

void RunController::Discard() { batch_->run().Cancel(); }

void RunController::Cancel() {
  if (cancelling_ || Committing()) return;
  cancelling_ = true;
  // Should the workers have stopped already, their message is still in the queue (the owner
  // ends the run as soon as finished() arrives), and the cancel goes on when it is handled.
  batch_->run().RequestStop();
}

void RunController::WorkersStopped() {
  if (cancelling_) {
    FinishCancel();
  } else {
    emit finished();
  }
}

void RunController::FinishCancel() {
  // Every worker has stopped, so this removes the run's files without waiting for any.
  batch_->run().Cancel();
  emit cancelled();
}

}  // namespace quor
