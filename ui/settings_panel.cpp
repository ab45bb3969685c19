// The settings panel's controls, their value labels and the Default button.
#include "ui/settings_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStandardItemModel>

#include <algorithm>

#include "engine/codecs/deflate_backend.h"
#include "ui/caption.h"
#include "ui/labelled_combo_box.h"
#include "ui/language_texts.h"
#include "ui/panel_button.h"
#include "ui/stored_settings.h"

namespace quor {
namespace {

// The heights add up exactly: five groups of 67 and four rows of 33 make 467, and a border of 1
// above and below gives 469. Adding or removing a control in the constructor means changing
// kPanelHeight too, since the layout is by fixed coordinates.
constexpr int kPanelWidth = 217;
constexpr int kPanelHeight = 469;
constexpr int kBorder = 1;
constexpr int kGroupHeight = 67;
constexpr int kRowHeight = 33;
constexpr int kBarWidth = 209;
constexpr int kBarHeight = 25;
// Centres the bars: (217 - 209) / 2 leaves 4 pixels on either side.
constexpr int kBarLeft = (kPanelWidth - kBarWidth) / 2;

const QColor kAtDefault(0, 128, 0);
const QColor kChanged(255, 0, 0);

// Carries the three widgets of one bar back to the constructor, which copies the pointers into the
// panel's members. The widgets belong to their Qt parent, so nothing is freed when a Group goes
// out of scope.
struct Group {
  QLabel* caption;
  QLabel* value;
  QSlider* bar;
};

// The controls of one bar: `name`Label, `name`Value and `name`Bar.
Group MakeGroup(QWidget* parent, int top, const QString& name, int minimum, int maximum, int tickInterval,
                int position) {
  Group group{new QLabel(parent), new QLabel(parent), new QSlider(Qt::Horizontal, parent)};
  group.caption->setObjectName(name + QStringLiteral("Label"));
  group.caption->setGeometry(kBarLeft + 2, top + 8, 160, 17);
  group.value->setObjectName(name + QStringLiteral("Value"));
  // Starts at 217 - 4 - 2 - 44 = 167, one pixel past the caption's end at 6 + 160 = 166, so the
  // two labels never overlap.
  group.value->setGeometry(kPanelWidth - kBarLeft - 2 - 44, top + 8, 44, 17);
  group.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont bold = group.value->font();
  bold.setBold(true);
  group.value->setFont(bold);
  group.bar->setObjectName(name + QStringLiteral("Bar"));
  group.bar->setGeometry(kBarLeft, top + 30, kBarWidth, kBarHeight);
  // The range must come before the position: QSlider clamps a value to the range it has at that
  // moment, which is 0 to 99 on a new slider.
  group.bar->setRange(minimum, maximum);
  group.bar->setTickPosition(QSlider::TicksBelow);
  group.bar->setTickInterval(tickInterval);
  // Page Up, Page Down or a page step in the groove moves the bar by one tick interval, e.g. by 10
  // on the maxChars bar.
  group.bar->setPageStep(tickInterval);
  group.bar->setValue(position);
  // The caption names the bar for screen readers and UI automation.
  group.caption->setBuddy(group.bar);
  return group;
}

// The lit look of a panel button (under the mouse or with the focus) and its plain look.
void LightButton(PanelButton* button, bool lit) {
  // Only the Window and WindowText roles are replaced; the rest of the button's palette stays. The
  // colours are read from the parent at each call, so a palette change there shows the next time
  // the button is lit or dimmed.
  QPalette palette = button->palette();
  const QPalette base = button->parentWidget() ? button->parentWidget()->palette() : palette;
  palette.setColor(QPalette::Window, base.color(lit ? QPalette::Highlight : QPalette::Button));
  palette.setColor(QPalette::WindowText, base.color(lit ? QPalette::HighlightedText : QPalette::ButtonText));
  button->setPalette(palette);
}

PanelButton* MakePanelButton(QWidget* parent, int top, const QString& name, const QString& caption) {
  auto* button = new PanelButton(parent);
  button->setObjectName(name);
  button->setText(caption);
  button->setGeometry(kBorder, top, kPanelWidth - 2 * kBorder, kRowHeight);
  button->setFrameStyle(QFrame::Panel | QFrame::Raised);
  LightButton(button, false);
  // The button is also the connection's context object, so the lambda cannot run with a dangling
  // pointer once the button is destroyed.
  QObject::connect(button, &PanelButton::highlighted, button, [button](bool on) { LightButton(button, on); });
  return button;
}

void ShowPosition(QLabel* label, int position, int defaultPosition) {
  label->setText(QString::number(position));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, position == defaultPosition ? kAtDefault : kChanged);
  label->setPalette(palette);
}

}  // namespace

// Builds the controls from the top down, with `top` as the running y position, then connects them,
// then fills in what they show. That order matters: ShowLibrary touches the level bar and the
// Huffman box, and Retranslate touches the captions of nearly every control, so all of them must
// exist by then.
SettingsPanel::SettingsPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("settingsPanel"));
  setFixedSize(kPanelWidth, kPanelHeight);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(kBorder);
  setAutoFillBackground(true);

  // The controls lie on a page of the designed size that scrolls when the work area is
  // shorter (a large scale on a small screen). Page and scroll area let the panel's own
  // background and border show through.
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("settingsScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setFocusPolicy(Qt::NoFocus);
  // Created without a parent because setWidget makes the scroll area its owner.
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("settingsPage"));
  page->setFixedSize(kPanelWidth, kPanelHeight);
  scroll_->setWidget(page);
  // Must follow setWidget, which switches the page's background filling on.
  page->setAutoFillBackground(false);
  scroll_->viewport()->setAutoFillBackground(false);
  // The scroll area covers the panel's frame as well, so page and panel coordinates agree while
  // nothing is scrolled; kBorder at the top and in the buttons' geometry keeps the controls off
  // the border.
  scroll_->setGeometry(rect());

  int top = kBorder;
  const Group level = MakeGroup(page, top, QStringLiteral("level"), 1, 9, 1, kDefaultCmpLevel);
  levelLabel_ = level.caption;
  levelValue_ = level.value;
  levelBar_ = level.bar;
  top += kGroupHeight;

  huffmanOnlyBox_ = new QCheckBox(page);
  huffmanOnlyBox_->setObjectName(QStringLiteral("huffmanOnlyBox"));
  huffmanOnlyBox_->setGeometry(kBarLeft + 2, top, kBarWidth - 2, kRowHeight);
  top += kRowHeight;

  libraryLabel_ = new QLabel(page);
  libraryLabel_->setObjectName(QStringLiteral("libraryLabel"));
  libraryLabel_->setGeometry(kBarLeft + 2, top + 8, 118, 17);  // room for the Russian caption
  libraryBox_ = new LabelledComboBox(page);
  libraryBox_->setObjectName(QStringLiteral("libraryBox"));
  libraryBox_->setGeometry(kPanelWidth - kBarLeft - 2 - 85, top + 4, 85, 25);
  // Each row carries its enum value as data, and selection goes through findData. Row numbers
  // still count in one place: libdeflate must stay the second row, because item(1) is what gets
  // disabled below.
  libraryBox_->addItem(QStringLiteral("zlib"), static_cast<int>(DeflateBackendKind::kZlib));
  libraryBox_->addItem(QStringLiteral("libdeflate"), static_cast<int>(DeflateBackendKind::kLibdeflate));
  // A probe: default settings with only the library changed, so that DeflateSettingsProblem tells
  // whether this build can use libdeflate.
  GzipSettings libdeflate;
  libdeflate.backend = DeflateBackendKind::kLibdeflate;
  if (DeflateSettingsProblem(libdeflate)) {
    // A build without libdeflate shows it, but it cannot be chosen.
    qobject_cast<QStandardItemModel*>(libraryBox_->model())->item(1)->setEnabled(false);
  }
  libraryLabel_->setBuddy(libraryBox_);
  top += kRowHeight;

  const Group maxChars = MakeGroup(page, top, QStringLiteral("maxChars"), BytePairSettings::kMinMaxChars,
                                   BytePairSettings::kMaxMaxChars, 10, BytePairSettings::kDefaultMaxChars);
  maxCharsLabel_ = maxChars.caption;
  maxCharsValue_ = maxChars.value;
  maxCharsBar_ = maxChars.bar;
  top += kGroupHeight;

  const Group threshold = MakeGroup(page, top, QStringLiteral("threshold"), BytePairSettings::kMinThreshold,
                                    BytePairSettings::kMaxThreshold, 1, BytePairSettings::kDefaultThreshold);
  thresholdLabel_ = threshold.caption;
  thresholdValue_ = threshold.value;
  thresholdBar_ = threshold.bar;
  top += kGroupHeight;

  const Group threads = MakeGroup(page, top, QStringLiteral("threads"), 1, kMaxWorkerCount, 2, kDefaultWorkerCount);
  threadsLabel_ = threads.caption;
  threadsValue_ = threads.value;
  threadsBar_ = threads.bar;
  top += kGroupHeight;

  // The code page is no setting of a run but of the list's names: Default leaves it alone.
  codePageLabel_ = new QLabel(page);
  codePageLabel_->setObjectName(QStringLiteral("codePageLabel"));
  codePageLabel_->setGeometry(kBarLeft + 2, top + 8, kBarWidth - 2, 17);
  codePageBox_ = new LabelledComboBox(page);
  codePageBox_->setObjectName(QStringLiteral("codePageBox"));
  codePageBox_->setGeometry(kBarLeft, top + 30, kBarWidth, kBarHeight);
  // The rows start without text. Retranslate names them by row, 0 as Western and 1 as Cyrillic, so
  // this order and the one there must change together.
  for (const CodePage codePage : {CodePage::kWestern, CodePage::kCyrillic}) codePageBox_->addItem(QString(), NumberOf(codePage));
  codePageLabel_->setBuddy(codePageBox_);
  top += kGroupHeight;

  defaultButton_ = MakePanelButton(page, top, QStringLiteral("defaultButton"), QString());
  top += kRowHeight;
  okButton_ = MakePanelButton(page, top, QStringLiteral("okButton"), QStringLiteral("OK"));

  connect(levelBar_, &QSlider::valueChanged, this, &SettingsPanel::ShowLevel);
  connect(maxCharsBar_, &QSlider::valueChanged, this, &SettingsPanel::ShowMaxChars);
  connect(thresholdBar_, &QSlider::valueChanged, this, &SettingsPanel::ShowThreshold);
  connect(threadsBar_, &QSlider::valueChanged, this, &SettingsPanel::ShowThreads);
  connect(defaultButton_, &PanelButton::clicked, this, &SettingsPanel::RestoreDefaults);
  connect(okButton_, &PanelButton::clicked, this, &SettingsPanel::closeRequested);
  // Tab walks the bars from the top down, then the two buttons.
  const QList<QWidget*> order = TabOrder();
  // Links neighbours pairwise: nine controls give eight links.
  for (qsizetype i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);

  // The bars start at their defaults without a change, so the labels are filled here; the
  // library starts as it was stored.
  ShowLibrary(StoredSettings::DeflateLibrary());
  // Connected only after the stored library is shown. If ShowLibrary had to fall back to zlib, the
  // stored choice is therefore not overwritten just by opening the program.
  connect(libraryBox_, &QComboBox::currentIndexChanged, this, &SettingsPanel::ChooseLibrary);
  ShowCodePage(StoredSettings::IndexCodePage());
  // QComboBox::activated comes from the user's choice alone, not from setCurrentIndex, so
  // ShowCodePage neither stores a value nor emits codePageChosen.
  connect(codePageBox_, &QComboBox::activated, this, &SettingsPanel::ChooseCodePage);
  ShowLevel();
  ShowMaxChars();
  ShowThreshold();
  ShowThreads();
  Retranslate();
  // A child hidden explicitly stays hidden when its parent is shown, so the panel waits for the
  // owner to show it.
  hide();
}

void SettingsPanel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QFrame::changeEvent(event);
}

void SettingsPanel::Retranslate() {
  const LanguageTexts texts = LanguageTexts::Translated();
  levelLabel_->setText(texts.levelLabel);
  huffmanOnlyBox_->setText(texts.huffmanOnlyBox);
  libraryLabel_->setText(texts.libraryLabel);
  maxCharsLabel_->setText(texts.maxCharsLabel);
  thresholdLabel_->setText(texts.thresholdLabel);
  threadsLabel_->setText(texts.threadsLabel);
  defaultButton_->setText(texts.defaultButton);
  codePageLabel_->setText(texts.codePageLabel);
  codePageBox_->setItemText(0, texts.codePageWestern);
  codePageBox_->setItemText(1, texts.codePageCyrillic);
  // Called with the unchanged state to fetch the closed choice's explanation in the new language.
  AllowCodePageChoice(codePageBox_->isEnabled());
  // Named as the menu command that opens it.
  setAccessibleName(PlainCaption(texts.settingsAction));
}

// Clamps the height to between one row and the full design, 33 to 469. A height of 600 gives 469
// without a scroll bar; 300 gives 300 with one.
void SettingsPanel::FitInto(int height) {
  const int shown = std::clamp(height, kRowHeight, kPanelHeight);
  const bool scrolls = shown < kPanelHeight;
  // The scroll bar is set, not left to the scroll area: it would otherwise stay from an
  // earlier, shorter size over the page's right edge.
  scroll_->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // The panel grows by the scroll bar's width, which leaves the page its full 217 pixels;
  // otherwise its right edge would be cut off, as horizontal scrolling is disabled.
  setFixedSize(kPanelWidth + (scrolls ? scroll_->verticalScrollBar()->sizeHint().width() : 0), shown);
  scroll_->setGeometry(rect());
}

int SettingsPanel::WorkerCount() const { return threadsBar_->value(); }

void SettingsPanel::LockForRun(bool locked) {
  maxCharsBar_->setEnabled(!locked);
  thresholdBar_->setEnabled(!locked);
}

void SettingsPanel::FocusFirstControl() { levelBar_->setFocus(Qt::PopupFocusReason); }

// Both the constructor's tab links and the owner's chain come from this list, so a new control has
// to be entered here at its place on the page.
QList<QWidget*> SettingsPanel::TabOrder() const {
  return {levelBar_,    huffmanOnlyBox_, libraryBox_,    maxCharsBar_, thresholdBar_,
          threadsBar_, codePageBox_,    defaultButton_, okButton_};
}

// With no row selected the data is invalid and toInt gives 0; a number that CodePageOfNumber does
// not recognise ends as kDefaultCodePage.
CodePage SettingsPanel::codePage() const {
  return CodePageOfNumber(codePageBox_->currentData().toInt()).value_or(kDefaultCodePage);
}

void SettingsPanel::ShowCodePage(CodePage codePage) {
  codePageBox_->setCurrentIndex(codePageBox_->findData(NumberOf(codePage)));
}

void SettingsPanel::AllowCodePageChoice(bool allowed) {
  codePageBox_->setEnabled(allowed);
  // An open choice gets an empty string, which clears the tool tip and description left from when
  // it was closed.
  const QString why = allowed ? QString() : LanguageTexts::Translated().codePageClosed;
  codePageBox_->setToolTip(why);
  codePageBox_->setAccessibleDescription(why);
}

// Stores first, so a slot that reads StoredSettings finds the new value. Picking the row already
// selected also comes here, so the signal does not prove a change.
void SettingsPanel::ChooseCodePage() {
  StoredSettings::SetIndexCodePage(codePage());
  emit codePageChosen(codePage());
}

void SettingsPanel::ShowLevel() {
  ShowPosition(levelValue_, levelBar_->value(), kDefaultCmpLevel);
}

void SettingsPanel::ShowMaxChars() {
  ShowPosition(maxCharsValue_, maxCharsBar_->value(), BytePairSettings::kDefaultMaxChars);
}

void SettingsPanel::ShowThreshold() {
  ShowPosition(thresholdValue_, thresholdBar_->value(), BytePairSettings::kDefaultThreshold);
}

void SettingsPanel::ShowThreads() { threadsValue_->setText(QString::number(threadsBar_->value())); }

// Reached by the user's choice and by RestoreDefaults when it changes the row. ShowLibrary then
// selects the row that is already current, which emits no further signal.
void SettingsPanel::ChooseLibrary() {
  const DeflateBackendKind library = Library();
  ShowLibrary(library);
  StoredSettings::SetDeflateLibrary(library);
}

DeflateBackendKind SettingsPanel::Library() const {
  return static_cast<DeflateBackendKind>(libraryBox_->currentData().toInt());
}

void SettingsPanel::ShowLibrary(DeflateBackendKind library) {
  GzipSettings settings;
  settings.backend = library;
  if (DeflateSettingsProblem(settings)) library = DeflateBackendKind::kZlib;  // stored by a build that had it
  libraryBox_->setCurrentIndex(libraryBox_->findData(static_cast<int>(library)));
  // A level above the new maximum is pulled down to it by QSlider, and valueChanged then updates
  // the label.
  levelBar_->setMaximum(MaxGzipLevel(library));
  const bool huffmanPossible = library == DeflateBackendKind::kZlib;
  // Closing the box is not enough: RunSettings reads the tick whether or not the box is enabled.
  // The tick does not return when zlib is chosen again.
  if (!huffmanPossible) huffmanOnlyBox_->setChecked(false);
  huffmanOnlyBox_->setEnabled(huffmanPossible);
}

// Works through the controls' own signals: leaving libdeflate runs ChooseLibrary, which stores
// zlib, resets the level bar's maximum and reopens the Huffman box, and each bar that moves
// updates its label.
void SettingsPanel::RestoreDefaults() {
  libraryBox_->setCurrentIndex(libraryBox_->findData(static_cast<int>(DeflateBackendKind::kZlib)));
  threadsBar_->setValue(kDefaultWorkerCount);
  thresholdBar_->setValue(BytePairSettings::kDefaultThreshold);
  maxCharsBar_->setValue(BytePairSettings::kDefaultMaxChars);
  levelBar_->setValue(kDefaultCmpLevel);
  huffmanOnlyBox_->setChecked(false);
  hide();
}

// Copies the controls' values, so later changes in the panel do not reach the returned settings.
// The thread count is not among them; WorkerCount supplies it separately.
CompressSettings SettingsPanel::RunSettings(std::uint16_t typeCode) const {
  CompressSettings settings;
  settings.typeCode = typeCode;
  const int level = levelBar_->value();
  // Position 5 is passed on as GzipSettings::kDefaultLevel, whichever library is chosen; other
  // positions go through as they are, 4 as 4 and 6 as 6.
  settings.gzip.level = level == kDefaultCmpLevel ? GzipSettings::kDefaultLevel : level;
  settings.gzip.huffmanOnly = huffmanOnlyBox_->isChecked();
  settings.gzip.backend = Library();
  settings.bytePair.maxChars = maxCharsBar_->value();
  settings.bytePair.threshold = thresholdBar_->value();
  return settings;
}


}  // namespace quor
