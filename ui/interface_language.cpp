// The interface language.
#include "ui/interface_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <utility>

namespace quor {

// Loads both translations once, on the first call; after that a call only installs or removes
// those that loaded.
void InstallLanguage(qint32 language) {
  // Static because the application keeps just a pointer to an installed translator, which must
  // therefore outlive this call.
  static QTranslator window;
  static QTranslator toolkit;
  static const bool windowLoaded = window.load(QStringLiteral(":/i18n/quor_ru.qm"));
  static const bool toolkitLoaded =
      toolkit.load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  for (const auto& [translator, loaded] : {std::pair{&window, windowLoaded}, std::pair{&toolkit, toolkitLoaded}}) {
    if (!loaded) continue;
    if (language == 0) {
      QCoreApplication::removeTranslator(translator);
    } else {
      QCoreApplication::installTranslator(translator);
    }
  }
}

}  // namespace quor
