// Paths and text.
#include "engine/text/path_text.h"

namespace quor {

namespace {

// Carries text between strings and paths through char8_t, which std::filesystem takes as UTF-8
// whatever the system's narrow encoding is; FromU8 copies the bytes unchanged.
std::string FromU8(const std::u8string& text) { return std::string(text.begin(), text.end()); }

}  // namespace

std::filesystem::path PathFromText(std::string_view utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathText(const std::filesystem::path& path) { return FromU8(path.u8string()); }

std::string GenericPathText(const std::filesystem::path& path) { return FromU8(path.generic_u8string()); }

}  // namespace quor
