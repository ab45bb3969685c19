// The folder prefix of "Add File(s) in Folder".
#include "list/folder_prefix.h"

namespace quor {

std::string NormalizeFolderPrefix(std::string_view typed) {
  std::string prefix(typed);
  for (char& c : prefix) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c == '\\') c = '/';
  }
  return prefix;
}

std::optional<std::string> FolderPrefixProblem(std::string_view prefix, CodePage codePage) {
  if (prefix.empty()) return std::nullopt;
  if (auto problem = EncodingProblem(prefix, codePage)) return problem;
  if (prefix.front() == '/') return "is an absolute path; the folder must lie inside the output folder";
  for (const char c : prefix) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' || c == '?' || c == '*') {
      const std::string shown = u < 0x20 ? "a control character" : std::string("\"") + c + "\"";
      return "holds " + shown + ", which a folder name cannot hold";
    }
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t slash = prefix.find('/', start);
    const std::string_view part = prefix.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty()) return "has an empty folder name (a leading, trailing or doubled \"/\")";
    if (part == "." || part == "..") return "has the folder name \"" + std::string(part) + "\", which leaves the output folder";
    if (part.back() == ' ' || part.back() == '.') return "has a folder name that ends in a blank or a dot";
    if (slash == std::string_view::npos) return std::nullopt;
    start = slash + 1;
  }
}

}  // namespace quor
