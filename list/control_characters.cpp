// Control characters in names.
#include "list/control_characters.h"

#include <cstdio>

#include "engine/text/utf8.h"

namespace quor {

// Both functions scan single bytes for control characters, which is sound in UTF-8 because the
// bytes of a multi-byte character are all 0x80 or above.
std::optional<unsigned char> FirstControlCharacter(std::string_view text) {
  for (const char c : text) {
    if (IsControlCharacter(static_cast<unsigned char>(c))) return static_cast<unsigned char>(c);
  }
  return std::nullopt;
}

std::string EscapeControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    char32_t character = 0;
    const std::size_t length = c < 0x80 ? 1 : DecodeUtf8(text, i, character);
    char escaped[8];
    if (IsControlCharacter(c) || length == 0) {
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c));
      out += escaped;
    } else if (length > 0 && character >= 0x80 && character <= 0x9F) {
      std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(character));
      out += escaped;
    } else {
      out.append(text, i, length);
    }
    // A byte that does not decode is escaped alone and stepped over, so the loop moves on.
    i += length == 0 ? 1 : length;
  }
  return out;
}

}  // namespace quor
