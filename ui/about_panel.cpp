// Contents of the About panel.
#include "ui/about_panel.h"

#include <QLabel>

#include "ui/pictures.h"

namespace quor {

TAboutPanel::TAboutPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("AboutPanel"));
  setFixedSize(177, 177);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setAutoFillBackground(true);

  CreditLabel = new QLabel(QStringLiteral("Quor Compressor by Velmaroot"), this);
  CreditLabel->setObjectName(QStringLiteral("CreditLabel"));
  CreditLabel->setGeometry(1, 10, 175, 20);
  CreditLabel->setAlignment(Qt::AlignCenter);
  QFont small = CreditLabel->font();
  small.setPixelSize(10);
  CreditLabel->setFont(small);

  PictureImage = new QLabel(this);
  PictureImage->setObjectName(QStringLiteral("PictureImage"));
  PictureImage->setGeometry((177 - 73) / 2, 52, 73, 76);
  PictureImage->setPixmap(pictures::AboutPicture());

  CompatibleLabel = new QLabel(QStringLiteral("AISIN  and DENSO compatible"), this);
  CompatibleLabel->setObjectName(QStringLiteral("CompatibleLabel"));
  CompatibleLabel->setGeometry(1, 146, 175, 20);
  CompatibleLabel->setAlignment(Qt::AlignCenter);
  hide();
}

}  // namespace quor
