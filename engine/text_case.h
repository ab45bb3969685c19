// Upper-casing of file names for entry names and data file names.
#pragma once

#include <string>
#include <string_view>

namespace quor {

// Upper-cases `text` (UTF-8): ASCII letters, and the Latin and Cyrillic letters of the
// Western and Cyrillic ANSI code pages. Other characters, and bytes that are not valid
// UTF-8, are kept as they are. The result does not depend on the machine's locale.
std::string UpperCase(std::string_view text);

// Decodes the UTF-8 sequence at `s[i]` into `cp`; gives its length, or 0 when the bytes
// there are not a UTF-8 sequence.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp);

// Appends the UTF-8 bytes of `cp` to `out`.
void EncodeUtf8(char32_t cp, std::string& out);

// The file name of `path` (after the last folder separator), as it stands.
std::string_view FileNameOf(std::string_view path);

// The extension of a file name, from its last "." on, the dot included; empty without one.
std::string_view ExtensionOf(std::string_view fileName);

}  // namespace quor
