// Contents of the About panel.
#include "ui/about_panel.h"

#include <QEvent>
#include <QLabel>

#include "ui/caption.h"
#include "ui/language_texts.h"
#include "ui/pictures.h"

namespace quor {

// Builds a fixed 177 by 177 panel of child labels at set pixel positions, then keeps its
// accessible names in the current language. The visible texts are set once in the constructor;
// Retranslate sets the names, first near the constructor's end, when picture_ exists, and later
// from changeEvent.
AboutPanel::AboutPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("aboutPanel"));
  setFixedSize(177, 177);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setAutoFillBackground(true);

  creditLabel_ = new QLabel(QStringLiteral("Quor Compressor by Velmaroot"), this);
  creditLabel_->setObjectName(QStringLiteral("creditLabel"));
  // The frame is one pixel wide, so a label at x = 1 with width 175 fills the inside and centres
  // its text in the panel.
  creditLabel_->setGeometry(1, 10, 175, 20);
  creditLabel_->setAlignment(Qt::AlignCenter);
  QFont small = creditLabel_->font();
  small.setPixelSize(10);
  creditLabel_->setFont(small);

  versionLabel_ = new QLabel(QStringLiteral("Version " QUOR_VERSION), this);
  versionLabel_->setObjectName(QStringLiteral("versionLabel"));
  versionLabel_->setGeometry(1, 30, 175, 16);
  versionLabel_->setAlignment(Qt::AlignCenter);
  versionLabel_->setFont(small);

  picture_ = new QLabel(this);
  picture_->setObjectName(QStringLiteral("picture"));
  picture_->setGeometry((177 - 73) / 2, 52, 73, 76);
  picture_->setPixmap(pictures::AboutPicture());

  compatibleLabel_ = new QLabel(QStringLiteral("AISIN  and DENSO compatible"), this);
  compatibleLabel_->setObjectName(QStringLiteral("compatibleLabel"));
  compatibleLabel_->setGeometry(1, 146, 175, 20);
  compatibleLabel_->setAlignment(Qt::AlignCenter);
  Retranslate();
  // An explicit hide keeps the panel from appearing together with its parent.
  hide();
}

void AboutPanel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QFrame::changeEvent(event);
}

void AboutPanel::Retranslate() {
  const LanguageTexts texts = LanguageTexts::Translated();
  picture_->setAccessibleName(texts.aboutPictureName);
  // Named as the menu command that opens it.
  setAccessibleName(PlainCaption(texts.aboutAction));
}

}  // namespace quor
