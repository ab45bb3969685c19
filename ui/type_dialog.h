// The compression type dialog: one flat button per type, a blinking mark beside a suggested type.
#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>
#include <QtGlobal>

class QLabel;

namespace quor {

class FlatButton;

// Created once, hidden, and shown modally by START before every run. START sets the marked type
// and the caption, shows the dialog and, when it ends with Accepted, reads ChosenType().
// Any other result (the frame's close button) means no choice.
class TypeDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TypeDialog(QWidget* parent = nullptr);

  // 1, 2 or 0x0102 marks that type's row with a blinking ">>>"; 0 or a negative value
  // (a new index, or an index of mixed types) marks none. Takes effect at the next showing.
  void SetMarkedType(qint32 type) { markedType_ = type; }
  qint32 MarkedType() const { return markedType_; }

  // The code of the button pressed last (1, 2 or 0x0102); 0 before the first choice and
  // untouched by a showing that ends without a choice.
  quint16 ChosenType() const { return chosenType_; }

  // What a screen reader says of the marked type's button (its accessible description).
  void SetMarkMeaning(const QString& meaning) { markMeaning_ = meaning; }

  // How long each of the 256 fade steps after a choice pauses; tests set 0.
  void SetFadeStepMs(int ms) { fadeStepMs_ = ms; }

  // Handlers, public so that the blink can be stepped without waiting for the clock.
  void ShowMarks();
  void OnTick();
  void ChooseType10();
  void ChooseType20();
  void ChooseType2X();
  void StopBlinking();

  FlatButton* type10Button;
  FlatButton* type20Button;
  FlatButton* type2XButton;
  QLabel* type10Mark;
  QLabel* type20Mark;
  QLabel* type2XMark;
  QTimer blinkTimer;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ChooseRow(FlatButton* button, quint16 code);
  void FadeOut();

  quint16 chosenType_ = 0;
  qint32 markedType_ = 0;
  qint32 blinkPhase_ = 0;
  int fadeStepMs_ = 4;
  bool fading_ = false;
  QString markMeaning_;
};

}  // namespace quor
