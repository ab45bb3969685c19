// The compression type dialog: rows, blinking mark, fade out and the chosen code.
#include "ui/define_type_form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QLabel>
#include <QShowEvent>

#include "engine/format/cmp_format.h"
#include "ui/flat_button.h"

namespace quor {
namespace {

constexpr int kButtonLeft = 117;
constexpr int kMarkLeft = 16;
constexpr int kRowTops[3] = {27, 107, 184};

QFont Font(const QStringList& families, int pixelSize, bool bold) {
  QFont font;
  font.setFamilies(families);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

TFlatButton* MakeTypeButton(QWidget* parent, const QString& name, const QString& caption, int top) {
  auto* button = new TFlatButton(parent);
  button->setObjectName(name);
  button->setText(caption);
  button->setGeometry(kButtonLeft, top, 385, 50);
  button->Color = QColor(0x38, 0x4E, 0x77);
  button->ColorFocused = QColor(0x1F, 0x2B, 0x41);
  button->ColorDown = QColor(0x6D, 0x90, 0xB8);
  button->ColorBorder = QColor(0xC0, 0xD5, 0xE6);
  button->ColorShadow = Qt::white;
  button->setFont(Font({QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")}, 19, false));
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, Qt::white);
  button->setPalette(palette);
  return button;
}

QLabel* MakeMarkLabel(QWidget* parent, const QString& name, int top) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(kMarkLeft, top, 78, 39);
  label->setAlignment(Qt::AlignCenter);
  // Tahoma's narrow ">" fits three into the label; the fall-back needs the condensed cut.
  label->setFont(Font({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")},
                      32, true));
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(0, 128, 0));
  label->setPalette(palette);
  label->hide();
  return label;
}

}  // namespace

TDefineTypeForm::TDefineTypeForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName(QStringLiteral("DefineTypeForm"));
  setModal(true);
  setFixedSize(503, 252);
  setFont(Font({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")}, 11, false));
  // The window colour (white on most systems), not the grey of dialogs.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Base));
  setPalette(palette);
  setAutoFillBackground(true);

  Type10Btn = MakeTypeButton(this, QStringLiteral("Type10Btn"), QStringLiteral("Type 1.0 - Denso, Generation 5, 6"),
                             kRowTops[0]);
  Type20Btn = MakeTypeButton(this, QStringLiteral("Type20Btn"), QStringLiteral("Type 2.0 - Aisin, Generation 5"),
                             kRowTops[1]);
  Type2XBtn = MakeTypeButton(this, QStringLiteral("Type2XBtn"), QStringLiteral("Type 2.X - Aisin, Generation 6"),
                             kRowTops[2]);
  Label1 = MakeMarkLabel(this, QStringLiteral("Label1"), kRowTops[0]);
  Label2 = MakeMarkLabel(this, QStringLiteral("Label2"), kRowTops[1]);
  Label3 = MakeMarkLabel(this, QStringLiteral("Label3"), kRowTops[2]);

  Timer1.setInterval(600);
  connect(&Timer1, &QTimer::timeout, this, &TDefineTypeForm::Timer1Timer);
  connect(Type10Btn, &QAbstractButton::clicked, this, &TDefineTypeForm::Type10BtnClick);
  connect(Type20Btn, &QAbstractButton::clicked, this, &TDefineTypeForm::Type20BtnClick);
  connect(Type2XBtn, &QAbstractButton::clicked, this, &TDefineTypeForm::Type2XBtnClick);
}

void TDefineTypeForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a real showing, not the window system re-exposing an already shown dialog.
  if (!event->spontaneous()) FormShow();
}

void TDefineTypeForm::FormShow() {
  setWindowOpacity(1.0);
  for (TFlatButton* button : {Type10Btn, Type20Btn, Type2XBtn}) button->show();
  for (QLabel* label : {Label1, Label2, Label3}) {
    label->setText(QStringLiteral(">>>"));
    label->hide();
  }
  for (TFlatButton* button : {Type10Btn, Type20Btn, Type2XBtn}) button->setAccessibleDescription(QString());
  // The keyboard starts on the marked type, and a screen reader says why it is marked; the
  // ">>>" beside it is a picture to the eye only.
  TFlatButton* marked = nullptr;
  QLabel* mark = nullptr;
  switch (FMarkedType) {
    case kType1: {
      marked = Type10Btn;
      mark = Label1;
      break;
    }
    case kType2: {
      marked = Type20Btn;
      mark = Label2;
      break;
    }
    case kType2X: {
      marked = Type2XBtn;
      mark = Label3;
      break;
    }
    default: break;
  }
  if (marked) {
    marked->setAccessibleDescription(FMarkMeaning);
    // Drawn as focus from the keyboard: the mark suggests this button.
    marked->setFocus(Qt::TabFocusReason);
    mark->show();
  } else {
    Type10Btn->setFocus(Qt::OtherFocusReason);
  }
  // A positive type blinks even when it is none of the three, which then shows no mark.
  if (FMarkedType <= 0) return;
  Timer1.start();
  FBlinkPhase = 3;
}

void TDefineTypeForm::Timer1Timer() {
  FBlinkPhase = (FBlinkPhase + 1) % 4;
  const QString mark(FBlinkPhase, u'>');
  for (QLabel* label : {Label1, Label2, Label3}) label->setText(mark);
}

void TDefineTypeForm::Type10BtnClick() { ChooseRow(Type10Btn, kType1); }

void TDefineTypeForm::Type20BtnClick() { ChooseRow(Type20Btn, kType2); }

void TDefineTypeForm::Type2XBtnClick() { ChooseRow(Type2XBtn, kType2X); }

void TDefineTypeForm::ChooseRow(TFlatButton* button, quint16 code) {
  Timer1.stop();
  for (TFlatButton* other : {Type10Btn, Type20Btn, Type2XBtn}) {
    if (other != button) other->hide();
  }
  FadeOut();
  FChosenType = code;
  accept();
}

void TDefineTypeForm::FadeOut() {
  // The dialog keeps painting during the fade but takes no input, so a second click
  // cannot choose again while the first choice fades out.
  FFading = true;
  for (int opacity = 255; opacity >= 0; --opacity) {
    QEventLoop pause;
    QTimer::singleShot(FFadeStepMs, &pause, &QEventLoop::quit);
    pause.exec(QEventLoop::ExcludeUserInputEvents);
    setWindowOpacity(opacity / 255.0);
  }
  FFading = false;
}

void TDefineTypeForm::closeEvent(QCloseEvent* event) {
  // The window manager's close request is not held back like mouse and keys are; a fading
  // dialog has already been answered.
  if (FFading) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TDefineTypeForm::FormClose() { Timer1.stop(); }

void TDefineTypeForm::done(int result) {
  FormClose();
  QDialog::done(result);
}

}  // namespace quor
