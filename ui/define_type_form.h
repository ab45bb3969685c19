// The compression type dialog: one flat button per type, a blinking mark beside a suggested type.
#pragma once

#include <QDialog>
#include <QString>
#include <QTimer>
#include <QtGlobal>

class QLabel;

namespace quor {

class TFlatButton;

// Created once, hidden, and shown modally by START before every run. START sets the marked type
// and the caption, shows the dialog and, when it ends with Accepted, reads ChosenType().
// Any other result (the frame's close button) means no choice.
class TDefineTypeForm : public QDialog {
  Q_OBJECT

 public:
  explicit TDefineTypeForm(QWidget* parent = nullptr);

  // 1, 2 or 0x0102 marks that type's row with a blinking ">>>"; 0 or a negative value
  // (a new index, or an index of mixed types) marks none. Takes effect at the next showing.
  void SetMarkedType(qint32 type) { FMarkedType = type; }
  qint32 MarkedType() const { return FMarkedType; }

  // The code of the button pressed last (1, 2 or 0x0102); 0 before the first choice and
  // untouched by a showing that ends without a choice.
  quint16 ChosenType() const { return FChosenType; }

  // What a screen reader says of the marked type's button (its accessible description).
  void SetMarkMeaning(const QString& meaning) { FMarkMeaning = meaning; }

  // How long each of the 256 fade steps after a choice pauses; tests set 0.
  void SetFadeStepMs(int ms) { FFadeStepMs = ms; }

  // Handlers, public so that the blink can be stepped without waiting for the clock.
  void FormShow();
  void Timer1Timer();
  void Type10BtnClick();
  void Type20BtnClick();
  void Type2XBtnClick();
  void FormClose();

  TFlatButton* Type10Btn;
  TFlatButton* Type20Btn;
  TFlatButton* Type2XBtn;
  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QTimer Timer1;

  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ChooseRow(TFlatButton* button, quint16 code);
  void FadeOut();

  quint16 FChosenType = 0;
  qint32 FMarkedType = 0;
  qint32 FBlinkPhase = 0;
  int FFadeStepMs = 4;
  bool FFading = false;
  QString FMarkMeaning;
};

}  // namespace quor
