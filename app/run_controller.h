// The window's side of a run: the run core, driven from the main thread, with the end of its
// workers brought to that thread as a signal.
#pragma once

#include <QObject>

#include <memory>
#include <thread>
#include <vector>

#include "batch/batch.h"

namespace quor {

// Made by START, one per run. Every member is called on the main thread. The workers' end
// reaches that thread through its event queue, as finished() or cancelled(), so that nothing
// here ever waits for a worker while the window should answer.
class RunController : public QObject {
  Q_OBJECT

 public:
  // Drives `batch`, prepared and not yet started.
  explicit RunController(std::unique_ptr<Batch> batch, QObject* parent = nullptr);
  // A run neither committed, discarded nor cancelled is cancelled here, which waits for the
  // workers (each within one chunk's work); a commit under way is waited for.
  ~RunController() override;

  void Start();

  RunSnapshot Snapshot() const { return batch_->run().Snapshot(); }
  // How many workers compress at once from now on.
  void SetWorkerCount(int count) { batch_->run().SetWorkerCount(count); }
  // After finished() with no failure: writes the new 05.CMP and puts the data files in place,
  // on a thread of its own (it flushes everything the run wrote to disk, which can take a
  // while), and returns at once; committed() tells the end. Nothing else may be asked of the
  // run meanwhile.
  void Commit();
  bool Committing() const { return commitThread_.joinable(); }
  // After finished() with failures: removes what the run wrote, so the folder is as it was.
  void Discard();

  // Before finished(): asks every worker to stop and returns at once. Once the last one has
  // stopped, what the run wrote is removed and cancelled() follows. Asking again changes
  // nothing; neither does asking during the commit, which decides the run by itself.
  void Cancel();

 signals:
  // Every new file is done or failed. Not sent once Cancel has been asked for.
  void finished();
  // The run is cancelled: the folder is as it was before it.
  void cancelled();
  // The commit has ended, with what became of the folder and what the run has to say.
  void committed(const quor::CommitOutcome& outcome);

 private:
  void WorkersStopped();
  void FinishCancel();
  void CommitEnded(const CommitOutcome& outcome);

  std::unique_ptr<Batch> batch_;
  bool cancelling_ = false;
  std::thread commitThread_;  // runs the commit; joined on the main thread when it has ended
};

}  // namespace quor
