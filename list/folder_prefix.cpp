// The folder prefix of "Add File(s) in Folder".
#include "list/folder_prefix.h"

#include "list/control_characters.h"

namespace quor {

std::string NormalizeFolderPrefix(std::string_view typed) {
  std::string prefix(typed);
  for (char& c : prefix) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '\\') c = '/';
  }
  return prefix;
}

std::optional<FolderPrefixFault> FindFolderPrefixFault(std::string_view prefix, CodePage codePage) {
  if (prefix.empty()) return std::nullopt;
  if (auto problem = EncodingProblem(prefix, codePage)) return FolderPrefixFault{PrefixFault::kNotInCodePage, *problem};
  if (prefix.front() == '/') return FolderPrefixFault{PrefixFault::kAbsolute, {}};
  for (const char c : prefix) {
    if (IsControlCharacter(static_cast<unsigned char>(c))) return FolderPrefixFault{PrefixFault::kControlCharacter, {}};
    if (std::string_view("<>:\"|?*").find(c) != std::string_view::npos) {
      return FolderPrefixFault{PrefixFault::kForbiddenCharacter, std::string(1, c)};
    }
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = prefix.find('/', start);
    const std::string_view part = prefix.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty()) return FolderPrefixFault{PrefixFault::kEmptyFolderName, {}};
    if (part == "." || part == "..") return FolderPrefixFault{PrefixFault::kLeavesOutputFolder, std::string(part)};
    if (part.back() == ' ' || part.back() == '.') return FolderPrefixFault{PrefixFault::kEndsInBlankOrDot, std::string(part)};
    if (slash == std::string_view::npos) return std::nullopt;
    start = slash + 1;
  }
}

std::string DescribeFolderPrefixFault(const FolderPrefixFault& fault) {
  switch (fault.kind) {
    case PrefixFault::kNotInCodePage:
      return fault.detail;
    case PrefixFault::kAbsolute:
      return "is an absolute path; the folder must lie inside the output folder";
    case PrefixFault::kControlCharacter:
      return "holds a control character, which a folder name cannot hold";
    case PrefixFault::kForbiddenCharacter:
      return "holds \"" + fault.detail + "\", which a folder name cannot hold";
    case PrefixFault::kEmptyFolderName:
      return "has an empty folder name (a leading, trailing or doubled \"/\")";
    case PrefixFault::kLeavesOutputFolder:
      return "has the folder name \"" + fault.detail + "\", which leaves the output folder";
    case PrefixFault::kEndsInBlankOrDot:
      return "has a folder name that ends in a blank or a dot";
  }
  return {};
}

std::optional<std::string> FolderPrefixProblem(std::string_view prefix, CodePage codePage) {
  const std::optional<FolderPrefixFault> fault = FindFolderPrefixFault(prefix, codePage);
  if (!fault) return std::nullopt;
  return DescribeFolderPrefixFault(*fault);
}

}  // namespace quor
