// quor_screenshots: pictures of the window in both languages, saved into a folder; what
// scripts/screenshots.sh runs under a virtual display.
#include <QApplication>
#include <QStringList>

#include <cstdio>

#include "tests/gui/screenshot_session.h"
#include "ui/application_title.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Velmaroot"));
  QApplication::setApplicationName(quor::ApplicationTitle());
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() != 2) {
    std::fputs("Usage: quor_screenshots FOLDER\n", stderr);
    return 2;
  }
  return quor::ScreenshotSession(arguments[1]).Run();
}
