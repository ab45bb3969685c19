// The file list model.
#include "app/file_list_model.h"

#include <utility>

#include "app/file_system_path.h"
#include "list/list_order.h"

namespace quor {

namespace {

// Carries changes of list_ to the views in the order Qt asks for: a begin call, the change, the
// new shownRows_, the end call. shownRows_ may lag behind list_, because AddFile only appends;
// index and rowCount answer from it, so the views never meet a row they have not been told of.
// Sort, Delete and Undo therefore call ShowAddedRows first, to bring both into step. Operations
// that rebuild the list reset the model instead of reporting single rows.
int Row(std::size_t entry) { return static_cast<int>(entry); }

// What a row shows: the entry name, and for a new file the separator and its source path as
// the file system names it.
QString NodeText(const ListEntry& entry) {
  const QString name = QString::fromStdString(entry.entryName);
  if (!entry.IsNewFile()) return name;
  return name + QLatin1StringView(kNodeSeparator.data(), static_cast<qsizetype>(kNodeSeparator.size())) +
         FromFileSystemPath(entry.sourcePath);
}

}  // namespace

FileListModel::FileListModel(CodePage codePage, QObject* parent) : QAbstractItemModel(parent), list_(codePage) {}

void FileListModel::ShowRoot(const QString& text, const QIcon& picture, const QString& description) {
  rootText_ = text;
  rootPicture_ = picture;
  rootMeaning_ = description;
  const QModelIndex root = RootIndex();
  emit dataChanged(root, root);
}

void FileListModel::SetEntryLook(const QIcon& newFile, const QIcon& carriedOver, const QString& newFileMeaning,
                                 const QString& carriedOverMeaning) {
  pictures_ = {newFile, carriedOver};
  meanings_ = {newFileMeaning, carriedOverMeaning};
  // With no rows shown, shownRows_ - 1 would wrap round, so nothing is announced.
  if (shownRows_ > 0) emit dataChanged(EntryIndex(0), EntryIndex(shownRows_ - 1));
}

QModelIndex FileListModel::EntryIndex(std::size_t entry) const { return createIndex(Row(entry), 0, kEntryId); }

std::optional<std::size_t> FileListModel::EntryOf(const QModelIndex& index) const {
  // The root is a valid index too; only the internal id tells it from entry 0, which is also row
  // 0.
  if (!index.isValid() || index.internalId() != kEntryId) return std::nullopt;
  return static_cast<std::size_t>(index.row());
}

AddOutcome FileListModel::AddFile(std::string_view path, std::string_view folderPrefix, AddDetails* details) {
  AddDetails found;
  const AddOutcome outcome = list_.AddFile(path, folderPrefix, &found);
  // An added entry stands at the end, after every row the views know of: it is shown with the
  // others of its action. A replaced one keeps its row.
  if (outcome == AddOutcome::kReplaced && found.position < shownRows_) {
    const QModelIndex row = EntryIndex(found.position);
    emit dataChanged(row, row);
  }
  if (details) *details = std::move(found);
  return outcome;
}

void FileListModel::ShowAddedRows() {
  const std::size_t size = list_.entries().size();
  if (shownRows_ >= size) return;
  // With 3 rows shown and 5 entries, rows 3 to 4 are announced.
  beginInsertRows(RootIndex(), Row(shownRows_), Row(size - 1));
  shownRows_ = size;
  endInsertRows();
}

void FileListModel::Sort() {
  ShowAddedRows();
  const QModelIndex root = RootIndex();
  emit layoutAboutToBeChanged({QPersistentModelIndex(root)}, VerticalSortHint);
  const std::vector<std::size_t> from = list_.Sort();
  // The rows the views hold on to (the selection, the current row) follow their entries.
  std::vector<int> to(from.size());
  // from[i] is the old place of the entry now at i, and this inverts it: from {2, 0, 1} gives to
  // {1, 2, 0}, so old row 0 is now row 1.
  for (std::size_t i = 0; i < from.size(); ++i) to[from[i]] = Row(i);
  const QModelIndexList held = persistentIndexList();
  QModelIndexList moved;
  moved.reserve(held.size());
  for (const QModelIndex& index : held) {
    // The root does not move, so its index is passed on unchanged.
    moved << (EntryOf(index) ? EntryIndex(static_cast<std::size_t>(to[static_cast<std::size_t>(index.row())])) : index);
  }
  changePersistentIndexList(held, moved);
  emit layoutChanged({QPersistentModelIndex(root)}, VerticalSortHint);
}

void FileListModel::Delete(std::size_t entry) {
  ShowAddedRows();
  // Qt must hear of the removal while the row still exists, so entry has to be a valid position
  // here.
  beginRemoveRows(RootIndex(), Row(entry), Row(entry));
  list_.Delete(entry);
  shownRows_ = list_.entries().size();
  endRemoveRows();
}

std::optional<std::size_t> FileListModel::Undo() {
  ShowAddedRows();
  // The place is asked for before the undo, since beginInsertRows needs the row before the list
  // changes.
  const std::optional<std::size_t> place = list_.UndoPlace();
  if (!place) return std::nullopt;
  beginInsertRows(RootIndex(), Row(*place), Row(*place));
  list_.Undo();
  shownRows_ = list_.entries().size();
  endInsertRows();
  return place;
}

void FileListModel::Clear() {
  // Entries added but never announced are dropped silently, as the views have no rows for them.
  if (shownRows_ > 0) beginRemoveRows(RootIndex(), 0, Row(shownRows_ - 1));
  list_.Clear();
  // Kept before shownRows_ is zeroed, so that endRemoveRows is called exactly when beginRemoveRows
  // was.
  const bool hadRows = shownRows_ > 0;
  shownRows_ = 0;
  if (hadRows) endRemoveRows();
}

std::vector<SourceProblem> FileListModel::ChangeCodePage(CodePage codePage) {
  // Rows leave and the rest are sorted anew: the views start again from the new list.
  beginResetModel();
  std::vector<SourceProblem> left = list_.ChangeCodePage(codePage);
  shownRows_ = list_.entries().size();
  endResetModel();
  return left;
}

void FileListModel::ListOpenedIndex(const OpenedIndex& index) {
  beginResetModel();
  // The quor:: is needed: the member of the same name hides the free function.
  quor::ListOpenedIndex(index, list_);
  list_.Sort();
  shownRows_ = list_.entries().size();
  endResetModel();
}

void FileListModel::RelistOpenedIndex(const OpenedIndex& before, const OpenedIndex& index) {
  beginResetModel();
  quor::RelistOpenedIndex(before, index, list_);
  // The order Sort returns is not needed, because a reset drops the persistent indexes that would
  // have to follow it.
  list_.Sort();
  shownRows_ = list_.entries().size();
  endResetModel();
}

QModelIndex FileListModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  if (!parent.isValid()) return row == 0 ? RootIndex() : QModelIndex();
  // Only the root has children. Negative rows are already turned away, so the cast cannot wrap.
  if (parent.internalId() != kRootId || static_cast<std::size_t>(row) >= shownRows_) return {};
  return EntryIndex(static_cast<std::size_t>(row));
}

QModelIndex FileListModel::parent(const QModelIndex& child) const {
  return child.isValid() && child.internalId() == kEntryId ? RootIndex() : QModelIndex();
}

int FileListModel::rowCount(const QModelIndex& parent) const {
  // An invalid parent stands for the level above the root, which holds the root alone.
  if (!parent.isValid()) return 1;
  return parent.internalId() == kRootId && parent.column() == 0 ? Row(shownRows_) : 0;
}

int FileListModel::columnCount(const QModelIndex&) const { return 1; }

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const std::optional<std::size_t> entry = EntryOf(index);
  // The index is valid, so having no entry means it is the root.
  if (!entry) {
    switch (role) {
      case Qt::DisplayRole: return rootText_;
      case Qt::DecorationRole: return rootPicture_;
      case Qt::AccessibleDescriptionRole: return rootMeaning_;
      default: return {};
    }
  }
  const ListEntry& e = list_.entries()[*entry];
  // Matches the order of pictures_ and meanings_: 0 for a new file, 1 for a carried-over entry.
  const std::size_t kind = e.IsNewFile() ? 0 : 1;
  switch (role) {
    case Qt::DisplayRole: return NodeText(e);
    case Qt::DecorationRole: return pictures_[kind];
    case Qt::AccessibleDescriptionRole: return meanings_[kind];
    // The bare name, without the separator and source path that the display text of a new file
    // adds.
    case kEntryNameRole: return QByteArray::fromStdString(e.entryName);
    default: return {};
  }
}

}  // namespace quor
