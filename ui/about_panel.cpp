// Contents of the About panel.
#include "ui/about_panel.h"

#include <QLabel>

#include "ui/pictures.h"

namespace quor {

AboutPanel::AboutPanel(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("AboutPanel"));
  setFixedSize(177, 177);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  setAutoFillBackground(true);

  creditLabel = new QLabel(QStringLiteral("Quor Compressor by Velmaroot"), this);
  creditLabel->setObjectName(QStringLiteral("CreditLabel"));
  creditLabel->setGeometry(1, 10, 175, 20);
  creditLabel->setAlignment(Qt::AlignCenter);
  QFont small = creditLabel->font();
  small.setPixelSize(10);
  creditLabel->setFont(small);

  versionLabel = new QLabel(QStringLiteral("Version " QUOR_VERSION), this);
  versionLabel->setObjectName(QStringLiteral("VersionLabel"));
  versionLabel->setGeometry(1, 30, 175, 16);
  versionLabel->setAlignment(Qt::AlignCenter);
  versionLabel->setFont(small);

  picture = new QLabel(this);
  picture->setObjectName(QStringLiteral("PictureImage"));
  picture->setGeometry((177 - 73) / 2, 52, 73, 76);
  picture->setPixmap(pictures::AboutPicture());

  compatibleLabel = new QLabel(QStringLiteral("AISIN  and DENSO compatible"), this);
  compatibleLabel->setObjectName(QStringLiteral("CompatibleLabel"));
  compatibleLabel->setGeometry(1, 146, 175, 20);
  compatibleLabel->setAlignment(Qt::AlignCenter);
  hide();
}

}  // namespace quor
