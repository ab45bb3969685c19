// The user locale's string comparison, which orders the file list and so the entries of 05.CMP:
// ICU's collation where the system has none of its own to offer, the system's own
// (CompareStringEx) on Windows.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/text/code_page.h"

namespace quor {

class Collation {
 public:
  // The order of `locale` ("ru", "en_US", "de-DE"). Throws quor::Error for a locale the
  // collation library does not know.
  explicit Collation(std::string_view locale);

  // Compares two UTF-8 texts: letters by the locale's alphabet first, regardless of case and
  // accents; then accents; then case, lower before upper. Gives -1, 0 or +1. Any thread may
  // call it.
  int Compare(std::string_view a, std::string_view b) const;

  const std::string& locale() const { return locale_; }

 private:
  struct Comparer;  // the library's collator
  std::string locale_;
  std::shared_ptr<const Comparer> comparer_;  // shared by copies: it never changes
};

// The locale whose order a list of entry names held in `codePage` follows: Russian for the
// Cyrillic code page, English for the Western one.
constexpr std::string_view LocaleOfCodePage(CodePage codePage) {
  return codePage == CodePage::kCyrillic ? "ru" : "en";
}

}  // namespace quor
