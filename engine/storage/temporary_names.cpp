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
  // The size is tested first: it keeps the index in range and demands a role of at least one
  // character, since all_of below is true for an empty one. With a token of 12, "0123456789ab-7"
  // (14 characters) goes on and "0123456789ab-" (13) does not.
  if (fileName.size() <= kTokenLength + 1 || fileName[kTokenLength] != '-') return false;
  const std::string_view token = fileName.substr(0, kTokenLength);
  const std::string_view role = fileName.substr(kTokenLength + 1);
  const bool number = std::all_of(role.begin(), role.end(), IsDigit);
  return std::all_of(token.begin(), token.end(), IsHexDigit) &&
         (number || role == kIndexRole || role == kJournalRole);
}

}  // namespace quor
