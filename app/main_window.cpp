// The main window's frame: its controls, start-up, the overlays, the language switch and closing.
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSlider>
#include <QPushButton>
#include <QTableView>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "app/file_list_model.h"
#include "app/run_grid_model.h"
#include "engine/index/index_file.h"
#include "ui/about_panel.h"
#include "ui/application_title.h"
#include "ui/caption.h"
#include "ui/dialog_runner.h"
#include "ui/interface_language.h"
#include "ui/panel_button.h"
#include "ui/percent_bar_delegate.h"
#include "ui/pictures.h"
#include "ui/settings_panel.h"
#include "ui/stored_settings.h"
#include "ui/type_dialog.h"

namespace quor {
namespace {

constexpr int kClientWidth = 771;
constexpr int kClientHeight = 667;
constexpr int kBottomBarHeight = 33;
constexpr int kProgressStripHeight = 31;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;

// Where the overlays stand in each language: the Russian captions are wider.
constexpr int kSettingsLeft[2] = {65, 95};
constexpr int kAboutLeft[2] = {233, 281};

QFont TahomaFont(int pixelSize) {
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(pixelSize);
  return font;
}

QPushButton* MakeBarButton(QWidget* parent, const QString& name) {
  auto* button = new QPushButton(parent);
  button->setObjectName(name);
  button->setFixedSize(kButtonWidth, kButtonHeight);
  return button;
}

QAction* MakeAction(QObject* parent, const QString& name) {
  auto* action = new QAction(parent);
  action->setObjectName(name);
  return action;
}

bool IsContextMenuKey(const QKeyEvent& key) {
  return key.key() == Qt::Key_Menu || (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier);
}

DialogRunner& PlainDialogRunner() {
  static DialogRunner runner;
  return runner;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), dialogRunner_(&PlainDialogRunner()) {
  setObjectName(QStringLiteral("Form1"));
  setFont(TahomaFont(11));
  setWindowIcon(pictures::WindowIcon());
  for (int i = 0; i < pictures::kListPictureCount; ++i) {
    listPictures_[static_cast<std::size_t>(i)] = pictures::ListIcon(static_cast<pictures::ListPicture>(i));
  }

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("ClientArea"));
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  setCentralWidget(client);

  CreateWorkArea();
  CreateBottomBars();
  CreateMenus();
  CreateFileDialogs();
  ConnectListCommands();
  column->addWidget(workArea_, 1);
  column->addWidget(bottomBar_);
  column->addWidget(progressStrip_);

  // The client area is what the design measures; the menu bar comes on top of it.
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());

  runTick_.setObjectName(QStringLiteral("RunTimer"));
  runTick_.setInterval(1000);
  listMessageTimer_.setObjectName(QStringLiteral("FilesAddedTimer"));
  listMessageTimer_.setInterval(3000);

  // Tab walks the work area (the list or the grid, then the settings panel when it is open)
  // and then the bottom bar from left to right; hidden and disabled controls are passed over.
  const QList<QWidget*> tabOrder{fileTree_,
                                 runGrid_,
                                 settingsPanel_->levelBar,
                                 settingsPanel_->huffmanOnlyBox,
                                 settingsPanel_->libraryBox,
                                 settingsPanel_->maxCharsBar,
                                 settingsPanel_->thresholdBar,
                                 settingsPanel_->threadsBar,
                                 settingsPanel_->defaultButton,
                                 settingsPanel_->okButton,
                                 addFilesButton_,
                                 outputFolderButton_,
                                 startButton_,
                                 cancelButton_};
  for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i) setTabOrder(tabOrder[i], tabOrder[i + 1]);
  // The first thing to do is to add files; the list itself has nothing to act on yet.
  addFilesButton_->setFocus();

  StartUp();
  typeDialog_ = new TypeDialog(this);
  typeDialog_->SetMarkMeaning(texts_.markedTypeMeaning);
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateWorkArea() {
  workArea_ = new QWidget(this);
  workArea_->setObjectName(QStringLiteral("WorkArea"));
  auto* fill = new QGridLayout(workArea_);
  fill->setContentsMargins(0, 0, 0, 0);

  listModel_ = new FileListModel(StoredSettings::IndexCodePage(), this);
  fileTree_ = new QTreeView(workArea_);
  fileTree_->setObjectName(QStringLiteral("TreeView1"));
  fileTree_->setFrameShape(QFrame::NoFrame);
  fileTree_->setHeaderHidden(true);
  fileTree_->setRootIsDecorated(false);
  fileTree_->setIndentation(30);
  // Every row is one line of text: the view need not measure each of a long list's rows.
  fileTree_->setUniformRowHeights(true);
  fileTree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fileTree_->setSelectionMode(QAbstractItemView::SingleSelection);
  fileTree_->setContextMenuPolicy(Qt::CustomContextMenu);
  fileTree_->setModel(listModel_);
  fileTree_->setExpanded(listModel_->RootIndex(), true);
  fill->addWidget(fileTree_, 0, 0);

  gridModel_ = new RunGridModel(this);
  runGrid_ = new QTableView(workArea_);
  runGrid_->setObjectName(QStringLiteral("StringGrid1"));
  runGrid_->setModel(gridModel_);
  runGrid_->horizontalHeader()->hide();
  runGrid_->verticalHeader()->hide();
  runGrid_->horizontalHeader()->setDefaultSectionSize(120);
  runGrid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  runGrid_->setShowGrid(true);
  runGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  runGrid_->setItemDelegateForColumn(RunGridModel::kBarColumn, new PercentBarDelegate(runGrid_));
  runGrid_->hide();
  fill->addWidget(runGrid_, 0, 0);

  // The overlays float over the list and are placed by hand, not by the layout.
  startPicture_ = new QLabel(workArea_);
  startPicture_->setObjectName(QStringLiteral("StartPanel"));
  startPicture_->setPixmap(pictures::StartPicture());
  startPicture_->setFixedSize(514, 514);

  readyPanel_ = new QLabel(workArea_);
  readyPanel_->setObjectName(QStringLiteral("ReadyPanel"));
  readyPanel_->setFixedSize(297, 101);
  readyPanel_->setAlignment(Qt::AlignCenter);
  readyPanel_->setAutoFillBackground(true);
  QFont readyFont;
  readyFont.setFamilies({QStringLiteral("Segoe Print"), QStringLiteral("DejaVu Sans")});
  readyFont.setPixelSize(40);
  readyPanel_->setFont(readyFont);
  QPalette readyColours = readyPanel_->palette();
  readyColours.setColor(QPalette::Window, QColor(0, 168, 168));
  readyColours.setColor(QPalette::WindowText, Qt::white);
  readyPanel_->setPalette(readyColours);
  readyPanel_->hide();

  listMessage_ = new QLabel(workArea_);
  listMessage_->setObjectName(QStringLiteral("FilesAddedPanel"));
  listMessage_->setFixedSize(241, 57);
  listMessage_->setAlignment(Qt::AlignCenter);
  listMessage_->setWordWrap(true);
  listMessage_->setFrameStyle(QFrame::Box | QFrame::Plain);
  listMessage_->setAutoFillBackground(true);
  listMessage_->setBackgroundRole(QPalette::ToolTipBase);
  listMessage_->setForegroundRole(QPalette::ToolTipText);
  listMessage_->hide();

  settingsPanel_ = new SettingsPanel(workArea_);
  aboutPanel_ = new AboutPanel(workArea_);

  const QPoint centre(kClientWidth / 2, (kClientHeight - kBottomBarHeight - kProgressStripHeight) / 2);
  listMessage_->move(centre - QPoint(listMessage_->width() / 2, listMessage_->height() / 2));
  workArea_->installEventFilter(this);
  fileTree_->installEventFilter(this);
  fileTree_->viewport()->installEventFilter(this);
  runGrid_->viewport()->installEventFilter(this);
}

void MainWindow::CreateBottomBars() {
  bottomBar_ = new QFrame(this);
  bottomBar_->setObjectName(QStringLiteral("Panel1"));
  bottomBar_->setFixedHeight(kBottomBarHeight);
  bottomBar_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* bar = new QHBoxLayout(bottomBar_);
  bar->setContentsMargins(8, 0, 4, 0);
  bar->setSpacing(4);
  statusLine_ = new QLabel(bottomBar_);
  statusLine_->setObjectName(QStringLiteral("Label1"));
  statusLine_->setFont(TahomaFont(13));
  // Long run texts must not widen the window; they are cut at the buttons instead.
  statusLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  bar->addWidget(statusLine_, 1);
  addFilesButton_ = MakeBarButton(bottomBar_, QStringLiteral("AddFilesBtn"));
  outputFolderButton_ = MakeBarButton(bottomBar_, QStringLiteral("OutFolderBtn"));
  startButton_ = MakeBarButton(bottomBar_, QStringLiteral("StartBtn"));
  cancelButton_ = MakeBarButton(bottomBar_, QStringLiteral("CancelBtn"));
  startButton_->setEnabled(false);
  cancelButton_->setEnabled(false);
  for (QPushButton* button : {addFilesButton_, outputFolderButton_, startButton_, cancelButton_}) bar->addWidget(button);
  // The status line takes no clicks of its own, so a click on it reaches the bar's filter.
  bottomBar_->installEventFilter(this);

  progressStrip_ = new QFrame(this);
  progressStrip_->setObjectName(QStringLiteral("Panel3"));
  progressStrip_->setFixedHeight(kProgressStripHeight);
  auto* strip = new QHBoxLayout(progressStrip_);
  strip->setContentsMargins(2, 3, 2, 3);
  strip->setSpacing(2);
  progressBar_ = new QProgressBar(progressStrip_);
  progressBar_->setObjectName(QStringLiteral("ProgressBar1"));
  progressBar_->setTextVisible(false);
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  strip->addWidget(progressBar_, 1);
  fileCount_ = new QLabel(progressStrip_);
  fileCount_->setObjectName(QStringLiteral("StatusBar1"));
  // Wide enough for six digits of files, or of chunks a second, in either language.
  const QFontMetrics digits(fileCount_->font());
  fileCount_->setFixedWidth(
      std::max({digits.horizontalAdvance(QStringLiteral("000000 file(s)")), digits.horizontalAdvance(QStringLiteral("000000 bl/s")),
                digits.horizontalAdvance(QStringLiteral("000000 бл/с"))}) +
      2 * digits.averageCharWidth());
  fileCount_->setAlignment(Qt::AlignCenter);
  fileCount_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  strip->addWidget(fileCount_);
}

void MainWindow::CreateMenus() {
  QMenuBar* menus = menuBar();
  menus->setObjectName(QStringLiteral("MainMenu1"));

  fileMenu_ = menus->addMenu(QString());
  fileMenu_->setObjectName(QStringLiteral("FileMenuItem"));
  createNewAction_ = MakeAction(this, QStringLiteral("CreateNewMenuItem"));
  createNewAction_->setIcon(listPictures_[pictures::kNewIndexPicture]);
  openIndexAction_ = MakeAction(this, QStringLiteral("OpenCmpMenuItem"));
  openIndexAction_->setIcon(listPictures_[pictures::kOpenedIndexPicture]);
  addFilesAction_ = MakeAction(this, QStringLiteral("AddFilesItem"));
  addFilesInFolderAction_ = MakeAction(this, QStringLiteral("AddFilesinFolderItem"));
  exitAction_ = MakeAction(this, QStringLiteral("ExitMenuItem"));
  fileMenu_->addAction(createNewAction_);
  fileMenu_->addAction(openIndexAction_);
  fileMenu_->addSeparator();
  fileMenu_->addAction(addFilesAction_);
  fileMenu_->addAction(addFilesInFolderAction_);
  fileMenu_->addSeparator();
  fileMenu_->addAction(exitAction_);
  createNewAction_->setShortcut(QKeySequence::New);
  openIndexAction_->setShortcut(QKeySequence::Open);
  addFilesAction_->setShortcuts({QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_A)});
  exitAction_->setShortcut(QKeySequence::Quit);

  // ActionList1: one command each, shown in both the Edit menu and the list's context menu.
  deleteAction_ = MakeAction(this, QStringLiteral("DeleteFileAction"));
  deleteAction_->setEnabled(false);
  // The menus show the key; it acts where the list has the focus.
  deleteAction_->setShortcut(QKeySequence::Delete);
  deleteAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  fileTree_->addAction(deleteAction_);
  undoAction_ = MakeAction(this, QStringLiteral("UndoAction"));
  undoAction_->setEnabled(false);
  undoAction_->setShortcut(QKeySequence::Undo);
  editMenu_ = menus->addMenu(QString());
  editMenu_->setObjectName(QStringLiteral("EditMenuItem"));
  editMenu_->addAction(deleteAction_);
  editMenu_->addSeparator();
  editMenu_->addAction(undoAction_);

  settingsAction_ = MakeAction(this, QStringLiteral("SettingsMenuItem"));
  englishAction_ = MakeAction(this, QStringLiteral("EnglishMenuItem"));
  englishAction_->setText(QStringLiteral("English"));
  englishAction_->setData(0);
  russianAction_ = MakeAction(this, QStringLiteral("RusMenuItem"));
  russianAction_->setText(QStringLiteral("Русский"));
  russianAction_->setData(1);
  aboutAction_ = MakeAction(this, QStringLiteral("AboutMenuItem"));
  for (QAction* item : {settingsAction_, englishAction_, russianAction_, aboutAction_}) menus->addAction(item);

  listContextMenu_ = new QMenu(this);
  listContextMenu_->setObjectName(QStringLiteral("PopupMenu1"));
  listContextMenu_->addAction(deleteAction_);
  listContextMenu_->addSeparator();
  listContextMenu_->addAction(undoAction_);
  connect(fileTree_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowListContextMenu(fileTree_->viewport()->mapToGlobal(at)); });

  // Keys without a menu item: START, and Escape for the overlays.
  auto* startKeys = MakeAction(this, QStringLiteral("StartKeys"));
  startKeys->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  connect(startKeys, &QAction::triggered, startButton_, &QPushButton::click);
  auto* escapeKey = MakeAction(this, QStringLiteral("CloseOverlaysKey"));
  escapeKey->setShortcut(QKeySequence::Cancel);
  connect(escapeKey, &QAction::triggered, this, &MainWindow::CloseOverlays);
  addActions({startKeys, escapeKey});

  connect(exitAction_, &QAction::triggered, this, &MainWindow::Exit);
  connect(settingsAction_, &QAction::triggered, this, &MainWindow::ShowSettingsPanel);
  connect(aboutAction_, &QAction::triggered, this, &MainWindow::ShowAboutPanel);
  for (QAction* item : {englishAction_, russianAction_}) {
    connect(item, &QAction::triggered, this, [this, item] { ChooseLanguage(item); });
  }
  connect(fileMenu_, &QMenu::aboutToShow, this, &MainWindow::HideOverlays);
  connect(settingsPanel_->okButton, &PanelButton::clicked, this, &MainWindow::HideOverlays);
}

void MainWindow::CreateFileDialogs() {
  addFilesDialog_ = new QFileDialog(this);
  addFilesDialog_->setObjectName(QStringLiteral("OpenDialog1"));
  addFilesDialog_->setFileMode(QFileDialog::ExistingFiles);
  addFilesDialog_->setAcceptMode(QFileDialog::AcceptOpen);

  openIndexDialog_ = new QFileDialog(this);
  openIndexDialog_->setObjectName(QStringLiteral("OpenCmpDlg"));
  openIndexDialog_->setFileMode(QFileDialog::ExistingFile);
  openIndexDialog_->setAcceptMode(QFileDialog::AcceptOpen);
  openIndexDialog_->setNameFilter(QStringLiteral("CMP files (*.CMP)"));
}

void MainWindow::ConnectListCommands() {
  connect(addFilesButton_, &QPushButton::clicked, this, &MainWindow::AddFiles);
  connect(outputFolderButton_, &QPushButton::clicked, this, &MainWindow::AskOutputFolder);
  // START opens its dialogs once the click has been answered, as the menu items below do.
  connect(startButton_, &QPushButton::clicked, this, &MainWindow::StartRun, Qt::QueuedConnection);
  connect(cancelButton_, &QPushButton::clicked, this, &MainWindow::CancelRun);
  connect(&runTick_, &QTimer::timeout, this, &MainWindow::OnTick);
  connect(createNewAction_, &QAction::triggered, this, &MainWindow::CreateNewIndex);
  // Menu items that open a modal dialog run their command once the trigger has been answered:
  // a screen reader or UI automation tool that presses the item waits for that answer, and
  // would otherwise wait until the dialog is closed.
  connect(addFilesAction_, &QAction::triggered, this, &MainWindow::AddFiles, Qt::QueuedConnection);
  connect(addFilesInFolderAction_, &QAction::triggered, this, &MainWindow::AddFilesInFolder, Qt::QueuedConnection);
  connect(openIndexAction_, &QAction::triggered, this, &MainWindow::OpenIndex, Qt::QueuedConnection);
  connect(deleteAction_, &QAction::triggered, this, &MainWindow::DeleteSelectedEntry);
  connect(undoAction_, &QAction::triggered, this, &MainWindow::UndoDelete);
  connect(editMenu_, &QMenu::aboutToShow, this, &MainWindow::RefreshDeleteCommand);
  connect(listContextMenu_, &QMenu::aboutToShow, this, &MainWindow::PrepareListContextMenu);
  connect(fileTree_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MainWindow::RefreshDeleteCommand);
  connect(&listMessageTimer_, &QTimer::timeout, this, &MainWindow::HideListMessage);
}

void MainWindow::StartUp() {
  setAcceptDrops(true);
  setWindowTitle(ApplicationTitle());
  SetLanguage(StoredSettings::Language());
  // Where and how large the window was when it was last closed, when it fits a screen now.
  if (const QByteArray geometry = StoredSettings::WindowGeometry(); !geometry.isEmpty()) restoreGeometry(geometry);
  runType_ = kType1;
  indexType_ = 0;
  useFolderPrefix_ = false;
}

bool MainWindow::MayClose() {
  // The order matters: a run in progress is cancelled first (its workers stop and what it
  // wrote is removed; the close comes again when that is done), then drops are withdrawn, and
  // the language is stored last.
  if (CancelRunBeforeClosing()) return false;
  setAcceptDrops(false);
  StoredSettings::SetWindowGeometry(saveGeometry());
  StoredSettings::SetLanguage(language_);
  return true;
}

void MainWindow::closeEvent(QCloseEvent* event) { event->setAccepted(MayClose()); }

void MainWindow::Exit() { close(); }

void MainWindow::SetLanguage(qint32 language) {
  language_ = language;
  // Qt tells every window of the change later, through its event queue; this window takes the
  // new texts at once.
  InstallLanguage(language);
  RetranslateUi();
  // The status line goes back to the drop hint, whatever it showed.
  statusLine_->setText(texts_.statusLine);

  const std::size_t column = language == 0 ? 0 : 1;
  settingsPanel_->move(kSettingsLeft[column], 0);
  aboutPanel_->move(kAboutLeft[column], 0);
  settingsPanel_->hide();
  aboutPanel_->hide();
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QMainWindow::changeEvent(event);
}

void MainWindow::RetranslateUi() {
  texts_ = LanguageTexts::Translated();
  const LanguageTexts& t = texts_;

  addFilesButton_->setText(t.addFilesButton);
  addFilesAction_->setText(t.addFilesAction);
  addFilesInFolderAction_->setText(t.addFilesInFolderAction);
  exitAction_->setText(t.exitAction);
  outputFolderButton_->setText(t.outputFolderButton);
  startButton_->setText(t.startButton);
  cancelButton_->setText(t.cancelButton);
  readyPanel_->setText(t.readyPanel);
  deleteAction_->setText(t.deleteAction);
  undoAction_->setText(t.undoAction);
  fileMenu_->setTitle(t.fileMenu);
  editMenu_->setTitle(t.editMenu);
  // A menu is named for screen readers by its window title; the context menu holds the Edit
  // menu's commands.
  fileMenu_->setWindowTitle(PlainCaption(t.fileMenu));
  editMenu_->setWindowTitle(PlainCaption(t.editMenu));
  listContextMenu_->setWindowTitle(PlainCaption(t.editMenu));
  settingsAction_->setText(t.settingsAction);
  aboutAction_->setText(t.aboutAction);
  createNewAction_->setText(t.createNewAction);
  openIndexAction_->setText(t.openIndexAction);
  settingsPanel_->levelLabel->setText(t.levelLabel);
  settingsPanel_->huffmanOnlyBox->setText(t.huffmanOnlyBox);
  settingsPanel_->libraryLabel->setText(t.libraryLabel);
  settingsPanel_->maxCharsLabel->setText(t.maxCharsLabel);
  settingsPanel_->thresholdLabel->setText(t.thresholdLabel);
  settingsPanel_->threadsLabel->setText(t.threadsLabel);
  settingsPanel_->defaultButton->setText(t.defaultButton);

  if (listModel_->RootText() == kOpenedIndexRoot) {
    ShowRootAsOpenedIndex();
  } else {
    ShowRootAsNewIndex();
  }
  listModel_->SetEntryLook(listPictures_[pictures::kNewFilePicture], listPictures_[pictures::kCarriedOverPicture], t.newFileNode,
                           t.carriedOverNode);
  startPicture_->setAccessibleName(t.startPictureName);
  aboutPanel_->picture->setAccessibleName(t.aboutPictureName);
  fileTree_->setAccessibleName(t.fileListName);
  progressBar_->setAccessibleName(t.progressBarName);
  runGrid_->setAccessibleName(t.runGridName);
  settingsPanel_->setAccessibleName(PlainCaption(t.settingsAction));
  aboutPanel_->setAccessibleName(PlainCaption(t.aboutAction));
  gridModel_->SetTexts({t.gridFileColumn, t.gridDoneColumn, t.gridCountColumn, t.gridPercentColumn, t.gridBarColumn},
                       t.entryFailed);
  fileCount_->setAccessibleDescription(t.fileCountName);

  // Only START's own setting of the title counts; this keeps an idle dialog consistent.
  if (typeDialog_ != nullptr) {
    typeDialog_->setWindowTitle(t.selectType);
    typeDialog_->SetMarkMeaning(t.markedTypeMeaning);
  }
}

std::optional<quint16> MainWindow::AskCompressionType() {
  typeDialog_->SetMarkedType(indexType_);
  typeDialog_->setWindowTitle(texts_.selectType);
  if (dialogRunner_->Exec(*typeDialog_) != QDialog::Accepted) return std::nullopt;
  return typeDialog_->ChosenType();
}

void MainWindow::SetDialogRunner(DialogRunner* runner) { dialogRunner_ = runner ? runner : &PlainDialogRunner(); }

const FileList& MainWindow::List() const { return listModel_->list(); }

void MainWindow::ShowSettingsPanel() {
  startPicture_->hide();
  aboutPanel_->hide();
  settingsPanel_->show();
  settingsPanel_->raise();
  // The keyboard goes on in the panel; Tab walks its controls, Escape closes it.
  settingsPanel_->levelBar->setFocus(Qt::PopupFocusReason);
}

void MainWindow::ShowAboutPanel() {
  startPicture_->hide();
  settingsPanel_->hide();
  aboutPanel_->show();
  aboutPanel_->raise();
}

void MainWindow::CloseOverlays() {
  const bool focusInOverlay = settingsPanel_->isAncestorOf(QApplication::focusWidget());
  HideOverlays();
  if (focusInOverlay) fileTree_->setFocus(Qt::PopupFocusReason);
}

void MainWindow::ShowListContextMenu(const QPoint& globalPos) {
  // The menu key and Shift+F10 may both reach here for one press.
  if (listContextMenu_->isVisible()) return;
  listContextMenu_->popup(globalPos);
}

void MainWindow::ChooseLanguage(QAction* item) {
  startPicture_->hide();
  SetLanguage(item->data().toInt());
}

void MainWindow::HideOverlays() {
  settingsPanel_->hide();
  aboutPanel_->hide();
  startPicture_->hide();
}

void MainWindow::CentreStartPanel() {
  startPicture_->move((workArea_->width() - startPicture_->width()) / 2, (workArea_->height() - startPicture_->height()) / 2);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == workArea_ && event->type() == QEvent::Resize) {
    CentreStartPanel();
    CentreReadyPanel();
  } else if (watched == fileTree_ && event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    // The Delete key, with any modifiers, deletes the selected node.
    DeleteSelectedEntry();
    return true;
  } else if (watched == fileTree_ && event->type() == QEvent::KeyPress && IsContextMenuKey(*static_cast<QKeyEvent*>(event))) {
    // From the keyboard the menu opens at the selected node, or at the list's corner.
    const QRect row = fileTree_->visualRect(fileTree_->currentIndex());
    ShowListContextMenu(fileTree_->viewport()->mapToGlobal(row.isValid() ? row.center() : QPoint(0, 0)));
    return true;
  } else if (watched == fileTree_->viewport() && event->type() == QEvent::ToolTip) {
    // The list's hint stands for the whole list, wherever the pointer rests on it.
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), fileTree_->toolTip(), fileTree_);
    return true;
  } else if (watched == fileTree_->viewport() && event->type() == QEvent::MouseButtonPress &&
             (static_cast<QMouseEvent*>(event)->buttons() & Qt::RightButton)) {
    // The context menu acts on the node under the pointer, so that node becomes the selected one.
    if (const QModelIndex row = fileTree_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()); row.isValid()) {
      fileTree_->setCurrentIndex(row);
    }
    HideOverlays();
  } else if (event->type() == QEvent::MouseButtonPress &&
             (watched == fileTree_->viewport() || watched == runGrid_->viewport() || watched == bottomBar_)) {
    HideOverlays();
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace quor
