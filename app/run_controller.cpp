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
TRunController::~TRunController() {
  if (FCommitThread.joinable()) FCommitThread.join();
  FRun.reset();
}

void TRunController::Start() {
  // The last worker out calls this on its own thread; the message waits in the main thread's
  // queue, and goes with this object if it is destroyed first.
  FRun->Start([this] { QMetaObject::invokeMethod(this, &TRunController::WorkersStopped, Qt::QueuedConnection); });
}

void TRunController::Commit() {
  FCommitThread = std::thread([this] {
    QString failure;
    try {
      FRun->Commit();
    } catch (const std::exception& e) {
      failure = QString::fromUtf8(e.what());
    }
    QMetaObject::invokeMethod(this, [this, failure] { CommitEnded(failure); }, Qt::QueuedConnection);
  });
}

void TRunController::CommitEnded(const QString& failure) {
  FCommitThread.join();  // its last step was to send this
  emit committed(failure);
}

void TRunController::Discard() { FRun->Cancel(); }

void TRunController::Cancel() {
  if (FCancelling || Committing()) return;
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
