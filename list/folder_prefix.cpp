// The folder prefix of "Add File(s) in Folder".
#include "list/folder_prefix.h"

#include "list/control_characters.h"

namespace quor {

// Brings a typed prefix into the form entry names use, then reports the first fault found in it.
// FindFolderPrefixFault splits at "/" only and does not refuse a backslash, so it expects text
// that NormalizeFolderPrefix has already converted.
std::string NormalizeFolderPrefix(std::string_view typed) {
  std::string prefix(typed);
  for (char& c : prefix) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '\\') c = '/';
  }
  return prefix;
}

std::optional<FolderPrefixFault> FindFolderPrefixFault(std::string_view prefix, CodePage codePage) {
  // No prefix is no fault; the return also keeps front() below from reading an empty view.
  if (prefix.empty()) return std::nullopt;
  if (const auto fault = FindEncodingFault(prefix, codePage)) return FolderPrefixFault{PrefixFault::kNotInCodePage, {}, *fault, codePage};
  if (prefix.front() == '/') return FolderPrefixFault{PrefixFault::kAbsolute, {}, {}};
  for (const char c : prefix) {
    if (IsControlCharacter(static_cast<unsigned char>(c))) return FolderPrefixFault{PrefixFault::kControlCharacter, {}, {}};
    if (std::string_view("<>:\"|?*").find(c) != std::string_view::npos) {
      return FolderPrefixFault{PrefixFault::kForbiddenCharacter, std::string(1, c), {}};
    }
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = prefix.find('/', start);
    const std::string_view part = prefix.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    // "A//B" and "A/" both end here: the first has nothing between its slashes, the second nothing
    // after its last.
    if (part.empty()) return FolderPrefixFault{PrefixFault::kEmptyFolderName, {}, {}};
    if (part == "." || part == "..") return FolderPrefixFault{PrefixFault::kLeavesOutputFolder, std::string(part), {}};
    // The part is not empty here, so back() is valid, and "." and ".." have already been given
    // their own reason.
    if (part.back() == ' ' || part.back() == '.') return FolderPrefixFault{PrefixFault::kEndsInBlankOrDot, std::string(part), {}};
    if (slash == std::string_view::npos) return std::nullopt;
    start = slash + 1;
  }
}

}  // namespace quor
