// The compression type dialog: rows, blinking mark, fade out and the chosen code.
#include "ui/type_dialog.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPropertyAnimation>
#include <QShowEvent>

#include "engine/format/cmp_format.h"
#include "ui/flat_button.h"
#include "ui/language_texts.h"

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
  // A white focus ring: above 8:1 against the face at rest and under the mouse.
  button->SetColours({QColor(0x38, 0x4E, 0x77), QColor(0x1F, 0x2B, 0x41), QColor(0x6D, 0x90, 0xB8), QColor(0xC0, 0xD5, 0xE6),
                      Qt::white, Qt::white});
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
  setObjectName(QStringLiteral("typeDialog"));
  setModal(true);
  setFixedSize(503, 252);
  setFont(Font({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")}, 11, false));
  // The window colour (white on most systems), not the grey of dialogs.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Base));
  setPalette(palette);
  setAutoFillBackground(true);

  type10Button_ = MakeTypeButton(this, QStringLiteral("type10Button"), QStringLiteral("Type 1.0 - Denso, Generation 5, 6"),
                                 kRowTops[0]);
  type20Button_ = MakeTypeButton(this, QStringLiteral("type20Button"), QStringLiteral("Type 2.0 - Aisin, Generation 5"),
                                 kRowTops[1]);
  type2XButton_ = MakeTypeButton(this, QStringLiteral("type2XButton"), QStringLiteral("Type 2.X - Aisin, Generation 6"),
                                 kRowTops[2]);
  type10Mark_ = MakeMarkLabel(this, QStringLiteral("type10Mark"), kRowTops[0]);
  type20Mark_ = MakeMarkLabel(this, QStringLiteral("type20Mark"), kRowTops[1]);
  type2XMark_ = MakeMarkLabel(this, QStringLiteral("type2XMark"), kRowTops[2]);

  blinkTimer_.setObjectName(QStringLiteral("blinkTimer"));
  blinkTimer_.setInterval(600);
  connect(&blinkTimer_, &QTimer::timeout, this, &TypeDialog::StepBlink);
  connect(type10Button_, &QAbstractButton::clicked, this, [this] { ChooseRow(type10Button_, kType1); });
  connect(type20Button_, &QAbstractButton::clicked, this, [this] { ChooseRow(type20Button_, kType2); });
  connect(type2XButton_, &QAbstractButton::clicked, this, [this] { ChooseRow(type2XButton_, kType2X); });

  // The opacity falls evenly from full to none.
  fade_ = new QPropertyAnimation(this, "windowOpacity", this);
  fade_->setObjectName(QStringLiteral("fade"));
  fade_->setStartValue(1.0);
  fade_->setEndValue(0.0);
  connect(fade_, &QPropertyAnimation::finished, this, &TypeDialog::FinishFade);
  Retranslate();
}

void TypeDialog::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QDialog::changeEvent(event);
}

void TypeDialog::Retranslate() {
  const LanguageTexts texts = LanguageTexts::Translated();
  setWindowTitle(texts.selectType);
  markMeaning_ = texts.markedTypeMeaning;
  // The ">>>" is a picture to the eye; a screen reader that comes upon it hears what it means.
  for (QLabel* mark : {type10Mark_, type20Mark_, type2XMark_}) mark->setAccessibleName(markMeaning_);
  for (FlatButton* button : {type10Button_, type20Button_, type2XButton_}) {
    if (!button->accessibleDescription().isEmpty()) button->setAccessibleDescription(markMeaning_);
  }
}

void TypeDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Only a real showing, not the window system re-exposing an already shown dialog.
  if (event->spontaneous()) return;
  ShowMarks();
  // The dialog takes the keyboard as it appears, so that a type can be chosen with the keys at
  // once: not every window system hands it over from the window that opened the dialog.
  activateWindow();
}

void TypeDialog::ShowMarks() {
  fade_->stop();
  setWindowOpacity(1.0);
  for (FlatButton* button : {type10Button_, type20Button_, type2XButton_}) button->show();
  for (QLabel* label : {type10Mark_, type20Mark_, type2XMark_}) {
    label->setText(QStringLiteral(">>>"));
    label->hide();
  }
  for (FlatButton* button : {type10Button_, type20Button_, type2XButton_}) button->setAccessibleDescription(QString());
  // The keyboard starts on the marked type, and a screen reader says why it is marked; the
  // ">>>" beside it is a picture to the eye only.
  FlatButton* marked = nullptr;
  QLabel* mark = nullptr;
  switch (markedType_) {
    case kType1: {
      marked = type10Button_;
      mark = type10Mark_;
      break;
    }
    case kType2: {
      marked = type20Button_;
      mark = type20Mark_;
      break;
    }
    case kType2X: {
      marked = type2XButton_;
      mark = type2XMark_;
      break;
    }
    default: break;
  }
  // The keyboard starts on the button the mark suggests, or else on the first.
  if (marked) {
    marked->setAccessibleDescription(markMeaning_);
    marked->setFocus(Qt::TabFocusReason);
    mark->show();
  } else {
    type10Button_->setFocus(Qt::TabFocusReason);
  }
  // A positive type blinks even when it is none of the three, which then shows no mark.
  if (markedType_ <= 0) return;
  blinkTimer_.start();
  blinkPhase_ = 3;
}

void TypeDialog::StepBlink() {
  blinkPhase_ = (blinkPhase_ + 1) % 4;
  const QString mark(blinkPhase_, u'>');
  for (QLabel* label : {type10Mark_, type20Mark_, type2XMark_}) label->setText(mark);
}

void TypeDialog::ChooseRow(FlatButton* button, quint16 code) {
  if (fade_->state() == QAbstractAnimation::Running) return;
  blinkTimer_.stop();
  for (FlatButton* other : {type10Button_, type20Button_, type2XButton_}) {
    if (other != button) other->hide();
  }
  fadingType_ = code;
  if (fadeMs_ <= 0) {
    setWindowOpacity(0.0);
    FinishFade();
    return;
  }
  fade_->setDuration(fadeMs_);
  fade_->start();
}

void TypeDialog::FinishFade() {
  chosenType_ = fadingType_;
  accept();
}

void TypeDialog::keyPressEvent(QKeyEvent* event) {
  // A fading dialog has been answered: Escape no longer takes the choice back.
  if (fade_->state() == QAbstractAnimation::Running) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TypeDialog::closeEvent(QCloseEvent* event) {
  // Nor does the window manager's close request.
  if (fade_->state() == QAbstractAnimation::Running) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TypeDialog::done(int result) {
  blinkTimer_.stop();
  QDialog::done(result);
}

}  // namespace quor
