// Upper-casing of file names.
#include "engine/text/text_case.h"

#include "engine/text/utf8.h"

namespace quor {

namespace {

// Upper case of the letters that the Western and Cyrillic ANSI code pages hold, fixed here
// rather than taken from the C library's locale so that the same file gives the same entry
// name on every machine. Within each of the two code pages the upper case of a letter is a
// letter of the same code page (ÿ gives Ÿ, ё gives Ё), so upper-casing never takes a name out
// of the code page its index stores it in.
char32_t UpperLetter(char32_t cp) {
  if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;                 // Latin-1: à..þ
  if (cp == 0xFF) return 0x178;                                                  // ÿ
  if (cp >= 0x100 && cp <= 0x137 && cp % 2 == 1) return cp - 1;                  // Latin Extended-A pairs
  if (cp >= 0x139 && cp <= 0x148 && cp % 2 == 0) return cp - 1;
  if (cp >= 0x14A && cp <= 0x177 && cp % 2 == 1) return cp - 1;
  if (cp == 0x17A || cp == 0x17C || cp == 0x17E) return cp - 1;
  if (cp >= 0x430 && cp <= 0x44F) return cp - 0x20;                              // Cyrillic а..я
  if (cp >= 0x450 && cp <= 0x45F) return cp - 0x50;                              // ѐ..џ
  if (cp == 0x491) return 0x490;                                                 // ґ
  return cp;
}

}  // namespace

std::string UpperCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 'a' + 'A');
      ++i;
      continue;
    }
    char32_t cp = 0;
    const std::size_t len = DecodeUtf8(text, i, cp);
    if (len <= 1) {
      out += c;  // ASCII other than a-z, or a byte that is not UTF-8
      ++i;
      continue;
    }
    AppendUtf8(UpperLetter(cp), out);
    i += len;
  }
  return out;
}

std::string_view FileNameOf(std::string_view path) {
#ifdef _WIN32
  const std::size_t slash = path.find_last_of("/\\");
#else
  const std::size_t slash = path.rfind('/');  // a backslash is an ordinary character here
#endif
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view ExtensionOf(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  return dot == std::string_view::npos ? std::string_view{} : fileName.substr(dot);
}

}  // namespace quor
