// The folder prefix typed for "Add File(s) in Folder": the entries' folder in the output folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/code_page.h"

namespace quor {

// The prefix as the list uses it: ASCII letters a to z upper-cased (other characters, letters
// of other scripts included, stay as typed) and every "\" turned into "/".
std::string NormalizeFolderPrefix(std::string_view typed);

// Why a normalized prefix cannot be used, or nullopt when it can (an empty prefix means none).
// A prefix must stay inside the output folder and be made of names a folder can have: no
// absolute path, no "." or ".." part, no empty part (leading, trailing or doubled "/"), no
// "|" (it ends the entry name in the list's text), no characters such as < > : " ? * or
// control characters, no part ending in a blank or a dot, and no character that `codePage`,
// the code page of the index's names, lacks.
std::optional<std::string> FolderPrefixProblem(std::string_view prefix, CodePage codePage = kDefaultCodePage);

}  // namespace quor
