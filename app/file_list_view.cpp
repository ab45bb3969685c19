// The file list's view: adding by dialog and by drop, deleting and undoing, and the list's
// message panel, hint and context menu. The rules (entry names, refusals, replacement, order)
// are the list module's; this file shows them.
#include "app/file_list_view.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>

#include "app/file_list_model.h"
#include "app/file_system_path.h"
#include "app/unusable_name_text.h"
#include "engine/text/text_case.h"
#include "list/dropped_items.h"
#include "list/entry_name.h"
#include "ui/announcing_label.h"
#include "ui/caption.h"
#include "ui/pictures.h"

namespace quor {
namespace {

// The message panel's designed size; a long refusal makes it taller.
constexpr int kMessageWidth = 241;
constexpr int kMessageHeight = 57;

bool IsContextMenuKey(const QKeyEvent& key) {
  return key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

}  // namespace

FileListView::FileListView(CodePage codePage, QWidget* parent)
    : QWidget(parent), model_(new FileListModel(codePage, this)) {
  setObjectName(QStringLiteral("fileListView"));
  auto* fill = new QGridLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);

  fileTree_ = new QTreeView(this);
  fileTree_->setObjectName(QStringLiteral("fileTree"));
  fileTree_->setFrameShape(QFrame::NoFrame);
  fileTree_->setHeaderHidden(true);
  fileTree_->setRootIsDecorated(false);
  fileTree_->setIndentation(30);
  // Every row is one line of text: the view need not measure each of a long list's rows.
  fileTree_->setUniformRowHeights(true);
  fileTree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fileTree_->setSelectionMode(QAbstractItemView::SingleSelection);
  fileTree_->setContextMenuPolicy(Qt::CustomContextMenu);
  fileTree_->setModel(model_);
  fileTree_->setExpanded(model_->RootIndex(), true);
  fill->addWidget(fileTree_, 0, 0);

  // The panel floats over the list and is placed by hand, not by the layout.
  listMessage_ = new AnnouncingLabel(this);
  listMessage_->setObjectName(QStringLiteral("listMessage"));
  listMessage_->setFixedSize(kMessageWidth, kMessageHeight);
  listMessage_->setAlignment(Qt::AlignCenter);
  listMessage_->setWordWrap(true);
  listMessage_->setFrameStyle(QFrame::Box | QFrame::Plain);
  listMessage_->setAutoFillBackground(true);
  listMessage_->setBackgroundRole(QPalette::ToolTipBase);
  listMessage_->setForegroundRole(QPalette::ToolTipText);
  listMessage_->hide();
  listMessageTimer_.setObjectName(QStringLiteral("listMessageTimer"));
  listMessageTimer_.setInterval(3000);
  connect(&listMessageTimer_, &QTimer::timeout, this, &FileListView::HideMessage);

  // One command each, shown in both the window's Edit menu and the list's context menu.
  deleteAction_ = new QAction(this);
  deleteAction_->setObjectName(QStringLiteral("deleteAction"));
  deleteAction_->setEnabled(false);
  // The menus show the key; it acts where the list has the focus.
  deleteAction_->setShortcut(QKeySequence::Delete);
  deleteAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  fileTree_->addAction(deleteAction_);
  undoAction_ = new QAction(this);
  undoAction_->setObjectName(QStringLiteral("undoAction"));
  undoAction_->setEnabled(false);
  undoAction_->setShortcut(QKeySequence::Undo);
  listContextMenu_ = new QMenu(this);
  listContextMenu_->setObjectName(QStringLiteral("listContextMenu"));
  listContextMenu_->addAction(deleteAction_);
  listContextMenu_->addSeparator();
  listContextMenu_->addAction(undoAction_);

  connect(deleteAction_, &QAction::triggered, this, &FileListView::DeleteSelectedEntry);
  connect(undoAction_, &QAction::triggered, this, &FileListView::UndoDelete);
  connect(listContextMenu_, &QMenu::aboutToShow, this, &FileListView::RefreshEditCommands);
  connect(fileTree_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowContextMenu(fileTree_->viewport()->mapToGlobal(at)); });
  connect(fileTree_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    emit engaged();
    RefreshEditCommands();
  });
  fileTree_->installEventFilter(this);
  fileTree_->viewport()->installEventFilter(this);
  Retranslate();
}

const FileList& FileListView::list() const { return model_->list(); }

void FileListView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void FileListView::Retranslate() {
  texts_ = LanguageTexts::Translated();
  const LanguageTexts& t = texts_;
  deleteAction_->setText(t.deleteAction);
  undoAction_->setText(t.undoAction);
  // A menu is named for screen readers by its window title; the context menu holds the Edit
  // menu's commands.
  listContextMenu_->setWindowTitle(PlainCaption(t.editMenu));
  if (model_->RootText() == kOpenedIndexRoot) {
    ShowRootAsOpenedIndex();
  } else {
    ShowRootAsNewIndex();
  }
  model_->SetEntryLook(pictures::ListIcon(pictures::kNewFilePicture), pictures::ListIcon(pictures::kCarriedOverPicture), t.newFileNode,
                       t.carriedOverNode);
  fileTree_->setAccessibleName(t.fileListName);
}

void FileListView::ShowRootAsNewIndex() {
  model_->ShowRoot(texts_.newIndex, pictures::ListIcon(pictures::kNewIndexPicture), texts_.newIndexNode);
}

void FileListView::ShowRootAsOpenedIndex() {
  model_->ShowRoot(kOpenedIndexRoot, pictures::ListIcon(pictures::kOpenedIndexPicture), texts_.openedIndexNode);
}

bool FileListView::AddFileToList(const QString& path, const std::string& folderPrefix, bool report) {
  const std::string file = ToFileSystemPath(path);
  AddDetails details;
  switch (model_->AddFile(file, folderPrefix, &details)) {
    case AddOutcome::kAdded:
    case AddOutcome::kReplaced:
      return true;
    case AddOutcome::kForbiddenName:
      // Two blanks before the name: the text ends in one and the name is given with another.
      if (report) ShowMessage(texts_.forbiddenName + u' ' + QString::fromStdString(UpperCase(FileNameOf(file))));
      return false;
    case AddOutcome::kAlreadyAdded:
      if (report) ShowMessage(texts_.alreadyAdded);
      return false;
    case AddOutcome::kUnusableName:
      if (report) ShowMessage(UnusableNameText(texts_, *details.problem));
      return false;
  }
  return false;
}

void FileListView::AddChosenFiles(const QStringList& files, const std::string& folderPrefix) {
  int count = 0;
  for (const QString& file : files) {
    if (AddFileToList(QDir::toNativeSeparators(file), folderPrefix, files.size() == 1)) ++count;
  }
  FinishChange();
  // A single refused file has shown its refusal; everything else ends in the count.
  if (files.size() > 1 || count > 0) ShowCount(count);
}

void FileListView::AddDroppedItems(const QStringList& items) {
  // From START on the list is closed: a drop only ends.
  if (locked()) return;
  std::vector<std::string> paths;
  for (const QString& item : items) paths.push_back(ToFileSystemPath(item));
  const DroppedFiles dropped = ExpandDroppedItems(paths);
  const std::size_t fromFolders = dropped.files.size() - dropped.directCount;
  int count = 0;
  for (std::size_t i = 0; i < dropped.files.size(); ++i) {
    // A refusal is shown only for the one file of a drop, or the one file found in its folders.
    const bool report = i < dropped.directCount ? items.size() == 1 : fromFolders == 1;
    if (AddFileToList(FromFileSystemPath(dropped.files[i]), std::string(), report)) ++count;
  }
  if (static_cast<std::size_t>(items.size()) + fromFolders > 1 || count > 0) {
    ShowCount(count);
  } else if (items.size() == 1 && dropped.files.empty() && dropped.refused.size() == 1 && dropped.refused[0].named) {
    // The one file offered was refused before it could reach the list (a control character in
    // its path, say): said as any other unusable name is.
    ShowMessage(UnusableNameText(texts_, dropped.refused[0].problem));
  }
  FinishChange();
}

void FileListView::ListNewIndex() {
  model_->Clear();
  ShowRootAsNewIndex();
  FinishChange();
  ResetCounters();
}

void FileListView::ListOpenedIndex(const OpenedIndex& index) {
  ResetCounters();
  model_->ListOpenedIndex(index);
  ShowRootAsOpenedIndex();
  FinishChange();
}

void FileListView::RelistOpenedIndex(const OpenedIndex& before, const OpenedIndex& index) {
  model_->RelistOpenedIndex(before, index);
  ShowRootAsOpenedIndex();
  FinishChange();
}

std::vector<SourceProblem> FileListView::ChangeCodePage(CodePage codePage) {
  std::vector<SourceProblem> left = model_->ChangeCodePage(codePage);
  FinishChange();
  return left;
}

void FileListView::Lock(bool locked) {
  fileTree_->setEnabled(!locked);
  RefreshEditCommands();
}

// The tree's own state is the lock, so that nothing can open the list behind the view's back.
bool FileListView::locked() const { return !fileTree_->isEnabled(); }

void FileListView::FinishChange(std::optional<std::size_t> select) {
  model_->Sort();
  fileTree_->setExpanded(model_->RootIndex(), true);
  if (select) SelectEntry(*select);
  emit changed();
  emit engaged();
  RefreshEditCommands();
}

void FileListView::SelectEntry(std::size_t entry) {
  const QModelIndex row = model_->EntryIndex(entry);
  fileTree_->setCurrentIndex(row);
  fileTree_->scrollTo(row);
}

std::optional<std::size_t> FileListView::SelectedEntry() const {
  const QModelIndexList selected = fileTree_->selectionModel()->selectedRows();
  return selected.isEmpty() ? std::nullopt : model_->EntryOf(selected.first());
}

void FileListView::FitMessage() {
  // Counts fit the panel's designed size; a refusal that says why may need more lines.
  listMessage_->setFixedHeight(std::max(kMessageHeight, listMessage_->heightForWidth(kMessageWidth)));
}

void FileListView::CentreMessage() {
  listMessage_->move(width() / 2 - listMessage_->width() / 2, height() / 2 - listMessage_->height() / 2);
}

void FileListView::ShowCount(int n) {
  listMessage_->Announce(n >= 0 ? QString::number(n) + texts_.filesAdded + texts_.orReplaced + u'.'
                                : QString::number(-n) + texts_.filesDeleted);
  FitMessage();
  CentreMessage();
  listMessage_->raise();
  listMessageTimer_.stop();
  listMessageTimer_.start();
  if (n > 0) filesAdded_ += n;
  SetHintDisplay(true);
  if (n == 0) Beep();
}

void FileListView::ShowMessage(const QString& text) {
  listMessage_->Announce(text);
  FitMessage();
  CentreMessage();
  listMessage_->raise();
  listMessageTimer_.stop();
  listMessageTimer_.start();
  SetHintDisplay(false);
  Beep();
}

void FileListView::HideMessage() {
  listMessageTimer_.stop();
  listMessage_->hide();
}

void FileListView::SetHintDisplay(bool on) {
  if (!on) {
    fileTree_->setToolTip(QString());
    return;
  }
  // The English deletion text ends in a full stop of its own, so that line ends in two.
  QString hint = QString::number(filesAdded_) + texts_.filesAdded + u'.';
  if (filesDeleted_ > 0) hint += u'\n' + QString::number(filesDeleted_) + texts_.filesDeleted + u'.';
  fileTree_->setToolTip(hint);
}

QWidget* FileListView::tabStop() const { return fileTree_; }

void FileListView::TakeFocus(Qt::FocusReason reason) { fileTree_->setFocus(reason); }

QString FileListView::hint() const { return fileTree_->toolTip(); }

void FileListView::ResetCounters() {
  filesAdded_ = 0;
  filesDeleted_ = 0;
  SetHintDisplay(false);
}

bool FileListView::DeleteAvailable() const { return SelectedEntry() && !locked(); }

bool FileListView::UndoAvailable() const { return list().CanUndo() && !locked(); }

void FileListView::RefreshEditCommands() {
  deleteAction_->setEnabled(DeleteAvailable());
  undoAction_->setEnabled(UndoAvailable());
}

void FileListView::DeleteSelectedEntry() {
  if (!DeleteAvailable()) return;
  const std::size_t entry = *SelectedEntry();
  model_->Delete(entry);
  // The node that takes the deleted one's place becomes the selected one, so that Delete can
  // go on down the list.
  const std::size_t left = list().entries().size();
  FinishChange(left == 0 ? std::nullopt : std::optional<std::size_t>(std::min(entry, left - 1)));
  filesDeleted_ += 1;
  ShowCount(-1);
  Beep();
}

void FileListView::UndoDelete() {
  if (!UndoAvailable()) return;
  FinishChange(model_->Undo());
  if (filesDeleted_ > 0) filesDeleted_ -= 1;
  SetHintDisplay(true);
}

void FileListView::Beep() {
  QApplication::beep();
  emit beeped();
}

void FileListView::ShowContextMenu(const QPoint& globalPos) {
  // The menu key and Shift+F10 may both reach here for one press.
  if (listContextMenu_->isVisible()) return;
  listContextMenu_->popup(globalPos);
}

bool FileListView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == fileTree_ && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    // The Delete key, with any modifiers, deletes the selected node.
    DeleteSelectedEntry();
    return true;
  }
  if (watched == fileTree_ && event->type() == QEvent::KeyPress && IsContextMenuKey(*static_cast<QKeyEvent*>(event))) {
    // From the keyboard the menu opens at the selected node, or at the list's corner.
    const QRect row = fileTree_->visualRect(fileTree_->currentIndex());
    ShowContextMenu(fileTree_->viewport()->mapToGlobal(row.isValid() ? row.center() : QPoint(0, 0)));
    return true;
  }
  if (watched == fileTree_->viewport() && event->type() == QEvent::ToolTip) {
    // The list's hint stands for the whole list, wherever the pointer rests on it.
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), fileTree_->toolTip(), fileTree_);
    return true;
  }
  if (watched == fileTree_->viewport() && event->type() == QEvent::MouseButtonPress) {
    // The context menu acts on the node under the pointer, so that node becomes the selected one.
    if (static_cast<QMouseEvent*>(event)->buttons() & Qt::RightButton) {
      if (const QModelIndex row = fileTree_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()); row.isValid()) {
        fileTree_->setCurrentIndex(row);
      }
    }
    emit engaged();
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace quor
