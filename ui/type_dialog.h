// The compression type dialog: one flat button per type, a blinking mark beside a suggested type.
#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>
#include <QtGlobal>

class QLabel;
class QPropertyAnimation;

namespace quor {

class FlatButton;

// Created once, hidden, and shown modally by START before every run. START sets the marked type,
// shows the dialog and, when it ends with Accepted, reads chosenType(). Any other result (the
// frame's close button, Escape) means no choice. The dialog takes its caption and what a screen
// reader says of the marked type in the installed language, and again at every LanguageChange.
//
// Its controls are its own; tests and scripts reach them by their object names, which are the
// members' names (type10Button, type10Mark, blinkTimer, ...).
class TypeDialog : public QDialog {
  Q_OBJECT

 public:
  // How long the dialog fades out after a choice before it closes.
  static constexpr int kFadeMs = 1024;

  explicit TypeDialog(QWidget* parent = nullptr);

  // 1, 2 or 0x0102 marks that type's row with a blinking ">>>"; 0 or a negative value
  // (a new index, or an index of mixed types) marks none. Takes effect at the next showing.
  void SetMarkedType(qint32 type) { markedType_ = type; }
  qint32 markedType() const { return markedType_; }

  // The code of the button pressed last (1, 2 or 0x0102); 0 before the first choice and
  // untouched by a showing that ends without a choice.
  quint16 chosenType() const { return chosenType_; }

  // How long the fade after a choice takes (kFadeMs unless told); 0 closes at once, for tests.
  void SetFadeMs(int ms) { fadeMs_ = ms; }

  void done(int result) override;

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Retranslate();
  void ShowMarks();
  void StepBlink();
  // The pressed row stays, the others go, and the dialog fades; it closes with Accepted once the
  // fade is over. Presses that come while it fades are not choices.
  void ChooseRow(FlatButton* button, quint16 code);
  void FinishFade();

  FlatButton* type10Button_;
  FlatButton* type20Button_;
  FlatButton* type2XButton_;
  QLabel* type10Mark_;
  QLabel* type20Mark_;
  QLabel* type2XMark_;
  QTimer blinkTimer_{this};
  QPropertyAnimation* fade_;

  quint16 chosenType_ = 0;
  quint16 fadingType_ = 0;  // the choice being faded out
  qint32 markedType_ = 0;
  qint32 blinkPhase_ = 0;
  int fadeMs_ = kFadeMs;
  QString markMeaning_;
};

}  // namespace quor
