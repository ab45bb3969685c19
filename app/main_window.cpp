// The main window's frame: its controls, start-up, the overlays, the language switch and closing.
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "app/file_list_model.h"
#include "app/file_list_view.h"
#include "app/run_view.h"
#include "app/screen_fit.h"
#include "engine/index/index_file.h"
#include "ui/about_panel.h"
#include "ui/application_title.h"
#include "ui/caption.h"
#include "ui/dialog_runner.h"
#include "ui/interface_language.h"
#include "ui/panel_button.h"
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

DialogRunner& PlainDialogRunner() {
  static DialogRunner runner;
  return runner;
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), dialogRunner_(&PlainDialogRunner()) {
  setObjectName(QStringLiteral("mainWindow"));
  setFont(TahomaFont(11));
  setWindowIcon(pictures::WindowIcon());

  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("clientArea"));
  auto* column = new QVBoxLayout(client);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  setCentralWidget(client);

  CreateWorkArea();
  CreateBottomBars();
  CreateMenus();
  CreateFileDialogs();
  ConnectCommands();
  column->addWidget(workArea_, 1);
  column->addWidget(bottomBar_);
  column->addWidget(progressStrip_);

  // The client area is what the design measures; the menu bar comes on top of it.
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());

  runTick_.setObjectName(QStringLiteral("runTick"));
  runTick_.setInterval(1000);

  // Tab walks the work area (the list or the grid, then the settings panel when it is open)
  // and then the bottom bar from left to right; hidden and disabled controls are passed over.
  QList<QWidget*> tabOrder{fileListView_->tabStop(), runView_};
  tabOrder << settingsPanel_->TabOrder();
  tabOrder << QList<QWidget*>{addFilesButton_, outputFolderButton_, startButton_, cancelButton_};
  for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i) setTabOrder(tabOrder[i], tabOrder[i + 1]);
  // The first thing to do is to add files; the list itself has nothing to act on yet.
  addFilesButton_->setFocus();

  StartUp();
  typeDialog_ = new TypeDialog(this);
}

MainWindow::~MainWindow() = default;

void MainWindow::CreateWorkArea() {
  workArea_ = new QWidget(this);
  workArea_->setObjectName(QStringLiteral("workArea"));
  auto* fill = new QGridLayout(workArea_);
  fill->setContentsMargins(0, 0, 0, 0);

  fileListView_ = new FileListView(StoredSettings::IndexCodePage(), workArea_);
  fill->addWidget(fileListView_, 0, 0);

  runView_ = new RunView(workArea_);
  fill->addWidget(runView_, 0, 0);

  // The overlays float over the list and are placed by hand, not by the layout.
  startPicture_ = new QLabel(workArea_);
  startPicture_->setObjectName(QStringLiteral("startPicture"));
  startPicture_->setPixmap(pictures::StartPicture());
  startPicture_->setFixedSize(514, 514);

  readyPanel_ = new QLabel(workArea_);
  readyPanel_->setObjectName(QStringLiteral("readyPanel"));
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

  settingsPanel_ = new SettingsPanel(workArea_);
  aboutPanel_ = new AboutPanel(workArea_);

  workArea_->installEventFilter(this);
  runView_->viewport()->installEventFilter(this);
}

void MainWindow::CreateBottomBars() {
  bottomBar_ = new QFrame(this);
  bottomBar_->setObjectName(QStringLiteral("bottomBar"));
  bottomBar_->setFixedHeight(kBottomBarHeight);
  bottomBar_->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* bar = new QHBoxLayout(bottomBar_);
  bar->setContentsMargins(8, 0, 4, 0);
  bar->setSpacing(4);
  statusLine_ = new QLabel(bottomBar_);
  statusLine_->setObjectName(QStringLiteral("statusLine"));
  statusLine_->setFont(TahomaFont(13));
  // Long run texts must not widen the window; they are cut at the buttons instead.
  statusLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  bar->addWidget(statusLine_, 1);
  addFilesButton_ = MakeBarButton(bottomBar_, QStringLiteral("addFilesButton"));
  outputFolderButton_ = MakeBarButton(bottomBar_, QStringLiteral("outputFolderButton"));
  startButton_ = MakeBarButton(bottomBar_, QStringLiteral("startButton"));
  cancelButton_ = MakeBarButton(bottomBar_, QStringLiteral("cancelButton"));
  startButton_->setEnabled(false);
  cancelButton_->setEnabled(false);
  for (QPushButton* button : {addFilesButton_, outputFolderButton_, startButton_, cancelButton_}) bar->addWidget(button);
  // The status line takes no clicks of its own, so a click on it reaches the bar's filter.
  bottomBar_->installEventFilter(this);

  progressStrip_ = new QFrame(this);
  progressStrip_->setObjectName(QStringLiteral("progressStrip"));
  progressStrip_->setFixedHeight(kProgressStripHeight);
  auto* strip = new QHBoxLayout(progressStrip_);
  strip->setContentsMargins(2, 3, 2, 3);
  strip->setSpacing(2);
  progressBar_ = new QProgressBar(progressStrip_);
  progressBar_->setObjectName(QStringLiteral("progressBar"));
  progressBar_->setTextVisible(false);
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  strip->addWidget(progressBar_, 1);
  fileCount_ = new QLabel(progressStrip_);
  fileCount_->setObjectName(QStringLiteral("fileCount"));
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
  menus->setObjectName(QStringLiteral("menuBar"));

  fileMenu_ = menus->addMenu(QString());
  fileMenu_->setObjectName(QStringLiteral("fileMenu"));
  createNewAction_ = MakeAction(this, QStringLiteral("createNewAction"));
  createNewAction_->setIcon(pictures::ListIcon(pictures::kNewIndexPicture));
  openIndexAction_ = MakeAction(this, QStringLiteral("openIndexAction"));
  openIndexAction_->setIcon(pictures::ListIcon(pictures::kOpenedIndexPicture));
  addFilesAction_ = MakeAction(this, QStringLiteral("addFilesAction"));
  addFilesInFolderAction_ = MakeAction(this, QStringLiteral("addFilesInFolderAction"));
  addFolderAction_ = MakeAction(this, QStringLiteral("addFolderAction"));
  exitAction_ = MakeAction(this, QStringLiteral("exitAction"));
  fileMenu_->addAction(createNewAction_);
  fileMenu_->addAction(openIndexAction_);
  fileMenu_->addSeparator();
  fileMenu_->addAction(addFilesAction_);
  fileMenu_->addAction(addFilesInFolderAction_);
  fileMenu_->addAction(addFolderAction_);
  fileMenu_->addSeparator();
  fileMenu_->addAction(exitAction_);
  createNewAction_->setShortcut(QKeySequence::New);
  openIndexAction_->setShortcut(QKeySequence::Open);
  addFilesAction_->setShortcuts({QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_A)});
  addFolderAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
  exitAction_->setShortcut(QKeySequence::Quit);
  // Ctrl+Q where the platform names no quit key of its own.
  if (exitAction_->shortcut().isEmpty()) exitAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  // The list's own commands.
  editMenu_ = menus->addMenu(QString());
  editMenu_->setObjectName(QStringLiteral("editMenu"));
  editMenu_->addAction(fileListView_->deleteAction());
  editMenu_->addSeparator();
  editMenu_->addAction(fileListView_->undoAction());

  settingsAction_ = MakeAction(this, QStringLiteral("settingsAction"));
  englishAction_ = MakeAction(this, QStringLiteral("englishAction"));
  englishAction_->setText(QStringLiteral("English"));
  englishAction_->setData(0);
  russianAction_ = MakeAction(this, QStringLiteral("russianAction"));
  russianAction_->setText(QStringLiteral("Русский"));
  russianAction_->setData(1);
  aboutAction_ = MakeAction(this, QStringLiteral("aboutAction"));
  for (QAction* item : {settingsAction_, englishAction_, russianAction_, aboutAction_}) menus->addAction(item);

  // Keys without a menu item: START, and Escape for the overlays.
  auto* startKeys = MakeAction(this, QStringLiteral("startKeys"));
  startKeys->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  connect(startKeys, &QAction::triggered, startButton_, &QPushButton::click);
  auto* escapeKey = MakeAction(this, QStringLiteral("escapeKey"));
  escapeKey->setShortcut(QKeySequence::Cancel);
  connect(escapeKey, &QAction::triggered, this, &MainWindow::CloseOverlays);
  // Exit's key works when the File menu is closed too: during a run it asks the window to close,
  // which cancels the run; after READY it ends the program.
  addActions({startKeys, escapeKey, exitAction_});

  connect(exitAction_, &QAction::triggered, this, &MainWindow::Exit);
  connect(settingsAction_, &QAction::triggered, this, &MainWindow::ShowSettingsPanel);
  connect(aboutAction_, &QAction::triggered, this, &MainWindow::ShowAboutPanel);
  for (QAction* item : {englishAction_, russianAction_}) {
    connect(item, &QAction::triggered, this, [this, item] { ChooseLanguage(item); });
  }
  connect(fileMenu_, &QMenu::aboutToShow, this, &MainWindow::HideOverlays);
  connect(settingsPanel_, &SettingsPanel::closeRequested, this, &MainWindow::HideOverlays);
}

void MainWindow::CreateFileDialogs() {
  addFilesDialog_ = new QFileDialog(this);
  addFilesDialog_->setObjectName(QStringLiteral("addFilesDialog"));
  addFilesDialog_->setFileMode(QFileDialog::ExistingFiles);
  addFilesDialog_->setAcceptMode(QFileDialog::AcceptOpen);

  openIndexDialog_ = new QFileDialog(this);
  openIndexDialog_->setObjectName(QStringLiteral("openIndexDialog"));
  openIndexDialog_->setFileMode(QFileDialog::ExistingFile);
  openIndexDialog_->setAcceptMode(QFileDialog::AcceptOpen);
  openIndexDialog_->setNameFilter(QStringLiteral("CMP files (*.CMP)"));
}

void MainWindow::ConnectCommands() {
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
  connect(addFolderAction_, &QAction::triggered, this, &MainWindow::AddFolder, Qt::QueuedConnection);
  connect(settingsPanel_, &SettingsPanel::codePageChosen, this, &MainWindow::ChooseCodePage);
  connect(openIndexAction_, &QAction::triggered, this, &MainWindow::OpenIndex, Qt::QueuedConnection);
  connect(editMenu_, &QMenu::aboutToShow, this, [this] {
    HideOverlays();
    fileListView_->RefreshEditCommands();
  });
  connect(fileListView_, &FileListView::changed, this, &MainWindow::UpdateListStatus);
  connect(fileListView_, &FileListView::engaged, this, &MainWindow::HideOverlays);
  connect(fileListView_, &FileListView::beeped, this, &MainWindow::beeped);
}

void MainWindow::StartUp() {
  setAcceptDrops(true);
  setWindowTitle(ApplicationTitle());
  SetLanguage(StoredSettings::Language());
  // Where and how large the window was when it was last closed; either way no larger than the
  // screen it comes up on, whose size and scale may have changed since.
  const QByteArray geometry = StoredSettings::WindowGeometry();
  if (!geometry.isEmpty()) restoreGeometry(geometry);
  FitToScreen(!geometry.isEmpty());
  runType_ = kType1;
  indexType_ = 0;
  useFolderPrefix_ = false;
}

void MainWindow::FitToScreen(bool keepPlace) {
  if (isMaximized() || isFullScreen() || screen() == nullptr) return;
  // The frame the window manager adds is known once the window is shown; until then a title
  // bar of the style's height and borders of a few pixels stand for it, on the safe side.
  QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                 frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
  if (frame.isNull()) {
    constexpr int kBorder = 8;
    frame = QMargins(kBorder, kBorder + style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this), kBorder, kBorder);
  }
  const QRect fitted = FitClientIntoArea(geometry(), frame, screen()->availableGeometry());
  // A first start leaves the place to the window manager.
  if (keepPlace) {
    setGeometry(fitted);
  } else {
    resize(fitted.size());
  }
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
  // Qt tells every window of the change later, through its event queue; the window and its
  // parts take the new texts at once.
  InstallLanguage(language);
  QEvent change(QEvent::LanguageChange);
  QCoreApplication::sendEvent(this, &change);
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
  // The focus is drawn whenever the window comes to the front, from its first frame on, not
  // only after a Tab: a keyboard user sees at once where a key acts. (Qt clears the state as
  // the window is activated.)
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    setAttribute(Qt::WA_KeyboardFocusChange);
    if (QWidget* focused = focusWidget()) focused->update();
  }
}

void MainWindow::RetranslateUi() {
  texts_ = LanguageTexts::Translated();
  const LanguageTexts& t = texts_;

  addFilesButton_->setText(t.addFilesButton);
  addFilesAction_->setText(t.addFilesAction);
  addFilesInFolderAction_->setText(t.addFilesInFolderAction);
  addFolderAction_->setText(t.addFolderAction);
  exitAction_->setText(t.exitAction);
  outputFolderButton_->setText(t.outputFolderButton);
  startButton_->setText(t.startButton);
  cancelButton_->setText(t.cancelButton);
  readyPanel_->setText(t.readyPanel);
  fileMenu_->setTitle(t.fileMenu);
  editMenu_->setTitle(t.editMenu);
  // A menu is named for screen readers by its window title; the context menu holds the Edit
  // menu's commands.
  fileMenu_->setWindowTitle(PlainCaption(t.fileMenu));
  editMenu_->setWindowTitle(PlainCaption(t.editMenu));
  settingsAction_->setText(t.settingsAction);
  aboutAction_->setText(t.aboutAction);
  createNewAction_->setText(t.createNewAction);
  openIndexAction_->setText(t.openIndexAction);
  startPicture_->setAccessibleName(t.startPictureName);
  progressBar_->setAccessibleName(t.progressBarName);
  fileCount_->setAccessibleName(fileCountShowsThroughput_ ? t.throughputName : t.fileCountName);
}

void MainWindow::ShowInFileCount(const QString& text, bool throughput) {
  fileCountShowsThroughput_ = throughput;
  fileCount_->setText(text);
  // A screen reader names the panel by what it counts and describes it by what it shows.
  fileCount_->setAccessibleName(throughput ? texts_.throughputName : texts_.fileCountName);
  fileCount_->setAccessibleDescription(text);
}

std::optional<quint16> MainWindow::AskCompressionType() {
  typeDialog_->SetMarkedType(indexType_);
  if (dialogRunner_->Exec(*typeDialog_) != QDialog::Accepted) return std::nullopt;
  return typeDialog_->chosenType();
}

void MainWindow::SetDialogRunner(DialogRunner* runner) { dialogRunner_ = runner ? runner : &PlainDialogRunner(); }

const FileListModel& MainWindow::listModel() const { return fileListView_->model(); }

const FileList& MainWindow::list() const { return fileListView_->list(); }

void MainWindow::ShowSettingsPanel() {
  startPicture_->hide();
  aboutPanel_->hide();
  settingsPanel_->show();
  settingsPanel_->raise();
  // The keyboard goes on in the panel; Tab walks its controls, Escape closes it.
  settingsPanel_->FocusFirstControl();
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
  if (focusInOverlay) fileListView_->TakeFocus(Qt::PopupFocusReason);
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
    settingsPanel_->FitInto(workArea_->height());
    CentreStartPanel();
    CentreReadyPanel();
  } else if (event->type() == QEvent::MouseButtonPress && (watched == runView_->viewport() || watched == bottomBar_)) {
    HideOverlays();
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace quor
