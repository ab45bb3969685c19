// Paths and text. Text inside the program is UTF-8 on every system; a path holds the name in
// the system's own form (bytes on Linux, UTF-16 on Windows). Every string that becomes a path,
// and every path that becomes a string, goes through this pair, never through the implicit
// conversions, which on Windows use the ANSI code page and garble or lose other names.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quor {

std::filesystem::path PathFromText(std::string_view utf8);
std::string PathText(const std::filesystem::path& path);
// As PathText, with "/" between the names on every system (for the commit journal).
std::string GenericPathText(const std::filesystem::path& path);

}  // namespace quor
