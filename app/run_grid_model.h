// The run grid as a table model: one row per new file not yet done, with its progress.
#pragma once

#include <QAbstractTableModel>
#include <QString>

#include <array>
#include <string>
#include <vector>

#include "engine/run/compress_run.h"

namespace quor {

// Fed a snapshot of the run at every tick. Rows are the run's new files, in list order, that
// are neither carried over nor done (a failed file keeps its row). A tick removes the rows of
// the files done since the last one and then tells of the changed progress of the rest with
// one dataChanged over the table; rows are never rebuilt. Main thread only.
class RunGridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { kNameColumn, kDoneColumn, kCountColumn, kPercentColumn, kBarColumn, kColumnCount };

  using QAbstractTableModel::QAbstractTableModel;

  // What each column holds, for the header a screen reader reads, and the word a failed
  // file's row shows instead of its percentage.
  void SetTexts(const std::array<QString, kColumnCount>& columnNames, const QString& failedWord);

  // The run's entries by their names, in list order; forgets any earlier run's rows.
  void StartRun(std::vector<std::string> entryNames);
  // Brings the rows up to `snapshot`, whose entries are in the same order as the names.
  void Show(const RunSnapshot& snapshot);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  struct Row {
    std::size_t entry;  // in the run's order
    EntryProgress progress;
  };

  static bool Shown(const EntryProgress& entry);
  int Percent(const Row& row) const;

  std::vector<std::string> entryNames_;
  std::vector<Row> rows_;
  std::array<QString, kColumnCount> columnNames_;
  QString failedWord_;
};

}  // namespace quor
