// The compression type dialog: rows, blinking mark, fade out and the chosen code.
#include "ui/type_dialog.h"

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

FlatButton* MakeTypeButton(QWidget* parent, const QString& name, const QString& caption, int top) {
  auto* button = new FlatButton(parent);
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

TypeDialog::TypeDialog(QWidget* parent)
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

  type10Button = MakeTypeButton(this, QStringLiteral("Type10Btn"), QStringLiteral("Type 1.0 - Denso, Generation 5, 6"),
                             kRowTops[0]);
  type20Button = MakeTypeButton(this, QStringLiteral("Type20Btn"), QStringLiteral("Type 2.0 - Aisin, Generation 5"),
                             kRowTops[1]);
  type2XButton = MakeTypeButton(this, QStringLiteral("Type2XBtn"), QStringLiteral("Type 2.X - Aisin, Generation 6"),
                             kRowTops[2]);
  type10Mark = MakeMarkLabel(this, QStringLiteral("Label1"), kRowTops[0]);
  type20Mark = MakeMarkLabel(this, QStringLiteral("Label2"), kRowTops[1]);
  type2XMark = MakeMarkLabel(this, QStringLiteral("Label3"), kRowTops[2]);

  blinkTimer.setInterval(600);
  connect(&blinkTimer, &QTimer::timeout, this, &TypeDialog::OnTick);
  connect(type10Button, &QAbstractButton::clicked, this, &TypeDialog::ChooseType10);
  connect(type20Button, &QAbstractButton::clicked, this, &TypeDialog::ChooseType20);
  connect(type2XButton, &QAbstractButton::clicked, this, &TypeDialog::ChooseType2X);
}

void TypeDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a real showing, not the window system re-exposing an already shown dialog.
  if (!event->spontaneous()) ShowMarks();
}

void TypeDialog::ShowMarks() {
  setWindowOpacity(1.0);
  for (FlatButton* button : {type10Button, type20Button, type2XButton}) button->show();
  for (QLabel* label : {type10Mark, type20Mark, type2XMark}) {
    label->setText(QStringLiteral(">>>"));
    label->hide();
  }
  for (FlatButton* button : {type10Button, type20Button, type2XButton}) button->setAccessibleDescription(QString());
  // The keyboard starts on the marked type, and a screen reader says why it is marked; the
  // ">>>" beside it is a picture to the eye only.
  FlatButton* marked = nullptr;
  QLabel* mark = nullptr;
  switch (markedType_) {
    case kType1: {
      marked = type10Button;
      mark = type10Mark;
      break;
    }
    case kType2: {
      marked = type20Button;
      mark = type20Mark;
      break;
    }
    case kType2X: {
      marked = type2XButton;
      mark = type2XMark;
      break;
    }
    default: break;
  }
  if (marked) {
    marked->setAccessibleDescription(markMeaning_);
    // Drawn as focus from the keyboard: the mark suggests this button.
    marked->setFocus(Qt::TabFocusReason);
    mark->show();
  } else {
    type10Button->setFocus(Qt::OtherFocusReason);
  }
  // A positive type blinks even when it is none of the three, which then shows no mark.
  if (markedType_ <= 0) return;
  blinkTimer.start();
  blinkPhase_ = 3;
}

void TypeDialog::OnTick() {
  blinkPhase_ = (blinkPhase_ + 1) % 4;
  const QString mark(blinkPhase_, u'>');
  for (QLabel* label : {type10Mark, type20Mark, type2XMark}) label->setText(mark);
}

void TypeDialog::ChooseType10() { ChooseRow(type10Button, kType1); }

void TypeDialog::ChooseType20() { ChooseRow(type20Button, kType2); }

void TypeDialog::ChooseType2X() { ChooseRow(type2XButton, kType2X); }

void TypeDialog::ChooseRow(FlatButton* button, quint16 code) {
  blinkTimer.stop();
  for (FlatButton* other : {type10Button, type20Button, type2XButton}) {
    if (other != button) other->hide();
  }
  FadeOut();
  chosenType_ = code;
  accept();
}

void TypeDialog::FadeOut() {
  // The dialog keeps painting during the fade but takes no input, so a second click
  // cannot choose again while the first choice fades out.
  fading_ = true;
  for (int opacity = 255; opacity >= 0; --opacity) {
    QEventLoop pause;
    QTimer::singleShot(fadeStepMs_, &pause, &QEventLoop::quit);
    pause.exec(QEventLoop::ExcludeUserInputEvents);
    setWindowOpacity(opacity / 255.0);
  }
  fading_ = false;
}

void TypeDialog::closeEvent(QCloseEvent* event) {
  // The window manager's close request is not held back like mouse and keys are; a fading
  // dialog has already been answered.
  if (fading_) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TypeDialog::StopBlinking() { blinkTimer.stop(); }

void TypeDialog::done(int result) {
  StopBlinking();
  QDialog::done(result);
}

}  // namespace quor
