// The run grid model.
#include "app/run_grid_model.h"

#include <algorithm>

#include "ui/percent_bar_delegate.h"

namespace quor {

// May be called while rows are shown: data and headerData read these texts at every call, so
// storing them and telling the views is enough, and no row changes.
void RunGridModel::SetTexts(const std::array<QString, kColumnCount>& columnNames, const QString& failedWord) {
  columnNames_ = columnNames;
  failedWord_ = failedWord;
  emit headerDataChanged(Qt::Horizontal, 0, kColumnCount - 1);
  // The cells are told too, since a failed row shows failedWord_ and each cell gives its column's
  // name as accessible description. With no rows the last row would be -1, which is no cell to
  // signal.
  if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

// The names are swapped and the rows dropped within one reset, because a row holds only its
// position in entryNames_ and an old row would point into the new list. The grid then stays empty
// until the next Show.
void RunGridModel::StartRun(std::vector<std::string> entryNames) {
  beginResetModel();
  entryNames_ = std::move(entryNames);
  rows_.clear();
  endResetModel();
}

// A failed file stays even with all its chunks done. An empty one that did not fail is never
// shown, as 0 of 0 is not less.
bool RunGridModel::Shown(const EntryProgress& entry) {
  if (entry.state == EntryState::kCarriedOver) return false;
  return entry.state == EntryState::kFailed || entry.chunksDone < entry.chunkCount;
}

void RunGridModel::Show(const RunSnapshot& snapshot) {
  // Rows whose file is done go; the rest take their new progress.
  for (std::size_t row = rows_.size(); row-- > 0;) {
    const EntryProgress& now = snapshot.entries[rows_[row].entry];
    if (Shown(now)) {
      rows_[row].progress = now;
      continue;
    }
    // Going from the last row to the first keeps the numbers of the rows still to visit valid
    // after this removal.
    beginRemoveRows({}, static_cast<int>(row), static_cast<int>(row));
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
    endRemoveRows();
  }
  // Files that have rows for the first time: all of them at the first tick, and only by a
  // rare turn later (an empty file that failed). Rows stay in list order.
  for (std::size_t entry = 0; entry < snapshot.entries.size(); ++entry) {
    const EntryProgress& now = snapshot.entries[entry];
    if (!Shown(now)) continue;
    // rows_ is sorted by entry, so this finds either the entry's own row or the place to insert
    // it. With rows for entries 0, 2 and 5, entry 3 gives position 2, before 5.
    const auto at = std::lower_bound(rows_.begin(), rows_.end(), entry, [](const Row& r, std::size_t e) { return r.entry < e; });
    if (at != rows_.end() && at->entry == entry) continue;
    const int row = static_cast<int>(at - rows_.begin());
    beginInsertRows({}, row, row);
    rows_.insert(at, Row{entry, now});
    endInsertRows();
  }
  if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumnCount - 1));
}

int RunGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RunGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

int RunGridModel::Percent(const Row& row) const {
  const EntryProgress& p = row.progress;
  // Widened before the multiplication so that large counts do not overflow, and rounded down: 199
  // of 200 gives 99, so 100 means that every chunk is done.
  return p.chunkCount > 0 ? static_cast<int>(std::int64_t{p.chunksDone} * 100 / p.chunkCount) : 0;
}

QVariant RunGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.size()) return {};
  const Row& row = rows_[static_cast<std::size_t>(index.row())];
  const bool failed = row.progress.state == EntryState::kFailed;
  const QString failure = QString::fromStdString(row.progress.failure);
  const QString percent = QString::number(Percent(row)) + QStringLiteral(" %");
  switch (role) {
    case Qt::DisplayRole:
      switch (index.column()) {
        case kNameColumn: return QString::fromStdString(entryNames_[row.entry]);
        case kDoneColumn: return QString::number(row.progress.chunksDone);
        case kCountColumn: return QString::number(row.progress.chunkCount);
        case kPercentColumn: return failed ? failedWord_ : percent;
        // The gauge has no text of its own; a failed file's shows why it failed.
        default: return failed ? failure : QString();
      }
    case Qt::AccessibleTextRole:
      if (index.column() == kBarColumn) return failed ? failure : percent;
      return data(index, Qt::DisplayRole);
    case Qt::AccessibleDescriptionRole: return columnNames_[static_cast<std::size_t>(index.column())];
    case PercentBarDelegate::kPercentRole:
      // A failed file's bar stands at 0 however far it came, and its reason takes the place of the
      // percentage in the texts.
      return index.column() == kBarColumn && !failed ? Percent(row) : 0;
    case Qt::ForegroundRole:
      if (failed) return QColor(255, 0, 0);
      return {};
    case Qt::ToolTipRole: return failed ? failure : QString();
    default: return {};
  }
}

QVariant RunGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumnCount) {
    return QAbstractTableModel::headerData(section, orientation, role);
  }
  return columnNames_[static_cast<std::size_t>(section)];
}

}  // namespace quor
