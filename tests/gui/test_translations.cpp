// The window's translations: every English text of the source has its Russian one, built into
// the program, and the translation file holds no text that is unfinished or no longer used.
#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>

#include "ui/interface_language.h"
#include "ui/language_texts.h"

class TestTranslations : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { quor::InstallLanguage(0); }

  void everyTextHasItsRussianOne() {
    quor::InstallLanguage(1);
    QStringList untranslated;
    for (const char* english : quor::LanguageTexts::EnglishSources()) {
      if (QCoreApplication::translate("LanguageTexts", english) == QString::fromUtf8(english)) {
        untranslated << QString::fromUtf8(english);
      }
    }
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(u'\n')));
    quor::InstallLanguage(0);
    QCOMPARE(QCoreApplication::translate("LanguageTexts", "&File"), QStringLiteral("&File"));
  }

  // What update_translations would change: a text of the source that the file lacks, one that
  // the source no longer has, or one whose translation is still to be done.
  void theTranslationFileFollowsTheSource() {
    QFile ts(QStringLiteral(QUOR_TS_FILE));
    QVERIFY(ts.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&ts);
    QSet<QString> inFile;
    QStringList unfinished;
    QString source;
    while (!xml.atEnd() && !xml.hasError()) {
      if (xml.readNext() != QXmlStreamReader::StartElement) continue;
      if (xml.name() == u"source") {
        source = xml.readElementText();
        inFile << source;
      } else if (xml.name() == u"translation") {
        const QString type = xml.attributes().value(QStringLiteral("type")).toString();
        if (!type.isEmpty() || xml.readElementText().isEmpty()) unfinished << source;
      }
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY2(unfinished.isEmpty(), qPrintable(unfinished.join(u'\n')));
    QSet<QString> inSource;
    for (const char* english : quor::LanguageTexts::EnglishSources()) inSource << QString::fromUtf8(english);
    QCOMPARE(inFile, inSource);
  }
};

QTEST_MAIN(TestTranslations)
#include "test_translations.moc"
