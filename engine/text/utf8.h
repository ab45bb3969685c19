// UTF-8, the encoding of file names here, one character at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quor {

// Decodes the UTF-8 sequence at `text[i]` into `character`; gives its length in bytes, or 0
// when the bytes there are not UTF-8 (a stray continuation byte, a cut sequence, an
// over-long form, a surrogate or a value past U+10FFFF).
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t& character);

// Appends `character` to `out` in UTF-8.
void AppendUtf8(char32_t character, std::string& out);

}  // namespace quor
