// The language of the toolkit's own texts.
#include "ui/toolkit_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace quor {

// Switches Qt's own texts by installing or removing one Russian translator, which is static
// because the application keeps only a pointer to it.
void SetToolkitLanguage(qint32 language) {
  static QTranslator russian;
  // Tried on the first call only; a failure is remembered, and every later call does nothing.
  static const bool loaded =
      russian.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  if (!loaded) return;
  if (language == 0) {
    QCoreApplication::removeTranslator(&russian);
  } else {
    QCoreApplication::installTranslator(&russian);
  }
}

}  // namespace quor
