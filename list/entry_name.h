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

// An entry name as stored in an index, as UTF-8 text to show. Our own indexes hold UTF-8 and
// come back unchanged; names that are not UTF-8 come from the Windows units' tooling, which
// writes the Cyrillic ANSI code page (Windows-1251), and are read in it.
std::string EntryNameForDisplay(std::string_view stored);

}  // namespace quor
