// Entry names: a source file's path relative to the output folder, as the list shows it and
// 05.CMP stores it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/text/code_page.h"
#include "list/source_fault.h"

namespace quor {

// The entry name of the source file at `path`: its file name upper-cased, behind
// `folderPrefix` + "/" when a prefix is given, or else behind "IDX/" for ".IDX" files and
// "BMP/" for ".BMP" files (extensions compared in upper case). Like every name here it is
// UTF-8; the index holds it in its code page.
std::string MakeEntryName(std::string_view path, std::string_view folderPrefix = {});

// Why the file at `path` cannot be an entry of an index that holds its names in `codePage`,
// or nullopt when it can: the path holds a control character (see control_characters.h), or
// its file name holds a "\" or a ":" (a folder or drive to the units), a byte that is not
// UTF-8 or a character the code page lacks. The problem names `path` as given.
std::optional<SourceProblem> FileNameFault(std::string_view path, CodePage codePage);

}  // namespace quor
