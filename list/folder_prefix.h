// The folder prefix typed for "Add File(s) in Folder": the entries' folder in the output folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/text/code_page.h"

namespace quor {

// The prefix as the list uses it: ASCII letters a to z upper-cased (other characters, letters
// of other scripts included, stay as typed) and every "\" turned into "/".
std::string NormalizeFolderPrefix(std::string_view typed);

// What makes a prefix unusable. A prefix must stay inside the output folder, be made of names
// a folder can have, and be written in the code page of the index's names.
enum class PrefixFault {
  kNotInCodePage,        // a character the code page lacks
  kAbsolute,             // begins with "/"
  kControlCharacter,     // a byte below 0x20, or 0x7F
  kForbiddenCharacter,   // < > : " | ? *  ("|" also ends the entry name in the list's text)
  kEmptyFolderName,      // a leading, trailing or doubled "/"
  kLeavesOutputFolder,   // a "." or ".." folder name
  kEndsInBlankOrDot,     // a folder name ending in a blank or a dot
};

struct FolderPrefixFault {
  PrefixFault kind;
  // The forbidden character, or the folder name at fault (".", "..", or the one ending in a
  // blank or a dot); empty for the other kinds.
  std::string detail;
  // kNotInCodePage: the character the code page lacks, or the byte that is not UTF-8, and the
  // code page.
  EncodingFault encoding;
  CodePage codePage = kDefaultCodePage;
};

// The first fault of a normalized prefix for an index that holds its names in `codePage`, or
// nullopt when it can be used (an empty prefix means none and is always usable).
std::optional<FolderPrefixFault> FindFolderPrefixFault(std::string_view prefix, CodePage codePage = kDefaultCodePage);

}  // namespace quor
