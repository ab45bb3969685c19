// The run view: the grid of the files being compressed, over the list's place during a run.
#pragma once

#include <QTableView>

#include <string>
#include <vector>

#include "engine/run/compress_run.h"

namespace quor {

class RunGridModel;

// Hidden until START. One row per new file not yet done, with how many of its chunks are done,
// how many it has, the percentage and a bar; the rows follow the snapshots it is shown. It takes
// its column names and its accessible name in the installed language, and again at every
// LanguageChange. Main thread only.
class RunView : public QTableView {
  Q_OBJECT

 public:
  explicit RunView(QWidget* parent = nullptr);

  // The run's entries by their names, in list order; forgets any earlier run's rows.
  void StartRun(std::vector<std::string> entryNames);
  // Brings the rows up to `snapshot`, whose entries are in the same order as the names.
  void Show(const RunSnapshot& snapshot);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Retranslate();

  RunGridModel* model_;
};

}  // namespace quor
