// The ANSI code pages in which 05.CMP holds entry names, one byte per character: the units
// read their names that way. File names here are UTF-8; the index's bytes are converted to and
// from them only where the index is written and read. Upper-casing (text_case.h) keeps a name
// inside its code page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quor {

enum class CodePage {
  kWestern = 1252,   // Windows-1252: Western European names, the default
  kCyrillic = 1251,  // Windows-1251: Cyrillic names, for units with a Russian interface
};

inline constexpr CodePage kDefaultCodePage = CodePage::kWestern;

// The code page of a number as the user gives it (the command line's --code-page, the
// window's stored setting "CodePage"): 1252 or 1251; nullopt for any other.
std::optional<CodePage> CodePageOfNumber(long number);

inline int NumberOf(CodePage codePage) { return static_cast<int>(codePage); }

// The first character of `utf8` that keeps it from being encoded in `codePage`.
struct EncodingFault {
  bool notUtf8 = false;    // `character` is a byte that is not UTF-8, not a character the code page lacks
  char32_t character = 0;

  bool operator==(const EncodingFault&) const = default;
};

// The first fault of `utf8` in `codePage`, or nullopt when all of it can be encoded.
std::optional<EncodingFault> FindEncodingFault(std::string_view utf8, CodePage codePage);

// Why `utf8` cannot be encoded in `codePage`, naming the first character the code page lacks:
// "holds \"Ж\" (U+0416), which code page 1252 cannot hold", or "holds the byte 0xE9, which
// is not UTF-8". nullopt when all of it can be encoded.
std::optional<std::string> EncodingProblem(std::string_view utf8, CodePage codePage);

// `utf8` in `codePage`. Throws quor::Error with the EncodingProblem.
std::string EncodeText(std::string_view utf8, CodePage codePage);

// `bytes` of `codePage` in UTF-8. Every byte decodes: the few byte values the code page leaves
// undefined become the control characters of the same number, as Windows decodes them, so
// that encoding the result gives `bytes` back.
std::string DecodeText(std::string_view bytes, CodePage codePage);

}  // namespace quor
