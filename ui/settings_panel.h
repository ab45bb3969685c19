// The settings panel: the parameters of the next run, with a Default and an OK button.
#pragma once

#include <QFrame>
#include <QList>

#include <cstdint>

#include "engine/run/run_settings.h"
#include "engine/text/code_page.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QScrollArea;
class QSlider;

namespace quor {

class PanelButton;

// An overlay of the main window's work area, hidden at start. The controls are the only holders
// of the settings, and every start begins with the program's defaults (run_settings.h), except
// the deflate library, which is stored with the user's other values (StoredSettings) as it
// is chosen. START reads RunSettings once; the run reads WorkerCount at every tick. The owner
// places the panel, shows it, and hides it when OK asks to close it (closeRequested). The panel
// takes its captions in the installed language, and again at every LanguageChange.
//
// Its controls are its own; tests and scripts reach them by their object names, which are the
// members' names (levelBar, threadsBar, okButton, ...).
class SettingsPanel : public QFrame {
  Q_OBJECT

 public:
  // The level bar's middle position, which stands for zlib's default level.
  static constexpr int kDefaultCmpLevel = 5;

  explicit SettingsPanel(QWidget* parent = nullptr);

  // What the controls hold, as the settings of a run of `typeCode`.
  CompressSettings RunSettings(std::uint16_t typeCode) const;
  // The panel at most `height` high: shorter than designed, its controls scroll.
  void FitInto(int height);
  // The threads bar: how many files a run compresses at once.
  int WorkerCount() const;
  // During a run only the settings a running run can take are open: the threads (and the
  // gzip settings, which no worker reads again); the Type 1.0 bars are closed.
  void LockForRun(bool locked);
  // The keyboard goes on in the panel at its first control.
  void FocusFirstControl();
  // The panel's controls in the order Tab walks them, for the owner's tab chain.
  QList<QWidget*> TabOrder() const;

  // The code page of entry names, which the owner's list holds; the choice starts as stored.
  CodePage codePage() const;
  void ShowCodePage(CodePage codePage);
  // The owner closes the choice while its list cannot take another code page; the closed
  // choice says when it opens.
  void AllowCodePageChoice(bool allowed);

 signals:
  // OK was pressed.
  void closeRequested();
  // The user chose another code page of entry names, which is stored by then.
  void codePageChosen(CodePage codePage);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Retranslate();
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
  DeflateBackendKind Library() const;
  // Shows `library` (zlib when this build lacks it) and what goes with it.
  void ShowLibrary(DeflateBackendKind library);
  void ChooseCodePage();

  QScrollArea* scroll_;
  QLabel* levelLabel_;
  QLabel* levelValue_;
  QSlider* levelBar_;
  QCheckBox* huffmanOnlyBox_;
  QLabel* libraryLabel_;
  QComboBox* libraryBox_;  // zlib, libdeflate (when the build has it)
  QLabel* maxCharsLabel_;
  QLabel* maxCharsValue_;
  QSlider* maxCharsBar_;
  QLabel* thresholdLabel_;
  QLabel* thresholdValue_;
  QSlider* thresholdBar_;
  QLabel* threadsLabel_;
  QLabel* threadsValue_;
  QSlider* threadsBar_;
  QLabel* codePageLabel_;
  QComboBox* codePageBox_;  // 1252, 1251
  PanelButton* defaultButton_;
  PanelButton* okButton_;
};

}  // namespace quor
