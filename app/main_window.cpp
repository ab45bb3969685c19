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
#include "ui/type_dialog.h"
#include "ui/dialog_runner.h"
#include "ui/interface_language.h"
#include "ui/panel_button.h"
#include "ui/percent_bar_delegate.h"
#include "ui/pictures.h"
#include "ui/settings_panel.h"
#include "ui/stored_settings.h"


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
    listPictures[static_cast<std::size_t>(i)] = pictures::ListIcon(static_cast<pictures::ListPicture>(i));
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
  column->addWidget(workArea, 1);
  column->addWidget(bottomBar);
  column->addWidget(progressStrip);

  // The client area is what the design measures; the menu bar comes on top of it.
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());

  runTick.setInterval(1000);
  listMessageTimer.setInterval(3000);

  // Tab walks the work area (the list or the grid, then the settings panel when it is open)
  // and then the bottom bar from left to right; hidden and disabled controls are passed over.
  const QList<QWidget*> tabOrder{fileTree,
                                 runGrid,
                                 settingsPanel->levelBar,
                                 settingsPanel->huffmanOnlyBox,
                                 settingsPanel->libraryBox,
                                 settingsPanel->maxCharsBar,
                                 settingsPanel->thresholdBar,
                                 settingsPanel->threadsBar,
                                 settingsPanel->defaultButton,
                                 settingsPanel->okButton,
                                 addFilesButton,
                                 outputFolderButton,
                                 startButton,
                                 cancelButton};
  for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i) setTabOrder(tabOrder[i], tabOrder[i + 1]);
  // The first thing to do is to add files; the list itself has nothing to act on yet.
  addFilesButton->setFocus();

  StartUp();
  typeDialog = new TypeDialog(this);
  typeDialog->SetMarkMeaning(texts_.markedTypeMeaning);
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateWorkArea() {
  workArea = new QWidget(this);
  workArea->setObjectName(QStringLiteral("WorkArea"));
  auto* fill = new QGridLayout(workArea);
  fill->setContentsMargins(0, 0, 0, 0);

  listModel_ = new FileListModel(StoredSettings::IndexCodePage(), this);
  fileTree = new QTreeView(workArea);
  fileTree->setObjectName(QStringLiteral("TreeView1"));
  fileTree->setFrameShape(QFrame::NoFrame);
  fileTree->setHeaderHidden(true);
  fileTree->setRootIsDecorated(false);
  fileTree->setIndentation(30);
  // Every row is one line of text: the view need not measure each of a long list's rows.
  fileTree->setUniformRowHeights(true);
  fileTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  fileTree->setSelectionMode(QAbstractItemView::SingleSelection);
  fileTree->setContextMenuPolicy(Qt::CustomContextMenu);
  fileTree->setModel(listModel_);
  fileTree->setExpanded(listModel_->RootIndex(), true);
  fill->addWidget(fileTree, 0, 0);

  gridModel_ = new RunGridModel(this);
  runGrid = new QTableView(workArea);
  runGrid->setObjectName(QStringLiteral("StringGrid1"));
  runGrid->setModel(gridModel_);
  runGrid->horizontalHeader()->hide();
  runGrid->verticalHeader()->hide();
  runGrid->horizontalHeader()->setDefaultSectionSize(120);
  runGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  runGrid->setShowGrid(true);
  runGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  runGrid->setItemDelegateForColumn(RunGridModel::kBarColumn, new PercentBarDelegate(runGrid));
  runGrid->hide();
  fill->addWidget(runGrid, 0, 0);

  // The overlays float over the list and are placed by hand, not by the layout.
  startPicture = new QLabel(workArea);
  startPicture->setObjectName(QStringLiteral("StartPanel"));
  startPicture->setPixmap(pictures::StartPicture());
  startPicture->setFixedSize(514, 514);

  readyPanel = new QLabel(workArea);
  readyPanel->setObjectName(QStringLiteral("ReadyPanel"));
  readyPanel->setFixedSize(297, 101);
  readyPanel->setAlignment(Qt::AlignCenter);
  readyPanel->setAutoFillBackground(true);
  QFont readyFont;
  readyFont.setFamilies({QStringLiteral("Segoe Print"), QStringLiteral("DejaVu Sans")});
  readyFont.setPixelSize(40);
  readyPanel->setFont(readyFont);
  QPalette readyColours = readyPanel->palette();
  readyColours.setColor(QPalette::Window, QColor(0, 168, 168));
  readyColours.setColor(QPalette::WindowText, Qt::white);
  readyPanel->setPalette(readyColours);
  readyPanel->hide();

  listMessage = new QLabel(workArea);
  listMessage->setObjectName(QStringLiteral("FilesAddedPanel"));
  listMessage->setFixedSize(241, 57);
  listMessage->setAlignment(Qt::AlignCenter);
  listMessage->setWordWrap(true);
  listMessage->setFrameStyle(QFrame::Box | QFrame::Plain);
  listMessage->setAutoFillBackground(true);
  listMessage->setBackgroundRole(QPalette::ToolTipBase);
  listMessage->setForegroundRole(QPalette::ToolTipText);
  listMessage->hide();

  settingsPanel = new SettingsPanel(workArea);
  aboutPanel = new AboutPanel(workArea);

  const QPoint centre(kClientWidth / 2, (kClientHeight - kBottomBarHeight - kProgressStripHeight) / 2);
  listMessage->move(centre - QPoint(listMessage->width() / 2, listMessage->height() / 2));
  workArea->installEventFilter(this);
  fileTree->installEventFilter(this);
  fileTree->viewport()->installEventFilter(this);
  runGrid->viewport()->installEventFilter(this);
}

void MainWindow::CreateBottomBars() {
  bottomBar = new QFrame(this);
  bottomBar->setObjectName(QStringLiteral("Panel1"));
  bottomBar->setFixedHeight(kBottomBarHeight);
  bottomBar->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* bar = new QHBoxLayout(bottomBar);
  bar->setContentsMargins(8, 0, 4, 0);
  bar->setSpacing(4);
  statusLine = new QLabel(bottomBar);
  statusLine->setObjectName(QStringLiteral("Label1"));
  statusLine->setFont(TahomaFont(13));
  // Long run texts must not widen the window; they are cut at the buttons instead.
  statusLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  bar->addWidget(statusLine, 1);
  addFilesButton = MakeBarButton(bottomBar, QStringLiteral("AddFilesBtn"));
  outputFolderButton = MakeBarButton(bottomBar, QStringLiteral("OutFolderBtn"));
  startButton = MakeBarButton(bottomBar, QStringLiteral("StartBtn"));
  cancelButton = MakeBarButton(bottomBar, QStringLiteral("CancelBtn"));
  startButton->setEnabled(false);
  cancelButton->setEnabled(false);
  for (QPushButton* button : {addFilesButton, outputFolderButton, startButton, cancelButton}) bar->addWidget(button);
  // The status line takes no clicks of its own, so a click on it reaches the bar's filter.
  bottomBar->installEventFilter(this);

  progressStrip = new QFrame(this);
  progressStrip->setObjectName(QStringLiteral("Panel3"));
  progressStrip->setFixedHeight(kProgressStripHeight);
  auto* strip = new QHBoxLayout(progressStrip);
  strip->setContentsMargins(2, 3, 2, 3);
  strip->setSpacing(2);
  progressBar = new QProgressBar(progressStrip);
  progressBar->setObjectName(QStringLiteral("ProgressBar1"));
  progressBar->setTextVisible(false);
  progressBar->setRange(0, 100);
  progressBar->setValue(0);
  strip->addWidget(progressBar, 1);
  fileCount = new QLabel(progressStrip);
  fileCount->setObjectName(QStringLiteral("StatusBar1"));
  // Wide enough for six digits of files, or of chunks a second, in either language.
  const QFontMetrics digits(fileCount->font());
  fileCount->setFixedWidth(
      std::max({digits.horizontalAdvance(QStringLiteral("000000 file(s)")), digits.horizontalAdvance(QStringLiteral("000000 bl/s")),
                digits.horizontalAdvance(QStringLiteral("000000 бл/с"))}) +
      2 * digits.averageCharWidth());
  fileCount->setAlignment(Qt::AlignCenter);
  fileCount->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  strip->addWidget(fileCount);
}

void MainWindow::CreateMenus() {
  QMenuBar* menus = menuBar();
  menus->setObjectName(QStringLiteral("MainMenu1"));

  fileMenu = menus->addMenu(QString());
  fileMenu->setObjectName(QStringLiteral("FileMenuItem"));
  createNewAction = MakeAction(this, QStringLiteral("CreateNewMenuItem"));
  createNewAction->setIcon(listPictures[pictures::kNewIndexPicture]);
  openIndexAction = MakeAction(this, QStringLiteral("OpenCmpMenuItem"));
  openIndexAction->setIcon(listPictures[pictures::kOpenedIndexPicture]);
  addFilesAction = MakeAction(this, QStringLiteral("AddFilesItem"));
  addFilesInFolderAction = MakeAction(this, QStringLiteral("AddFilesinFolderItem"));
  exitAction = MakeAction(this, QStringLiteral("ExitMenuItem"));
  fileMenu->addAction(createNewAction);
  fileMenu->addAction(openIndexAction);
  fileMenu->addSeparator();
  fileMenu->addAction(addFilesAction);
  fileMenu->addAction(addFilesInFolderAction);
  fileMenu->addSeparator();
  fileMenu->addAction(exitAction);
  createNewAction->setShortcut(QKeySequence::New);
  openIndexAction->setShortcut(QKeySequence::Open);
  addFilesAction->setShortcuts({QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_A)});
  exitAction->setShortcut(QKeySequence::Quit);

  // ActionList1: one command each, shown in both the Edit menu and the list's context menu.
  deleteAction = MakeAction(this, QStringLiteral("DeleteFileAction"));
  deleteAction->setEnabled(false);
  // The menus show the key; it acts where the list has the focus.
  deleteAction->setShortcut(QKeySequence::Delete);
  deleteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  fileTree->addAction(deleteAction);
  undoAction = MakeAction(this, QStringLiteral("UndoAction"));
  undoAction->setEnabled(false);
  undoAction->setShortcut(QKeySequence::Undo);
  editMenu = menus->addMenu(QString());
  editMenu->setObjectName(QStringLiteral("EditMenuItem"));
  editMenu->addAction(deleteAction);
  editMenu->addSeparator();
  editMenu->addAction(undoAction);

  settingsAction = MakeAction(this, QStringLiteral("SettingsMenuItem"));
  englishAction = MakeAction(this, QStringLiteral("EnglishMenuItem"));
  englishAction->setText(QStringLiteral("English"));
  englishAction->setData(0);
  russianAction = MakeAction(this, QStringLiteral("RusMenuItem"));
  russianAction->setText(QStringLiteral("Русский"));
  russianAction->setData(1);
  aboutAction = MakeAction(this, QStringLiteral("AboutMenuItem"));
  for (QAction* item : {settingsAction, englishAction, russianAction, aboutAction}) menus->addAction(item);

  listContextMenu = new QMenu(this);
  listContextMenu->setObjectName(QStringLiteral("PopupMenu1"));
  listContextMenu->addAction(deleteAction);
  listContextMenu->addSeparator();
  listContextMenu->addAction(undoAction);
  connect(fileTree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowListContextMenu(fileTree->viewport()->mapToGlobal(at)); });

  // Keys without a menu item: START, and Escape for the overlays.
  auto* startKeys = MakeAction(this, QStringLiteral("StartKeys"));
  startKeys->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  connect(startKeys, &QAction::triggered, startButton, &QPushButton::click);
  auto* escapeKey = MakeAction(this, QStringLiteral("CloseOverlaysKey"));
  escapeKey->setShortcut(QKeySequence::Cancel);
  connect(escapeKey, &QAction::triggered, this, &MainWindow::CloseOverlays);
  addActions({startKeys, escapeKey});

  connect(exitAction, &QAction::triggered, this, &MainWindow::Exit);
  connect(settingsAction, &QAction::triggered, this, &MainWindow::ShowSettingsPanel);
  connect(aboutAction, &QAction::triggered, this, &MainWindow::ShowAboutPanel);
  for (QAction* item : {englishAction, russianAction}) {
    connect(item, &QAction::triggered, this, [this, item] { ChooseLanguage(item); });
  }
  connect(fileMenu, &QMenu::aboutToShow, this, &MainWindow::HideOverlays);
  connect(settingsPanel->okButton, &PanelButton::clicked, this, &MainWindow::HideOverlays);
}

void MainWindow::CreateFileDialogs() {
  addFilesDialog = new QFileDialog(this);
  addFilesDialog->setObjectName(QStringLiteral("OpenDialog1"));
  addFilesDialog->setFileMode(QFileDialog::ExistingFiles);
  addFilesDialog->setAcceptMode(QFileDialog::AcceptOpen);

  openIndexDialog = new QFileDialog(this);
  openIndexDialog->setObjectName(QStringLiteral("OpenCmpDlg"));
  openIndexDialog->setFileMode(QFileDialog::ExistingFile);
  openIndexDialog->setAcceptMode(QFileDialog::AcceptOpen);
  openIndexDialog->setNameFilter(QStringLiteral("CMP files (*.CMP)"));
}

void MainWindow::ConnectListCommands() {
  connect(addFilesButton, &QPushButton::clicked, this, &MainWindow::AddFiles);
  connect(outputFolderButton, &QPushButton::clicked, this, &MainWindow::AskOutputFolder);
  // START opens its dialogs once the click has been answered, as the menu items below do.
  connect(startButton, &QPushButton::clicked, this, &MainWindow::StartRun, Qt::QueuedConnection);
  connect(cancelButton, &QPushButton::clicked, this, &MainWindow::CancelRun);
  connect(&runTick, &QTimer::timeout, this, &MainWindow::OnTick);
  connect(createNewAction, &QAction::triggered, this, &MainWindow::CreateNewIndex);
  // Menu items that open a modal dialog run their command once the trigger has been answered:
  // a screen reader or UI automation tool that presses the item waits for that answer, and
  // would otherwise wait until the dialog is closed.
  connect(addFilesAction, &QAction::triggered, this, &MainWindow::AddFiles, Qt::QueuedConnection);
  connect(addFilesInFolderAction, &QAction::triggered, this, &MainWindow::AddFilesInFolder, Qt::QueuedConnection);
  connect(openIndexAction, &QAction::triggered, this, &MainWindow::OpenIndex, Qt::QueuedConnection);
  connect(deleteAction, &QAction::triggered, this, &MainWindow::DeleteSelectedEntry);
  connect(undoAction, &QAction::triggered, this, &MainWindow::UndoDelete);
  connect(editMenu, &QMenu::aboutToShow, this, &MainWindow::RefreshDeleteCommand);
  connect(listContextMenu, &QMenu::aboutToShow, this, &MainWindow::PrepareListContextMenu);
  connect(fileTree->selectionModel(), &QItemSelectionModel::selectionChanged, this, &MainWindow::RefreshDeleteCommand);
  connect(&listMessageTimer, &QTimer::timeout, this, &MainWindow::HideListMessage);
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
  statusLine->setText(texts_.statusLine);

  const std::size_t column = language == 0 ? 0 : 1;
  settingsPanel->move(kSettingsLeft[column], 0);
  aboutPanel->move(kAboutLeft[column], 0);
  settingsPanel->hide();
  aboutPanel->hide();
}

void MainWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QMainWindow::changeEvent(event);
}

void MainWindow::RetranslateUi() {
  texts_ = LanguageTexts::Translated();
  const LanguageTexts& t = texts_;

  addFilesButton->setText(t.addFilesButton);
  addFilesAction->setText(t.addFilesAction);
  addFilesInFolderAction->setText(t.addFilesInFolderAction);
  exitAction->setText(t.exitAction);
  outputFolderButton->setText(t.outputFolderButton);
  startButton->setText(t.startButton);
  cancelButton->setText(t.cancelButton);
  readyPanel->setText(t.readyPanel);
  deleteAction->setText(t.deleteAction);
  undoAction->setText(t.undoAction);
  fileMenu->setTitle(t.fileMenu);
  editMenu->setTitle(t.editMenu);
  // A menu is named for screen readers by its window title; the context menu holds the Edit
  // menu's commands.
  fileMenu->setWindowTitle(PlainCaption(t.fileMenu));
  editMenu->setWindowTitle(PlainCaption(t.editMenu));
  listContextMenu->setWindowTitle(PlainCaption(t.editMenu));
  settingsAction->setText(t.settingsAction);
  aboutAction->setText(t.aboutAction);
  createNewAction->setText(t.createNewAction);
  openIndexAction->setText(t.openIndexAction);
  settingsPanel->levelLabel->setText(t.levelLabel);
  settingsPanel->huffmanOnlyBox->setText(t.huffmanOnlyBox);
  settingsPanel->libraryLabel->setText(t.libraryLabel);
  settingsPanel->maxCharsLabel->setText(t.maxCharsLabel);
  settingsPanel->thresholdLabel->setText(t.thresholdLabel);
  settingsPanel->threadsLabel->setText(t.threadsLabel);
  settingsPanel->defaultButton->setText(t.defaultButton);

  if (listModel_->RootText() == kOpenedIndexRoot) {
    ShowRootAsOpenedIndex();
  } else {
    ShowRootAsNewIndex();
  }
  listModel_->SetEntryLook(listPictures[pictures::kNewFilePicture], listPictures[pictures::kCarriedOverPicture], t.newFileNode,
                           t.carriedOverNode);
  startPicture->setAccessibleName(t.startPictureName);
  aboutPanel->picture->setAccessibleName(t.aboutPictureName);
  fileTree->setAccessibleName(t.fileListName);
  progressBar->setAccessibleName(t.progressBarName);
  runGrid->setAccessibleName(t.runGridName);
  settingsPanel->setAccessibleName(PlainCaption(t.settingsAction));
  aboutPanel->setAccessibleName(PlainCaption(t.aboutAction));
  gridModel_->SetTexts({t.gridFileColumn, t.gridDoneColumn, t.gridCountColumn, t.gridPercentColumn, t.gridBarColumn},
                       t.entryFailed);
  fileCount->setAccessibleDescription(t.fileCountName);

  // Only START's own setting of the title counts; this keeps an idle dialog consistent.
  if (typeDialog != nullptr) {
    typeDialog->setWindowTitle(t.selectType);
    typeDialog->SetMarkMeaning(t.markedTypeMeaning);
  }
}

std::optional<quint16> MainWindow::AskCompressionType() {
  typeDialog->SetMarkedType(indexType_);
  typeDialog->setWindowTitle(texts_.selectType);
  if (dialogRunner_->Exec(*typeDialog) != QDialog::Accepted) return std::nullopt;
  return typeDialog->ChosenType();
}

void MainWindow::SetDialogRunner(DialogRunner* runner) { dialogRunner_ = runner ? runner : &PlainDialogRunner(); }

const FileList& MainWindow::List() const { return listModel_->list(); }

void MainWindow::ShowSettingsPanel() {
  startPicture->hide();
  aboutPanel->hide();
  settingsPanel->show();
  settingsPanel->raise();
  // The keyboard goes on in the panel; Tab walks its controls, Escape closes it.
  settingsPanel->levelBar->setFocus(Qt::PopupFocusReason);
}

void MainWindow::ShowAboutPanel() {
  startPicture->hide();
  settingsPanel->hide();
  aboutPanel->show();
  aboutPanel->raise();
}

void MainWindow::CloseOverlays() {
  const bool focusInOverlay = settingsPanel->isAncestorOf(QApplication::focusWidget());
  HideOverlays();
  if (focusInOverlay) fileTree->setFocus(Qt::PopupFocusReason);
}

void MainWindow::ShowListContextMenu(const QPoint& globalPos) {
  // The menu key and Shift+F10 may both reach here for one press.
  if (listContextMenu->isVisible()) return;
  listContextMenu->popup(globalPos);
}

void MainWindow::ChooseLanguage(QAction* item) {
  startPicture->hide();
  SetLanguage(item->data().toInt());
}

void MainWindow::HideOverlays() {
  settingsPanel->hide();
  aboutPanel->hide();
  startPicture->hide();
}

void MainWindow::CentreStartPanel() {
  startPicture->move((workArea->width() - startPicture->width()) / 2, (workArea->height() - startPicture->height()) / 2);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == workArea && event->type() == QEvent::Resize) {
    CentreStartPanel();
    CentreReadyPanel();
  } else if (watched == fileTree && event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    // The Delete key, with any modifiers, deletes the selected node.
    DeleteSelectedEntry();
    return true;
  } else if (watched == fileTree && event->type() == QEvent::KeyPress && IsContextMenuKey(*static_cast<QKeyEvent*>(event))) {
    // From the keyboard the menu opens at the selected node, or at the list's corner.
    const QRect row = fileTree->visualRect(fileTree->currentIndex());
    ShowListContextMenu(fileTree->viewport()->mapToGlobal(row.isValid() ? row.center() : QPoint(0, 0)));
    return true;
  } else if (watched == fileTree->viewport() && event->type() == QEvent::ToolTip) {
    // The list's hint stands for the whole list, wherever the pointer rests on it.
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), fileTree->toolTip(), fileTree);
    return true;
  } else if (watched == fileTree->viewport() && event->type() == QEvent::MouseButtonPress &&
             (static_cast<QMouseEvent*>(event)->buttons() & Qt::RightButton)) {
    // The context menu acts on the node under the pointer, so that node becomes the selected one.
    if (const QModelIndex row = fileTree->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()); row.isValid()) {
      fileTree->setCurrentIndex(row);
    }
    HideOverlays();
  } else if (event->type() == QEvent::MouseButtonPress &&
             (watched == fileTree->viewport() || watched == runGrid->viewport() || watched == bottomBar)) {
    HideOverlays();
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace quor
