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

PanelButton* MakePanelButton(QWidget* parent, int top, const QString& name, const QString& caption) {
  auto* button = new PanelButton(parent);
  button->setObjectName(name);
  button->setText(caption);
  button->setGeometry(kBorder, top, kPanelWidth - 2 * kBorder, kRowHeight);
  button->setFrameStyle(QFrame::Panel | QFrame::Raised);
  SettingsPanel::LightButton(button, false);
  QObject::connect(button, &PanelButton::highlighted, button, [button](bool on) { SettingsPanel::LightButton(button, on); });
  return button;
}

void ShowPosition(QLabel* label, int position, int defaultPosition) {
  label->setText(QString::number(position));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, position == defaultPosition ? kAtDefault : kChanged);
  label->setPalette(palette);
}

}  // namespace

SettingsPanel::SettingsPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("SettingsPanel"));
  setFixedSize(kPanelWidth, kPanelHeight);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(kBorder);
  setAutoFillBackground(true);

  int top = kBorder;
  const Group level = MakeGroup(this, top, QStringLiteral("CmpLevel"), 1, 9, 1, kDefaultCmpLevel);
  levelLabel = level.caption;
  levelValue = level.value;
  levelBar = level.bar;
  top += kGroupHeight;

  huffmanOnlyBox = new QCheckBox(this);
  huffmanOnlyBox->setObjectName(QStringLiteral("HoffmanCheckBox"));
  huffmanOnlyBox->setGeometry(kBarLeft + 2, top, kBarWidth - 2, kRowHeight);
  top += kRowHeight;

  libraryLabel = new QLabel(this);
  libraryLabel->setObjectName(QStringLiteral("DeflateLabel"));
  libraryLabel->setGeometry(kBarLeft + 2, top + 8, 118, 17);  // room for the Russian caption
  libraryBox = new QComboBox(this);
  libraryBox->setObjectName(QStringLiteral("DeflateComboBox"));
  libraryBox->setGeometry(kPanelWidth - kBarLeft - 2 - 85, top + 4, 85, 25);
  libraryBox->addItem(QStringLiteral("zlib"), static_cast<int>(DeflateBackendKind::kZlib));
  libraryBox->addItem(QStringLiteral("libdeflate"), static_cast<int>(DeflateBackendKind::kLibdeflate));
  GzipSettings libdeflate;
  libdeflate.backend = DeflateBackendKind::kLibdeflate;
  if (DeflateSettingsProblem(libdeflate)) {
    // A build without libdeflate shows it, but it cannot be chosen.
    qobject_cast<QStandardItemModel*>(libraryBox->model())->item(1)->setEnabled(false);
  }
  libraryLabel->setBuddy(libraryBox);
  top += kRowHeight;

  const Group maxChars = MakeGroup(this, top, QStringLiteral("MaxChars"), BytePairSettings::kMinMaxChars,
                                   BytePairSettings::kMaxMaxChars, 10, BytePairSettings::kDefaultMaxChars);
  maxCharsLabel = maxChars.caption;
  maxCharsValue = maxChars.value;
  maxCharsBar = maxChars.bar;
  top += kGroupHeight;

  const Group threshold = MakeGroup(this, top, QStringLiteral("Threshold"), BytePairSettings::kMinThreshold,
                                    BytePairSettings::kMaxThreshold, 1, BytePairSettings::kDefaultThreshold);
  thresholdLabel = threshold.caption;
  thresholdValue = threshold.value;
  thresholdBar = threshold.bar;
  top += kGroupHeight;

  const Group threads = MakeGroup(this, top, QStringLiteral("Threads"), 1, kMaxWorkerCount, 2, kDefaultWorkerCount);
  threadsLabel = threads.caption;
  threadsValue = threads.value;
  threadsBar = threads.bar;
  top += kGroupHeight;

  defaultButton = MakePanelButton(this, top, QStringLiteral("DefaultPanelBtn"), QString());
  top += kRowHeight;
  okButton = MakePanelButton(this, top, QStringLiteral("OkPanelBtn"), QStringLiteral("OK"));

  connect(levelBar, &QSlider::valueChanged, this, &SettingsPanel::ShowLevel);
  connect(maxCharsBar, &QSlider::valueChanged, this, &SettingsPanel::ShowMaxChars);
  connect(thresholdBar, &QSlider::valueChanged, this, &SettingsPanel::ShowThreshold);
  connect(threadsBar, &QSlider::valueChanged, this, &SettingsPanel::ShowThreads);
  connect(defaultButton, &PanelButton::clicked, this, &SettingsPanel::RestoreDefaults);

  // The bars start at their defaults without a change, so the labels are filled here; the
  // library starts as it was stored.
  ShowLibrary(StoredSettings::DeflateLibrary());
  connect(libraryBox, &QComboBox::currentIndexChanged, this, &SettingsPanel::ChooseLibrary);
  ShowLevel();
  ShowMaxChars();
  ShowThreshold();
  ShowThreads();
  hide();
}

void SettingsPanel::ShowLevel() {
  ShowPosition(levelValue, levelBar->value(), kDefaultCmpLevel);
}

void SettingsPanel::ShowMaxChars() {
  ShowPosition(maxCharsValue, maxCharsBar->value(), BytePairSettings::kDefaultMaxChars);
}

void SettingsPanel::ShowThreshold() {
  ShowPosition(thresholdValue, thresholdBar->value(), BytePairSettings::kDefaultThreshold);
}

void SettingsPanel::ShowThreads() { threadsValue->setText(QString::number(threadsBar->value())); }

void SettingsPanel::ChooseLibrary() {
  const DeflateBackendKind library = Library();
  ShowLibrary(library);
  StoredSettings::SetDeflateLibrary(library);
}

DeflateBackendKind SettingsPanel::Library() const {
  return static_cast<DeflateBackendKind>(libraryBox->currentData().toInt());
}

void SettingsPanel::ShowLibrary(DeflateBackendKind library) {
  GzipSettings settings;
  settings.backend = library;
  if (DeflateSettingsProblem(settings)) library = DeflateBackendKind::kZlib;  // stored by a build that had it
  libraryBox->setCurrentIndex(libraryBox->findData(static_cast<int>(library)));
  levelBar->setMaximum(MaxGzipLevel(library));
  const bool huffmanPossible = library == DeflateBackendKind::kZlib;
  if (!huffmanPossible) huffmanOnlyBox->setChecked(false);
  huffmanOnlyBox->setEnabled(huffmanPossible);
}

void SettingsPanel::RestoreDefaults() {
  libraryBox->setCurrentIndex(libraryBox->findData(static_cast<int>(DeflateBackendKind::kZlib)));
  threadsBar->setValue(kDefaultWorkerCount);
  thresholdBar->setValue(BytePairSettings::kDefaultThreshold);
  maxCharsBar->setValue(BytePairSettings::kDefaultMaxChars);
  levelBar->setValue(kDefaultCmpLevel);
  huffmanOnlyBox->setChecked(false);
  hide();
}

CompressSettings SettingsPanel::RunSettings(std::uint16_t typeCode) const {
  CompressSettings settings;
  settings.typeCode = typeCode;
  const int level = levelBar->value();
  settings.gzip.level = level == kDefaultCmpLevel ? GzipSettings::kDefaultLevel : level;
  settings.gzip.huffmanOnly = huffmanOnlyBox->isChecked();
  settings.gzip.backend = Library();
  settings.bytePair.maxChars = maxCharsBar->value();
  settings.bytePair.threshold = thresholdBar->value();
  return settings;
}

void SettingsPanel::LightButton(PanelButton* button, bool lit) {
  QPalette palette = button->palette();
  const QPalette base = button->parentWidget() ? button->parentWidget()->palette() : palette;
  palette.setColor(QPalette::Window, base.color(lit ? QPalette::Highlight : QPalette::Button));
  palette.setColor(QPalette::WindowText, base.color(lit ? QPalette::HighlightedText : QPalette::ButtonText));
  button->setPalette(palette);
}

}  // namespace quor
