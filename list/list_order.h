// The order of the file list, which is also the order of the entries in 05.CMP.
#pragma once

#include <string>
#include <string_view>

#include "list/collation.h"

namespace quor {

// Between an entry name and the source path in the text of a new-file node.
inline constexpr std::string_view kNodeSeparator = "     |->  ";

// The text the list shows for a new file: entry name, separator, source path as given.
std::string NewFileNodeText(std::string_view entryName, std::string_view sourcePath);

// The entry name at the start of a node text: the text up to the first "|" without trailing
// blanks, or the whole text when it has no "|" (a carried-over node).
std::string_view EntryNameOfNodeText(std::string_view text);

// Compares two node texts as the list sorts them: entry names without "/" (entries in the top
// level of the output folder) come first; within each group `collation`'s order applies to the
// texts without their hyphens, apostrophes, dashes and soft hyphens, and with "ß" read as "ss"
// (symbols before digits, digits before letters, letters regardless of case first, then lower
// case before upper case), as the Windows word sort orders them; then the hyphens, apostrophes,
// dashes and soft hyphens; then the bytes. Gives -1, 0 or +1.
int CompareNodeTexts(const Collation& collation, std::string_view a, std::string_view b);

}  // namespace quor
