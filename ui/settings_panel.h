// The settings panel: the parameters of the next run, with a Default and an OK button.
#pragma once

#include <QFrame>

#include <cstdint>

#include "engine/run/run_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

namespace quor {

class PanelButton;

// An overlay of the main window's work area, hidden at start. The controls are the only holders
// of the settings, and every start begins with the program's defaults (run_settings.h), except
// the deflate library, which is stored with the user's other values (StoredSettings) as it
// is chosen. START reads the controls once; the run reads the threads bar at every tick. The
// owner places the panel, shows it, and hides it on OK (okButton).
class SettingsPanel : public QFrame {
  Q_OBJECT

 public:
  // The level bar's middle position, which stands for zlib's default level.
  static constexpr int kDefaultCmpLevel = 5;

  explicit SettingsPanel(QWidget* parent = nullptr);

  // What the controls hold, as the settings of a run of `typeCode`.
  CompressSettings RunSettings(std::uint16_t typeCode) const;

  // Every value label shows its bar's position; the first three are green at the default
  // and red otherwise, the threads label keeps the normal text colour.
  void ShowLevel();
  void ShowMaxChars();
  void ShowThreshold();
  void ShowThreads();
  // The level bar reaches the library's highest level, and Huffman-only coding is zlib's alone;
  // the choice is stored.
  void ChooseLibrary();

  // Puts every setting back to its default and hides the panel.
  void RestoreDefaults();

  // The lit look of a panel button (under the mouse or with the focus) and its plain look.
  static void LightButton(PanelButton* button, bool lit);

  QLabel* levelLabel;
  QLabel* levelValue;
  QSlider* levelBar;
  QCheckBox* huffmanOnlyBox;
  QLabel* libraryLabel;
  QComboBox* libraryBox;  // zlib, libdeflate (when the build has it)
  QLabel* maxCharsLabel;
  QLabel* maxCharsValue;
  QSlider* maxCharsBar;
  QLabel* thresholdLabel;
  QLabel* thresholdValue;
  QSlider* thresholdBar;
  QLabel* threadsLabel;
  QLabel* threadsValue;
  QSlider* threadsBar;
  PanelButton* defaultButton;
  PanelButton* okButton;

 private:
  DeflateBackendKind Library() const;
  // Shows `library` (zlib when this build lacks it) and what goes with it.
  void ShowLibrary(DeflateBackendKind library);
};

}  // namespace quor
