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

class TPanelButton;

// An overlay of the main window's work area, hidden at start. The controls are the only holders
// of the settings, and every start begins with the program's defaults (run_settings.h), except
// the deflate library, which is stored with the user's other values (TStoredSettings) as it
// is chosen. START reads the controls once; the run reads the threads bar at every tick. The
// owner places the panel, shows it, and hides it on OK (OkPanelBtn).
class TSettingsPanel : public QFrame {
  Q_OBJECT

 public:
  // The level bar's middle position, which stands for zlib's default level.
  static constexpr int kDefaultCmpLevel = 5;

  explicit TSettingsPanel(QWidget* parent = nullptr);

  // What the controls hold, as the settings of a run of `typeCode`.
  CompressSettings RunSettings(std::uint16_t typeCode) const;

  // Every value label shows its bar's position; the first three are green at the default
  // and red otherwise, the threads label keeps the normal text colour.
  void CmpLevelTrackBarChange();
  void MaxCharsTrackBarChange();
  void ThresholdTrackBarChange();
  void ThreadsTrackBarChange();
  // The level bar reaches the library's highest level, and Huffman-only coding is zlib's alone;
  // the choice is stored.
  void DeflateComboBoxChange();

  // Puts every setting back to its default and hides the panel.
  void DefaultPanelBtnClick();

  // The lit look of a panel button (under the mouse or with the focus) and its plain look.
  static void LightButton(TPanelButton* button, bool lit);

  QLabel* CmpLevelLabel;
  QLabel* CmpLevelDataLabel;
  QSlider* CmpLevelTrackBar;
  QCheckBox* HoffmanCheckBox;
  QLabel* DeflateLabel;
  QComboBox* DeflateComboBox;  // zlib, libdeflate (when the build has it)
  QLabel* MaxCharsLabel;
  QLabel* MaxCharsDataLabel;
  QSlider* MaxCharsTrackBar;
  QLabel* ThresholdLabel;
  QLabel* ThresholdDataLabel;
  QSlider* ThresholdTrackBar;
  QLabel* ThreadsLabel;
  QLabel* ThreadsDataLabel;
  QSlider* ThreadsTrackBar;
  TPanelButton* DefaultPanelBtn;
  TPanelButton* OkPanelBtn;

 private:
  DeflateBackendKind Library() const;
  // Shows `library` (zlib when this build lacks it) and what goes with it.
  void ShowLibrary(DeflateBackendKind library);
};

}  // namespace quor
