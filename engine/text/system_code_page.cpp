// The code page of entry names that follows the system's language.
#include "engine/text/system_code_page.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace quor {
namespace {

// ISO 639-1 codes of the languages whose alphabets code page 1251 was made for.
constexpr std::array<std::string_view, 6> kCyrillicLanguages = {"ru", "uk", "be", "bg", "sr", "mk"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower;
}

// True when one of the name's parts after the language is the Latin script: the "@latin"
// modifier of an environment locale, or the "Latn" subtag of BCP 47 and of Qt's names.
bool AsksForLatin(std::string_view lowerName) {
  std::size_t start = 0;
  while (start < lowerName.size()) {
    const std::size_t end = std::min(lowerName.find_first_of("_-.@", start + 1), lowerName.size());
    const std::string_view part = lowerName.substr(start, end - start);
    if (part == "@latin" || part == "_latn" || part == "-latn") return true;
    start = end;
  }
  return false;
}

}  // namespace

CodePage CodePageOfAnsiCodePage(unsigned ansiCodePage) {
  return ansiCodePage == 1251 ? CodePage::kCyrillic : CodePage::kWestern;
}

CodePage CodePageOfLocaleName(std::string_view name) {
  const std::string lower = Lower(name);
  const std::string_view language = std::string_view(lower).substr(0, lower.find_first_of("_-.@"));
  const bool cyrillicLanguage =
      std::find(kCyrillicLanguages.begin(), kCyrillicLanguages.end(), language) != kCyrillicLanguages.end();
  return cyrillicLanguage && !AsksForLatin(lower) ? CodePage::kCyrillic : CodePage::kWestern;
}

CodePage SystemCodePage() {
#ifdef _WIN32
  return CodePageOfAnsiCodePage(GetACP());
#else
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return CodePageOfLocaleName(value);
  }
  return kDefaultCodePage;
#endif
}

}  // namespace quor
