// File names that no entry name can carry, in the window's words.
#include "app/unusable_name_text.h"

#include "app/file_system_path.h"
#include "engine/text/text_case.h"
#include "engine/text/utf8.h"

namespace quor {
namespace {

// The number is padded to at least `digits` and never cut, and only it is put in upper case, not
// the prefix: 0x1f with two digits gives 0x1F, 0x416 with four gives U+0416.
QString Code(const char* prefix, char32_t value, int digits) {
  return QLatin1StringView(prefix) + QStringLiteral("%1").arg(static_cast<uint>(value), digits, 16, QLatin1Char('0')).toUpper();
}

// Goes through UTF-8 because a character above U+FFFF takes two QChars.
QString Character(char32_t character) {
  std::string utf8;
  AppendUtf8(character, utf8);
  return QString::fromStdString(utf8);
}

CodePage OtherCodePage(CodePage codePage) {
  return codePage == CodePage::kWestern ? CodePage::kCyrillic : CodePage::kWestern;
}

// Why the file's name cannot be an entry name; with `pointToOther`, a character that the other
// code page holds is followed by where to choose it.
QString Why(const LanguageTexts& t, const SourceProblem& p, bool pointToOther) {
  switch (p.fault) {
    case SourceFault::kNotInCodePage: {
      QString why = t.unusableNameNotInCodePage.arg(Character(p.character), Code("U+", p.character, 4))
                        .arg(NumberOf(p.codePage));
      std::string utf8;
      AppendUtf8(p.character, utf8);
      const CodePage other = OtherCodePage(p.codePage);
      // The hint is added only if the other code page can hold the character; one that neither
      // holds gets the plain reason.
      if (pointToOther && !FindEncodingFault(utf8, other)) why += u' ' + t.choiceOfCodePage.arg(NumberOf(other));
      return why;
    }
    case SourceFault::kNotUtf8: return t.unusableNameNotUtf8.arg(Code("0x", p.character, 2));
    case SourceFault::kControlCharacter: return t.unusableNameControlCharacter.arg(Code("0x", p.character, 2));
    case SourceFault::kSeparatorInName:
      return (p.character == U':' ? t.unusableNameDriveSeparator : t.unusableNameFolderSeparator).arg(Character(p.character));
    // With no reason for the fault, UnusableNameText leaves out the second line.
    default: return {};
  }
}

}  // namespace

// Shows the file's name without its folder, unlike LeftWithCodePageText, which gives whole paths
// and no hint to the other code page.
QString UnusableNameText(const LanguageTexts& texts, const SourceProblem& problem) {
  const QString name = FromFileSystemPath(std::string(FileNameOf(problem.path)));
  const QString why = Why(texts, problem, true);
  return texts.unusableName + name + (why.isEmpty() ? QString() : u'\n' + why);
}

QString LeftWithCodePageText(const LanguageTexts& texts, CodePage codePage, const std::vector<SourceProblem>& left,
                             std::size_t shown) {
  QString text = texts.leftWithCodePage.arg(NumberOf(codePage));
  for (std::size_t i = 0; i < left.size() && i < shown; ++i) {
    text += u'\n' + FromFileSystemPath(left[i].path) + QStringLiteral(": ") + Why(texts, left[i], false);
  }
  // With 25 files and `shown` 20, twenty lines are followed by one that says 5 more.
  if (left.size() > shown) text += u'\n' + texts.moreFiles.arg(left.size() - shown);
  return text;
}

}  // namespace quor
