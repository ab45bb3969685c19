// The file list as an item model: one root row for the index being built, the entries below it.
#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "batch/opened_index.h"
#include "list/file_list.h"

namespace quor {

// Owns the window's FileList and makes every change of it, so that the views hear of the rows
// concerned only: an addition inserts rows, a replacement changes one, a deletion or an undo
// removes or inserts one, sorting moves rows (a layout change that keeps selections on their
// entries). Emptying the list or reading an opened index into it resets the model. Main
// thread only.
//
// One column. The root row is the only top-level row; the entries are its children, in the
// list's order.
class FileListModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  // An entry's name as the list stores it (UTF-8), under this role of its row.
  static constexpr int kEntryNameRole = Qt::UserRole;

  explicit FileListModel(CodePage codePage, QObject* parent = nullptr);

  const FileList& list() const { return list_; }

  // What the root row shows: the index being built.
  void ShowRoot(const QString& text, const QIcon& picture, const QString& description);
  QString RootText() const { return rootText_; }
  // The pictures of a new file's row and of a carried-over entry's row, and what each means
  // for a screen reader.
  void SetEntryLook(const QIcon& newFile, const QIcon& carriedOver, const QString& newFileMeaning,
                    const QString& carriedOverMeaning);

  QModelIndex RootIndex() const { return createIndex(0, 0, kRootId); }
  QModelIndex EntryIndex(std::size_t entry) const;
  // The entry a row stands for, or nullopt for the root or an invalid index.
  std::optional<std::size_t> EntryOf(const QModelIndex& index) const;

  // The list's operations (see FileList). An added entry is shown at the end until Sort puts it
  // in its place; the caller sorts once after all the files of one action.
  AddOutcome AddFile(std::string_view path, std::string_view folderPrefix, AddDetails* details);
  void Sort();
  void Delete(std::size_t entry);
  // The index of the entry brought back, in its place in the list's order.
  std::optional<std::size_t> Undo();
  void Clear();
  // The list's names in `codePage` (see FileList::ChangeCodePage): the new files it cannot
  // hold leave the list and are given back.
  std::vector<SourceProblem> ChangeCodePage(CodePage codePage);
  // Empties the list and fills it with the entries of `index`, carried over, sorted.
  void ListOpenedIndex(const OpenedIndex& index);
  // The entries of `index`, read again, in place of those of `before`, the new files kept (see
  // quor::RelistOpenedIndex), sorted.
  void RelistOpenedIndex(const OpenedIndex& before, const OpenedIndex& index);

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  // The root's children carry this internal id; the root carries kRootId.
  static constexpr quintptr kRootId = 0;
  static constexpr quintptr kEntryId = 1;

  // Announces the entries appended since the last announcement as one block of new rows.
  void ShowAddedRows();

  FileList list_;
  // How many of the list's entries the views know of: entries appended by AddFile are told
  // of together, when the action that added them sorts the list.
  std::size_t shownRows_ = 0;
  QString rootText_;
  QIcon rootPicture_;
  QString rootMeaning_;
  std::array<QIcon, 2> pictures_;       // new file, carried over
  std::array<QString, 2> meanings_;     // likewise
};

}  // namespace quor
