// The main window's frame: its controls, start-up, the overlays, the language switch and closing.
#include "app/main_form.h"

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
#include "ui/define_type_form.h"
#include "ui/dialog_runner.h"
#include "ui/panel_button.h"
#include "ui/percent_bar_delegate.h"
#include "ui/pictures.h"
#include "ui/settings_panel.h"
#include "ui/stored_settings.h"
#include "ui/toolkit_language.h"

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

TDialogRunner& PlainDialogRunner() {
  static TDialogRunner runner;
  return runner;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), FDialogRunner(&PlainDialogRunner()) {
  setObjectName(QStringLiteral("Form1"));
  setFont(TahomaFont(11));
  setWindowIcon(pictures::WindowIcon());
  for (int i = 0; i < pictures::kListPictureCount; ++i) {
    ImageList1[static_cast<std::size_t>(i)] = pictures::ListIcon(static_cast<pictures::ListPicture>(i));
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
  column->addWidget(WorkArea, 1);
  column->addWidget(Panel1);
  column->addWidget(Panel3);

  // The client area is what the design measures; the menu bar comes on top of it.
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());

  Timer1.setInterval(1000);
  Timer2.setInterval(3000);

  // Tab walks the work area (the list or the grid, then the settings panel when it is open)
  // and then the bottom bar from left to right; hidden and disabled controls are passed over.
  const QList<QWidget*> tabOrder{TreeView1,
                                 StringGrid1,
                                 SettingsPanel->CmpLevelTrackBar,
                                 SettingsPanel->HoffmanCheckBox,
                                 SettingsPanel->DeflateComboBox,
                                 SettingsPanel->MaxCharsTrackBar,
                                 SettingsPanel->ThresholdTrackBar,
                                 SettingsPanel->ThreadsTrackBar,
                                 SettingsPanel->DefaultPanelBtn,
                                 SettingsPanel->OkPanelBtn,
                                 AddFilesBtn,
                                 OutFolderBtn,
                                 StartBtn,
                                 CancelBtn};
  for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i) setTabOrder(tabOrder[i], tabOrder[i + 1]);
  // The first thing to do is to add files; the list itself has nothing to act on yet.
  AddFilesBtn->setFocus();

  FormCreate();
  DefineTypeForm = new TDefineTypeForm(this);
  DefineTypeForm->SetMarkMeaning(FTexts.MarkedTypeMeaning);
}

TForm1::~TForm1() = default;

void TForm1::CreateWorkArea() {
  WorkArea = new QWidget(this);
  WorkArea->setObjectName(QStringLiteral("WorkArea"));
  auto* fill = new QGridLayout(WorkArea);
  fill->setContentsMargins(0, 0, 0, 0);

  FListModel = new FileListModel(TStoredSettings::IndexCodePage(), this);
  TreeView1 = new QTreeView(WorkArea);
  TreeView1->setObjectName(QStringLiteral("TreeView1"));
  TreeView1->setFrameShape(QFrame::NoFrame);
  TreeView1->setHeaderHidden(true);
  TreeView1->setRootIsDecorated(false);
  TreeView1->setIndentation(30);
  // Every row is one line of text: the view need not measure each of a long list's rows.
  TreeView1->setUniformRowHeights(true);
  TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
  TreeView1->setContextMenuPolicy(Qt::CustomContextMenu);
  TreeView1->setModel(FListModel);
  TreeView1->setExpanded(FListModel->RootIndex(), true);
  fill->addWidget(TreeView1, 0, 0);

  FGridModel = new RunGridModel(this);
  StringGrid1 = new QTableView(WorkArea);
  StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
  StringGrid1->setModel(FGridModel);
  StringGrid1->horizontalHeader()->hide();
  StringGrid1->verticalHeader()->hide();
  StringGrid1->horizontalHeader()->setDefaultSectionSize(120);
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  StringGrid1->setShowGrid(true);
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  StringGrid1->setItemDelegateForColumn(RunGridModel::kBarColumn, new TPercentBarDelegate(StringGrid1));
  StringGrid1->hide();
  fill->addWidget(StringGrid1, 0, 0);

  // The overlays float over the list and are placed by hand, not by the layout.
  StartPanel = new QLabel(WorkArea);
  StartPanel->setObjectName(QStringLiteral("StartPanel"));
  StartPanel->setPixmap(pictures::StartPicture());
  StartPanel->setFixedSize(514, 514);

  ReadyPanel = new QLabel(WorkArea);
  ReadyPanel->setObjectName(QStringLiteral("ReadyPanel"));
  ReadyPanel->setFixedSize(297, 101);
  ReadyPanel->setAlignment(Qt::AlignCenter);
  ReadyPanel->setAutoFillBackground(true);
  QFont readyFont;
  readyFont.setFamilies({QStringLiteral("Segoe Print"), QStringLiteral("DejaVu Sans")});
  readyFont.setPixelSize(40);
  ReadyPanel->setFont(readyFont);
  QPalette readyColours = ReadyPanel->palette();
  readyColours.setColor(QPalette::Window, QColor(0, 168, 168));
  readyColours.setColor(QPalette::WindowText, Qt::white);
  ReadyPanel->setPalette(readyColours);
  ReadyPanel->hide();

  FilesAddedPanel = new QLabel(WorkArea);
  FilesAddedPanel->setObjectName(QStringLiteral("FilesAddedPanel"));
  FilesAddedPanel->setFixedSize(241, 57);
  FilesAddedPanel->setAlignment(Qt::AlignCenter);
  FilesAddedPanel->setWordWrap(true);
  FilesAddedPanel->setFrameStyle(QFrame::Box | QFrame::Plain);
  FilesAddedPanel->setAutoFillBackground(true);
  FilesAddedPanel->setBackgroundRole(QPalette::ToolTipBase);
  FilesAddedPanel->setForegroundRole(QPalette::ToolTipText);
  FilesAddedPanel->hide();

  SettingsPanel = new TSettingsPanel(WorkArea);
  AboutPanel = new TAboutPanel(WorkArea);

  const QPoint centre(kClientWidth / 2, (kClientHeight - kBottomBarHeight - kProgressStripHeight) / 2);
  FilesAddedPanel->move(centre - QPoint(FilesAddedPanel->width() / 2, FilesAddedPanel->height() / 2));
  WorkArea->installEventFilter(this);
  TreeView1->installEventFilter(this);
  TreeView1->viewport()->installEventFilter(this);
  StringGrid1->viewport()->installEventFilter(this);
}

void TForm1::CreateBottomBars() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setFixedHeight(kBottomBarHeight);
  Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* bar = new QHBoxLayout(Panel1);
  bar->setContentsMargins(8, 0, 4, 0);
  bar->setSpacing(4);
  Label1 = new QLabel(Panel1);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setFont(TahomaFont(13));
  // Long run texts must not widen the window; they are cut at the buttons instead.
  Label1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  bar->addWidget(Label1, 1);
  AddFilesBtn = MakeBarButton(Panel1, QStringLiteral("AddFilesBtn"));
  OutFolderBtn = MakeBarButton(Panel1, QStringLiteral("OutFolderBtn"));
  StartBtn = MakeBarButton(Panel1, QStringLiteral("StartBtn"));
  CancelBtn = MakeBarButton(Panel1, QStringLiteral("CancelBtn"));
  StartBtn->setEnabled(false);
  CancelBtn->setEnabled(false);
  for (QPushButton* button : {AddFilesBtn, OutFolderBtn, StartBtn, CancelBtn}) bar->addWidget(button);
  // The status line takes no clicks of its own, so a click on it reaches the bar's filter.
  Panel1->installEventFilter(this);

  Panel3 = new QFrame(this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Panel3->setFixedHeight(kProgressStripHeight);
  auto* strip = new QHBoxLayout(Panel3);
  strip->setContentsMargins(2, 3, 2, 3);
  strip->setSpacing(2);
  ProgressBar1 = new QProgressBar(Panel3);
  ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  strip->addWidget(ProgressBar1, 1);
  StatusBar1 = new QLabel(Panel3);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  // Wide enough for six digits of files, or of chunks a second, in either language.
  const QFontMetrics digits(StatusBar1->font());
  StatusBar1->setFixedWidth(
      std::max({digits.horizontalAdvance(QStringLiteral("000000 file(s)")), digits.horizontalAdvance(QStringLiteral("000000 bl/s")),
                digits.horizontalAdvance(QStringLiteral("000000 бл/с"))}) +
      2 * digits.averageCharWidth());
  StatusBar1->setAlignment(Qt::AlignCenter);
  StatusBar1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  strip->addWidget(StatusBar1);
}

void TForm1::CreateMenus() {
  QMenuBar* menus = menuBar();
  menus->setObjectName(QStringLiteral("MainMenu1"));

  FileMenuItem = menus->addMenu(QString());
  FileMenuItem->setObjectName(QStringLiteral("FileMenuItem"));
  CreateNewMenuItem = MakeAction(this, QStringLiteral("CreateNewMenuItem"));
  CreateNewMenuItem->setIcon(ImageList1[pictures::kNewIndexPicture]);
  OpenCmpMenuItem = MakeAction(this, QStringLiteral("OpenCmpMenuItem"));
  OpenCmpMenuItem->setIcon(ImageList1[pictures::kOpenedIndexPicture]);
  AddFilesItem = MakeAction(this, QStringLiteral("AddFilesItem"));
  AddFilesinFolderItem = MakeAction(this, QStringLiteral("AddFilesinFolderItem"));
  ExitMenuItem = MakeAction(this, QStringLiteral("ExitMenuItem"));
  FileMenuItem->addAction(CreateNewMenuItem);
  FileMenuItem->addAction(OpenCmpMenuItem);
  FileMenuItem->addSeparator();
  FileMenuItem->addAction(AddFilesItem);
  FileMenuItem->addAction(AddFilesinFolderItem);
  FileMenuItem->addSeparator();
  FileMenuItem->addAction(ExitMenuItem);
  CreateNewMenuItem->setShortcut(QKeySequence::New);
  OpenCmpMenuItem->setShortcut(QKeySequence::Open);
  AddFilesItem->setShortcuts({QKeySequence(Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_A)});
  ExitMenuItem->setShortcut(QKeySequence::Quit);

  // ActionList1: one command each, shown in both the Edit menu and the list's context menu.
  DeleteFileAction = MakeAction(this, QStringLiteral("DeleteFileAction"));
  DeleteFileAction->setEnabled(false);
  // The menus show the key; it acts where the list has the focus.
  DeleteFileAction->setShortcut(QKeySequence::Delete);
  DeleteFileAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  TreeView1->addAction(DeleteFileAction);
  UndoAction = MakeAction(this, QStringLiteral("UndoAction"));
  UndoAction->setEnabled(false);
  UndoAction->setShortcut(QKeySequence::Undo);
  EditMenuItem = menus->addMenu(QString());
  EditMenuItem->setObjectName(QStringLiteral("EditMenuItem"));
  EditMenuItem->addAction(DeleteFileAction);
  EditMenuItem->addSeparator();
  EditMenuItem->addAction(UndoAction);

  SettingsMenuItem = MakeAction(this, QStringLiteral("SettingsMenuItem"));
  EnglishMenuItem = MakeAction(this, QStringLiteral("EnglishMenuItem"));
  EnglishMenuItem->setText(QStringLiteral("English"));
  EnglishMenuItem->setData(0);
  RusMenuItem = MakeAction(this, QStringLiteral("RusMenuItem"));
  RusMenuItem->setText(QStringLiteral("Русский"));
  RusMenuItem->setData(1);
  AboutMenuItem = MakeAction(this, QStringLiteral("AboutMenuItem"));
  for (QAction* item : {SettingsMenuItem, EnglishMenuItem, RusMenuItem, AboutMenuItem}) menus->addAction(item);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  PopupMenu1->addAction(DeleteFileAction);
  PopupMenu1->addSeparator();
  PopupMenu1->addAction(UndoAction);
  connect(TreeView1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowListContextMenu(TreeView1->viewport()->mapToGlobal(at)); });

  // Keys without a menu item: START, and Escape for the overlays.
  auto* startKeys = MakeAction(this, QStringLiteral("StartKeys"));
  startKeys->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
  connect(startKeys, &QAction::triggered, StartBtn, &QPushButton::click);
  auto* escapeKey = MakeAction(this, QStringLiteral("CloseOverlaysKey"));
  escapeKey->setShortcut(QKeySequence::Cancel);
  connect(escapeKey, &QAction::triggered, this, &TForm1::CloseOverlays);
  addActions({startKeys, escapeKey});

  connect(ExitMenuItem, &QAction::triggered, this, &TForm1::ExitMenuItemClick);
  connect(SettingsMenuItem, &QAction::triggered, this, &TForm1::SettingsMenuItemClick);
  connect(AboutMenuItem, &QAction::triggered, this, &TForm1::AboutMenuItemClick);
  for (QAction* item : {EnglishMenuItem, RusMenuItem}) {
    connect(item, &QAction::triggered, this, [this, item] { LanguageMenuItemClick(item); });
  }
  connect(FileMenuItem, &QMenu::aboutToShow, this, &TForm1::HideSettingsPanelOnClick);
  connect(SettingsPanel->OkPanelBtn, &TPanelButton::clicked, this, &TForm1::HideSettingsPanelOnClick);
}

void TForm1::CreateFileDialogs() {
  OpenDialog1 = new QFileDialog(this);
  OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
  OpenDialog1->setFileMode(QFileDialog::ExistingFiles);
  OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);

  OpenCmpDlg = new QFileDialog(this);
  OpenCmpDlg->setObjectName(QStringLiteral("OpenCmpDlg"));
  OpenCmpDlg->setFileMode(QFileDialog::ExistingFile);
  OpenCmpDlg->setAcceptMode(QFileDialog::AcceptOpen);
  OpenCmpDlg->setNameFilter(QStringLiteral("CMP files (*.CMP)"));
}

void TForm1::ConnectListCommands() {
  connect(AddFilesBtn, &QPushButton::clicked, this, &TForm1::AddFilesBtnClick);
  connect(OutFolderBtn, &QPushButton::clicked, this, &TForm1::OutFolderBtnClick);
  // START opens its dialogs once the click has been answered, as the menu items below do.
  connect(StartBtn, &QPushButton::clicked, this, &TForm1::StartBtnClick, Qt::QueuedConnection);
  connect(CancelBtn, &QPushButton::clicked, this, &TForm1::CancelBtnClick);
  connect(&Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
  connect(CreateNewMenuItem, &QAction::triggered, this, &TForm1::CreateNewMenuItemClick);
  // Menu items that open a modal dialog run their command once the trigger has been answered:
  // a screen reader or UI automation tool that presses the item waits for that answer, and
  // would otherwise wait until the dialog is closed.
  connect(AddFilesItem, &QAction::triggered, this, &TForm1::AddFilesBtnClick, Qt::QueuedConnection);
  connect(AddFilesinFolderItem, &QAction::triggered, this, &TForm1::AddFilesinFolderItemClick, Qt::QueuedConnection);
  connect(OpenCmpMenuItem, &QAction::triggered, this, &TForm1::OpenCmpMenuItemClick, Qt::QueuedConnection);
  connect(DeleteFileAction, &QAction::triggered, this, &TForm1::DeleteFileActionExecute);
  connect(UndoAction, &QAction::triggered, this, &TForm1::UndoActionExecute);
  connect(EditMenuItem, &QMenu::aboutToShow, this, &TForm1::DeleteFileActionUpdate);
  connect(PopupMenu1, &QMenu::aboutToShow, this, &TForm1::PopupMenu1Popup);
  connect(TreeView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TForm1::DeleteFileActionUpdate);
  connect(&Timer2, &QTimer::timeout, this, &TForm1::Timer2Timer);
}

void TForm1::FormCreate() {
  setAcceptDrops(true);
  setWindowTitle(ApplicationTitle());
  SetLanguage(TStoredSettings::Language());
  // Where and how large the window was when it was last closed, when it fits a screen now.
  if (const QByteArray geometry = TStoredSettings::WindowGeometry(); !geometry.isEmpty()) restoreGeometry(geometry);
  FRunType = kType1;
  FIndexType = 0;
  FUseFolderPrefix = false;
}

bool TForm1::FormCloseQuery() {
  // The order matters: a run in progress is cancelled first (its workers stop and what it
  // wrote is removed; the close comes again when that is done), then drops are withdrawn, and
  // the language is stored last.
  if (CancelRunBeforeClosing()) return false;
  setAcceptDrops(false);
  TStoredSettings::SetWindowGeometry(saveGeometry());
  TStoredSettings::SetLanguage(FLanguage);
  return true;
}

void TForm1::closeEvent(QCloseEvent* event) { event->setAccepted(FormCloseQuery()); }

void TForm1::ExitMenuItemClick() { close(); }

void TForm1::SetLanguage(qint32 language) {
  FLanguage = language;
  FTexts = TLanguageTexts::For(language);
  SetToolkitLanguage(language);
  const TLanguageTexts& t = FTexts;

  AddFilesBtn->setText(t.AddFilesBtn);
  AddFilesItem->setText(t.AddFilesItem);
  AddFilesinFolderItem->setText(t.AddFilesinFolderItem);
  ExitMenuItem->setText(t.ExitMenuItem);
  OutFolderBtn->setText(t.OutFolderBtn);
  StartBtn->setText(t.StartBtn);
  CancelBtn->setText(t.CancelBtn);
  Label1->setText(t.Label1);
  ReadyPanel->setText(t.ReadyPanel);
  DeleteFileAction->setText(t.DeleteFileAction);
  UndoAction->setText(t.UndoAction);
  FileMenuItem->setTitle(t.FileMenuItem);
  EditMenuItem->setTitle(t.EditMenuItem);
  // A menu is named for screen readers by its window title; the context menu holds the Edit
  // menu's commands.
  FileMenuItem->setWindowTitle(PlainCaption(t.FileMenuItem));
  EditMenuItem->setWindowTitle(PlainCaption(t.EditMenuItem));
  PopupMenu1->setWindowTitle(PlainCaption(t.EditMenuItem));
  SettingsMenuItem->setText(t.SettingsMenuItem);
  AboutMenuItem->setText(t.AboutMenuItem);
  CreateNewMenuItem->setText(t.CreateNewMenuItem);
  OpenCmpMenuItem->setText(t.OpenCmpMenuItem);
  SettingsPanel->CmpLevelLabel->setText(t.CmpLevelLabel);
  SettingsPanel->HoffmanCheckBox->setText(t.HoffmanCheckBox);
  SettingsPanel->DeflateLabel->setText(t.DeflateLabel);
  SettingsPanel->MaxCharsLabel->setText(t.MaxCharsLabel);
  SettingsPanel->ThresholdLabel->setText(t.ThresholdLabel);
  SettingsPanel->ThreadsLabel->setText(t.ThreadsLabel);
  SettingsPanel->DefaultPanelBtn->setText(t.DefaultPanelBtn);

  if (FListModel->RootText() == kOpenedIndexRoot) {
    ShowRootAsOpenedIndex();
  } else {
    ShowRootAsNewIndex();
  }
  FListModel->SetEntryLook(ImageList1[pictures::kNewFilePicture], ImageList1[pictures::kCarriedOverPicture], t.NewFileNode,
                           t.CarriedOverNode);
  StartPanel->setAccessibleName(t.StartPanelName);
  AboutPanel->PictureImage->setAccessibleName(t.AboutPictureName);
  TreeView1->setAccessibleName(t.FileListName);
  ProgressBar1->setAccessibleName(t.ProgressBarName);
  StringGrid1->setAccessibleName(t.RunGridName);
  SettingsPanel->setAccessibleName(PlainCaption(t.SettingsMenuItem));
  AboutPanel->setAccessibleName(PlainCaption(t.AboutMenuItem));
  FGridModel->SetTexts({t.GridFileColumn, t.GridDoneColumn, t.GridCountColumn, t.GridPercentColumn, t.GridBarColumn},
                       t.EntryFailed);
  StatusBar1->setAccessibleDescription(t.FileCountName);

  const std::size_t column = language == 0 ? 0 : 1;
  SettingsPanel->move(kSettingsLeft[column], 0);
  AboutPanel->move(kAboutLeft[column], 0);
  SettingsPanel->hide();
  AboutPanel->hide();

  // Only START's own setting of the title counts; this keeps an idle dialog consistent.
  if (DefineTypeForm != nullptr) {
    DefineTypeForm->setWindowTitle(t.FTextSelectType);
    DefineTypeForm->SetMarkMeaning(t.MarkedTypeMeaning);
  }
}

std::optional<quint16> TForm1::AskCompressionType() {
  DefineTypeForm->SetMarkedType(FIndexType);
  DefineTypeForm->setWindowTitle(FTexts.FTextSelectType);
  if (FDialogRunner->Exec(*DefineTypeForm) != QDialog::Accepted) return std::nullopt;
  return DefineTypeForm->ChosenType();
}

void TForm1::SetDialogRunner(TDialogRunner* runner) { FDialogRunner = runner ? runner : &PlainDialogRunner(); }

const FileList& TForm1::List() const { return FListModel->list(); }

void TForm1::SettingsMenuItemClick() {
  StartPanel->hide();
  AboutPanel->hide();
  SettingsPanel->show();
  SettingsPanel->raise();
  // The keyboard goes on in the panel; Tab walks its controls, Escape closes it.
  SettingsPanel->CmpLevelTrackBar->setFocus(Qt::PopupFocusReason);
}

void TForm1::AboutMenuItemClick() {
  StartPanel->hide();
  SettingsPanel->hide();
  AboutPanel->show();
  AboutPanel->raise();
}

void TForm1::CloseOverlays() {
  const bool focusInOverlay = SettingsPanel->isAncestorOf(QApplication::focusWidget());
  HideSettingsPanelOnClick();
  if (focusInOverlay) TreeView1->setFocus(Qt::PopupFocusReason);
}

void TForm1::ShowListContextMenu(const QPoint& globalPos) {
  // The menu key and Shift+F10 may both reach here for one press.
  if (PopupMenu1->isVisible()) return;
  PopupMenu1->popup(globalPos);
}

void TForm1::LanguageMenuItemClick(QAction* item) {
  StartPanel->hide();
  SetLanguage(item->data().toInt());
}

void TForm1::HideSettingsPanelOnClick() {
  SettingsPanel->hide();
  AboutPanel->hide();
  StartPanel->hide();
}

void TForm1::CentreStartPanel() {
  StartPanel->move((WorkArea->width() - StartPanel->width()) / 2, (WorkArea->height() - StartPanel->height()) / 2);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == WorkArea && event->type() == QEvent::Resize) {
    CentreStartPanel();
    CentreReadyPanel();
  } else if (watched == TreeView1 && event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
    // The Delete key, with any modifiers, deletes the selected node.
    DeleteFileActionExecute();
    return true;
  } else if (watched == TreeView1 && event->type() == QEvent::KeyPress && IsContextMenuKey(*static_cast<QKeyEvent*>(event))) {
    // From the keyboard the menu opens at the selected node, or at the list's corner.
    const QRect row = TreeView1->visualRect(TreeView1->currentIndex());
    ShowListContextMenu(TreeView1->viewport()->mapToGlobal(row.isValid() ? row.center() : QPoint(0, 0)));
    return true;
  } else if (watched == TreeView1->viewport() && event->type() == QEvent::ToolTip) {
    // The list's hint stands for the whole list, wherever the pointer rests on it.
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), TreeView1->toolTip(), TreeView1);
    return true;
  } else if (watched == TreeView1->viewport() && event->type() == QEvent::MouseButtonPress &&
             (static_cast<QMouseEvent*>(event)->buttons() & Qt::RightButton)) {
    // The context menu acts on the node under the pointer, so that node becomes the selected one.
    if (const QModelIndex row = TreeView1->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()); row.isValid()) {
      TreeView1->setCurrentIndex(row);
    }
    HideSettingsPanelOnClick();
  } else if (event->type() == QEvent::MouseButtonPress &&
             (watched == TreeView1->viewport() || watched == StringGrid1->viewport() || watched == Panel1)) {
    HideSettingsPanelOnClick();
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace quor
