// The file list as the window shows it: the tree of the index being built, its message panel,
// its hint, its Delete and Undo commands and its context menu.
#pragma once

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

#include "batch/opened_index.h"
#include "list/file_list.h"
#include "ui/language_texts.h"

class QAction;
class QLabel;
class QMenu;
class QTreeView;

namespace quor {

class AnnouncingLabel;
class FileListModel;

// The root's text for an opened index in both languages, the default name in "Open 05.CMP".
inline const QString kOpenedIndexRoot = QStringLiteral("05.CMP");

// Owns the window's list (through its model) and shows every change of it. Files come in through
// AddChosenFiles and AddDroppedItems, which apply the list's rules and say what came of them in
// the panel over the list: a count, or the refusal of the one file offered, with a beep. Delete
// and Undo act on the selected entry while the list is open. The view takes its words in the
// installed language, and again at every LanguageChange. Main thread only.
//
// Its controls are its own; tests and scripts reach them by their object names, which are the
// members' names (fileTree, listMessage, listMessageTimer, deleteAction, ...).
class FileListView : public QWidget {
  Q_OBJECT

 public:
  explicit FileListView(CodePage codePage, QWidget* parent = nullptr);

  const FileListModel& model() const { return *model_; }
  const FileList& list() const;

  // The files the user chose in one go (the file dialog), each under `folderPrefix`; a refusal
  // is shown when only one file was chosen, a count otherwise.
  void AddChosenFiles(const QStringList& files, const std::string& folderPrefix);
  // Files and folders given in one go, as a drop from the shell or the program's command line
  // brings them: a folder gives the files lying directly in it. Does nothing while the list is
  // locked.
  void AddDroppedItems(const QStringList& items);

  // An empty new index; the counters of the hint start again.
  void ListNewIndex();
  // The entries of `index`, carried over, in the list's order; the counters start again.
  void ListOpenedIndex(const OpenedIndex& index);
  // `index`, read again, in place of `before` (see RelistOpenedIndex); the counters go on.
  void RelistOpenedIndex(const OpenedIndex& before, const OpenedIndex& index);

  // The list's names in `codePage`: the new files whose names it cannot hold leave the list and
  // are given back, with why; the others are sorted in the new order.
  std::vector<SourceProblem> ChangeCodePage(CodePage codePage);

  // From START on the list takes nothing and gives nothing up.
  void Lock(bool locked);
  bool locked() const;

  // The commands that act on the list: the window puts them into its Edit menu too.
  QAction* deleteAction() const { return deleteAction_; }
  QAction* undoAction() const { return undoAction_; }
  // Delete and Undo follow the list and its selection.
  void RefreshEditCommands();
  void DeleteSelectedEntry();
  void UndoDelete();

  // The list's tooltip: the files added and deleted since the list was last emptied, or
  // nothing while the hint display is off.
  QString hint() const;
  // The message panel goes before its clock runs out.
  void HideMessage();

  // The list's place in the window's tab chain, and the keyboard back in the list. (No focus
  // proxy: a screen reader would then find the view itself focused, a nameless box.)
  QWidget* tabStop() const;
  void TakeFocus(Qt::FocusReason reason);

 signals:
  // The entries changed (added, replaced, deleted, brought back, emptied, read from an index).
  void changed();
  // The user works in the list (a change, a selection, a click in it): what lies over it goes.
  void engaged();
  // The view has sounded the system's message beep (a refusal, a count of 0, a deletion).
  void beeped();

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Retranslate();
  // Adds one file or replaces the entry of its name, by the list's rules; a refusal is shown
  // only when `report` is set (the file is the only one the user's action offered). True when
  // an entry was added or replaced. The caller finishes the change afterwards.
  bool AddFileToList(const QString& path, const std::string& folderPrefix, bool report);
  // After every change of the list: sort it, tell the window, refresh the edit commands. The row
  // of entry `select` becomes the selected one; without it the selection stays with its entry.
  void FinishChange(std::optional<std::size_t> select = std::nullopt);
  void SelectEntry(std::size_t entry);
  // The selected entry, or nullopt when nothing or the root is selected.
  std::optional<std::size_t> SelectedEntry() const;
  bool DeleteAvailable() const;
  bool UndoAvailable() const;
  // The count panel over the list: n >= 0 files added or replaced by one action, or |n| nodes
  // deleted. Also counts the added files and shows the counts in the list's hint.
  void ShowCount(int n);
  // A refusal in the same panel, with a beep; the list's hint is switched off.
  void ShowMessage(const QString& text);
  void FitMessage();
  void CentreMessage();
  void SetHintDisplay(bool on);
  void ResetCounters();
  void ShowRootAsNewIndex();
  void ShowRootAsOpenedIndex();
  void ShowContextMenu(const QPoint& globalPos);
  void Beep();

  FileListModel* model_;
  QTreeView* fileTree_;
  AnnouncingLabel* listMessage_;
  QTimer listMessageTimer_{this};
  QAction* deleteAction_;
  QAction* undoAction_;
  QMenu* listContextMenu_;
  LanguageTexts texts_;
  qint32 filesAdded_ = 0;
  qint32 filesDeleted_ = 0;
};

}  // namespace quor
