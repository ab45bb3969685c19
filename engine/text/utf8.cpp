// UTF-8 one character at a time.
#include "engine/text/utf8.h"

namespace quor {

// Converts between UTF-8 bytes and code points, one character per call. DecodeUtf8 takes the
// length from the lead byte, gathers six bits from each following byte and judges the finished
// value last; AppendUtf8 picks the length from the value's range. The caller must keep `i` below
// the text's size and use `character` only when the length is not 0, since a failed decode can
// leave a partial value in it.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& character) {
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  char32_t smallest = 0;  // below this the sequence is an over-long form of a shorter one
  if (lead < 0x80) {
    character = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    smallest = 0x80;
    character = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    smallest = 0x800;
    character = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    smallest = 0x10000;
    character = lead & 0x07;
  } else {
    return 0;
  }
  // `i` is below the size, so the subtraction cannot wrap.
  if (length > text.size() - i) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    character = (character << 6) | (b & 0x3F);
  }
  // The bytes C0 80 decode to 0, which is below 0x80, so this longer spelling of NUL is refused.
  if (character < smallest || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) return 0;
  return length;
}

void AppendUtf8(char32_t character, std::string& out) {
  if (character < 0x80) {
    out += static_cast<char>(character);
  } else if (character < 0x800) {
    out += static_cast<char>(0xC0 | (character >> 6));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    // U+20AC becomes E2 82 AC: the top four bits, then six and six.
    out += static_cast<char>(0xE0 | (character >> 12));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (character >> 18));
    out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (character & 0x3F));
  }
}

}  // namespace quor
