// Recognising the names a run writes under.
#include "engine/storage/temporary_names.h"

#include <algorithm>

namespace quor {

namespace {

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsTemporaryName(std::string_view fileName) {
  const std::string_view suffix = kTemporarySuffix;
  if (!fileName.ends_with(suffix)) return false;
  fileName.remove_suffix(suffix.size());
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  std::string_view token = fileName.substr(dot + 1);
  const std::size_t dash = token.find('-');
  if (dash != std::string_view::npos) {
    const std::string_view number = token.substr(dash + 1);
    if (number.empty() || !std::all_of(number.begin(), number.end(), IsDigit)) return false;
    token = token.substr(0, dash);
  }
  return token.size() == kTokenLength && std::all_of(token.begin(), token.end(), IsHexDigit);
}

}  // namespace quor
