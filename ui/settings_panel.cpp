// The settings panel's controls, their value labels and the Default button.
#include "ui/settings_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSlider>
#include <QStandardItemModel>

#include "engine/codecs/deflate_backend.h"
#include "ui/panel_button.h"
#include "ui/stored_settings.h"

namespace quor {
namespace {

constexpr int kPanelWidth = 217;
constexpr int kPanelHeight = 402;
constexpr int kBorder = 1;
constexpr int kGroupHeight = 67;
constexpr int kRowHeight = 33;
constexpr int kBarWidth = 209;
constexpr int kBarHeight = 25;
constexpr int kBarLeft = (kPanelWidth - kBarWidth) / 2;

const QColor kAtDefault(0, 128, 0);
const QColor kChanged(255, 0, 0);

struct Group {
  QLabel* caption;
  QLabel* value;
  QSlider* bar;
};

Group MakeGroup(QWidget* parent, int top, const QString& name, int minimum, int maximum, int tickInterval,
                int position) {
  Group group{new QLabel(parent), new QLabel(parent), new QSlider(Qt::Horizontal, parent)};
  group.caption->setObjectName(name + QStringLiteral("Label"));
  group.caption->setGeometry(kBarLeft + 2, top + 8, 160, 17);
  group.value->setObjectName(name + QStringLiteral("DataLabel"));
  group.value->setGeometry(kPanelWidth - kBarLeft - 2 - 44, top + 8, 44, 17);
  group.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont bold = group.value->font();
  bold.setBold(true);
  group.value->setFont(bold);
  group.bar->setObjectName(name + QStringLiteral("TrackBar"));
  group.bar->setGeometry(kBarLeft, top + 30, kBarWidth, kBarHeight);
  group.bar->setRange(minimum, maximum);
  group.bar->setTickPosition(QSlider::TicksBelow);
  group.bar->setTickInterval(tickInterval);
  group.bar->setPageStep(tickInterval);
  group.bar->setValue(position);
  // The caption names the bar for screen readers and UI automation.
  group.caption->setBuddy(group.bar);
  return group;
}

TPanelButton* MakePanelButton(QWidget* parent, int top, const QString& name, const QString& caption) {
  auto* button = new TPanelButton(parent);
  button->setObjectName(name);
  button->setText(caption);
  button->setGeometry(kBorder, top, kPanelWidth - 2 * kBorder, kRowHeight);
  button->setFrameStyle(QFrame::Panel | QFrame::Raised);
  TSettingsPanel::LightButton(button, false);
  QObject::connect(button, &TPanelButton::highlighted, button, [button](bool on) { TSettingsPanel::LightButton(button, on); });
  return button;
}

void ShowPosition(QLabel* label, int position, int defaultPosition) {
  label->setText(QString::number(position));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, position == defaultPosition ? kAtDefault : kChanged);
  label->setPalette(palette);
}

}  // namespace

TSettingsPanel::TSettingsPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("SettingsPanel"));
  setFixedSize(kPanelWidth, kPanelHeight);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(kBorder);
  setAutoFillBackground(true);

  int top = kBorder;
  const Group level = MakeGroup(this, top, QStringLiteral("CmpLevel"), 1, 9, 1, kDefaultCmpLevel);
  CmpLevelLabel = level.caption;
  CmpLevelDataLabel = level.value;
  CmpLevelTrackBar = level.bar;
  top += kGroupHeight;

  HoffmanCheckBox = new QCheckBox(this);
  HoffmanCheckBox->setObjectName(QStringLiteral("HoffmanCheckBox"));
  HoffmanCheckBox->setGeometry(kBarLeft + 2, top, kBarWidth - 2, kRowHeight);
  top += kRowHeight;

  DeflateLabel = new QLabel(this);
  DeflateLabel->setObjectName(QStringLiteral("DeflateLabel"));
  DeflateLabel->setGeometry(kBarLeft + 2, top + 8, 118, 17);  // room for the Russian caption
  DeflateComboBox = new QComboBox(this);
  DeflateComboBox->setObjectName(QStringLiteral("DeflateComboBox"));
  DeflateComboBox->setGeometry(kPanelWidth - kBarLeft - 2 - 85, top + 4, 85, 25);
  DeflateComboBox->addItem(QStringLiteral("zlib"), static_cast<int>(DeflateBackendKind::kZlib));
  DeflateComboBox->addItem(QStringLiteral("libdeflate"), static_cast<int>(DeflateBackendKind::kLibdeflate));
  GzipSettings libdeflate;
  libdeflate.backend = DeflateBackendKind::kLibdeflate;
  if (DeflateSettingsProblem(libdeflate)) {
    // A build without libdeflate shows it, but it cannot be chosen.
    qobject_cast<QStandardItemModel*>(DeflateComboBox->model())->item(1)->setEnabled(false);
  }
  DeflateLabel->setBuddy(DeflateComboBox);
  top += kRowHeight;

  const Group maxChars = MakeGroup(this, top, QStringLiteral("MaxChars"), BytePairSettings::kMinMaxChars,
                                   BytePairSettings::kMaxMaxChars, 10, BytePairSettings::kDefaultMaxChars);
  MaxCharsLabel = maxChars.caption;
  MaxCharsDataLabel = maxChars.value;
  MaxCharsTrackBar = maxChars.bar;
  top += kGroupHeight;

  const Group threshold = MakeGroup(this, top, QStringLiteral("Threshold"), BytePairSettings::kMinThreshold,
                                    BytePairSettings::kMaxThreshold, 1, BytePairSettings::kDefaultThreshold);
  ThresholdLabel = threshold.caption;
  ThresholdDataLabel = threshold.value;
  ThresholdTrackBar = threshold.bar;
  top += kGroupHeight;

  const Group threads = MakeGroup(this, top, QStringLiteral("Threads"), 1, kMaxWorkerCount, 2, kDefaultWorkerCount);
  ThreadsLabel = threads.caption;
  ThreadsDataLabel = threads.value;
  ThreadsTrackBar = threads.bar;
  top += kGroupHeight;

  DefaultPanelBtn = MakePanelButton(this, top, QStringLiteral("DefaultPanelBtn"), QString());
  top += kRowHeight;
  OkPanelBtn = MakePanelButton(this, top, QStringLiteral("OkPanelBtn"), QStringLiteral("OK"));

  connect(CmpLevelTrackBar, &QSlider::valueChanged, this, &TSettingsPanel::CmpLevelTrackBarChange);
  connect(MaxCharsTrackBar, &QSlider::valueChanged, this, &TSettingsPanel::MaxCharsTrackBarChange);
  connect(ThresholdTrackBar, &QSlider::valueChanged, this, &TSettingsPanel::ThresholdTrackBarChange);
  connect(ThreadsTrackBar, &QSlider::valueChanged, this, &TSettingsPanel::ThreadsTrackBarChange);
  connect(DefaultPanelBtn, &TPanelButton::clicked, this, &TSettingsPanel::DefaultPanelBtnClick);

  // The bars start at their defaults without a change, so the labels are filled here; the
  // library starts as it was stored.
  ShowLibrary(TStoredSettings::DeflateLibrary());
  connect(DeflateComboBox, &QComboBox::currentIndexChanged, this, &TSettingsPanel::DeflateComboBoxChange);
  CmpLevelTrackBarChange();
  MaxCharsTrackBarChange();
  ThresholdTrackBarChange();
  ThreadsTrackBarChange();
  hide();
}

void TSettingsPanel::CmpLevelTrackBarChange() {
  ShowPosition(CmpLevelDataLabel, CmpLevelTrackBar->value(), kDefaultCmpLevel);
}

void TSettingsPanel::MaxCharsTrackBarChange() {
  ShowPosition(MaxCharsDataLabel, MaxCharsTrackBar->value(), BytePairSettings::kDefaultMaxChars);
}

void TSettingsPanel::ThresholdTrackBarChange() {
  ShowPosition(ThresholdDataLabel, ThresholdTrackBar->value(), BytePairSettings::kDefaultThreshold);
}

void TSettingsPanel::ThreadsTrackBarChange() { ThreadsDataLabel->setText(QString::number(ThreadsTrackBar->value())); }

void TSettingsPanel::DeflateComboBoxChange() {
  const DeflateBackendKind library = Library();
  ShowLibrary(library);
  TStoredSettings::SetDeflateLibrary(library);
}

DeflateBackendKind TSettingsPanel::Library() const {
  return static_cast<DeflateBackendKind>(DeflateComboBox->currentData().toInt());
}

void TSettingsPanel::ShowLibrary(DeflateBackendKind library) {
  GzipSettings settings;
  settings.backend = library;
  if (DeflateSettingsProblem(settings)) library = DeflateBackendKind::kZlib;  // stored by a build that had it
  DeflateComboBox->setCurrentIndex(DeflateComboBox->findData(static_cast<int>(library)));
  CmpLevelTrackBar->setMaximum(MaxGzipLevel(library));
  const bool huffmanPossible = library == DeflateBackendKind::kZlib;
  if (!huffmanPossible) HoffmanCheckBox->setChecked(false);
  HoffmanCheckBox->setEnabled(huffmanPossible);
}

void TSettingsPanel::DefaultPanelBtnClick() {
  DeflateComboBox->setCurrentIndex(DeflateComboBox->findData(static_cast<int>(DeflateBackendKind::kZlib)));
  ThreadsTrackBar->setValue(kDefaultWorkerCount);
  ThresholdTrackBar->setValue(BytePairSettings::kDefaultThreshold);
  MaxCharsTrackBar->setValue(BytePairSettings::kDefaultMaxChars);
  CmpLevelTrackBar->setValue(kDefaultCmpLevel);
  HoffmanCheckBox->setChecked(false);
  hide();
}

CompressSettings TSettingsPanel::RunSettings(std::uint16_t typeCode) const {
  CompressSettings settings;
  settings.typeCode = typeCode;
  const int level = CmpLevelTrackBar->value();
  settings.gzip.level = level == kDefaultCmpLevel ? GzipSettings::kDefaultLevel : level;
  settings.gzip.huffmanOnly = HoffmanCheckBox->isChecked();
  settings.gzip.backend = Library();
  settings.bytePair.maxChars = MaxCharsTrackBar->value();
  settings.bytePair.threshold = ThresholdTrackBar->value();
  return settings;
}

void TSettingsPanel::LightButton(TPanelButton* button, bool lit) {
  QPalette palette = button->palette();
  const QPalette base = button->parentWidget() ? button->parentWidget()->palette() : palette;
  palette.setColor(QPalette::Window, base.color(lit ? QPalette::Highlight : QPalette::Button));
  palette.setColor(QPalette::WindowText, base.color(lit ? QPalette::HighlightedText : QPalette::ButtonText));
  button->setPalette(palette);
}

}  // namespace quor
