// Entry names: a source file's path relative to the output folder, as the list shows it and
// 05.CMP stores it.
#pragma once

#include <string>
#include <string_view>

namespace quor {

// The entry name of the source file at `path`: its file name upper-cased, behind
// `folderPrefix` + "/" when a prefix is given, or else behind "IDX/" for ".IDX" files and
// "BMP/" for ".BMP" files (extensions compared in upper case).
std::string MakeEntryName(std::string_view path, std::string_view folderPrefix = {});

}  // namespace quor
