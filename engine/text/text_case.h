// Upper-casing of file names for entry names and data file names.
#pragma once

#include <string>
#include <string_view>

namespace quor {

// Upper-cases `text` (UTF-8): ASCII letters, and the Latin and Cyrillic letters of the
// Western and Cyrillic ANSI code pages. Other characters, and bytes that are not valid
// UTF-8, are kept as they are. The result does not depend on the machine's locale.
std::string UpperCase(std::string_view text);

// The file name of `path` (after the last folder separator), as it stands.
std::string_view FileNameOf(std::string_view path);

// The extension of a file name, from its last "." on, the dot included; empty without one.
std::string_view ExtensionOf(std::string_view fileName);

}  // namespace quor
