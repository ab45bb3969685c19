// What the command line prints: errors as "quor: FILE: reason", warnings, and the pieces of
// the tables and JSON documents the commands print about entries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/folder_repair.h"

namespace quor {
class Error;
}

namespace quor::cli {

void PrintError(const std::string& file, const std::string& reason);
void PrintError(const std::string& message);  // already "FILE: reason"
void PrintError(const Error& error);
void PrintWarning(const std::string& file, const std::string& reason);
// For a path named on the command line that must be there: says what is wrong with it in the
// wording every command shares ("quor: PATH: no such file or folder", "... not a folder")
// and gives true, or gives false when it is fit.
enum class PathArgument { kFileOrFolder, kFolder };
bool RefusePathArgument(const std::string& path, PathArgument kind);
// For a folder to read back, once an interrupted run in it is tidied up (which may bring its
// 05.CMP back): "quor: PATH: not an output folder (no 05.CMP)" and true when it has none. A
// folder that cannot be read at all is left to the reading, which says why.
bool RefuseFolderWithoutIndex(const std::string& path);

// `text` as a JSON string, quotes included. Bytes that are not UTF-8 (a file name of another
// encoding) become U+FFFD, so that the document stays valid JSON.
std::string JsonString(const std::string& text);
// A JSON number, or null when there is none.
std::string JsonNumber(std::optional<std::uint64_t> value);

// The name of a type code as the tables show it: "1.0", "2.0", "2.X", "2.X IDX", "stored"...
std::string TypeName(std::uint16_t code);

// One line of the entry tables of "compress -v" and "list", the header included: type, chunks,
// source bytes, data-file bytes, their ratio, entry name. Absent numbers show as "-".
struct EntryRow {
  std::string type;
  std::optional<std::uint64_t> chunks;
  std::optional<std::uint64_t> sourceLength;
  std::optional<std::uint64_t> dataLength;
  std::string name;
};
void PrintEntryTableHeader();
void PrintEntryRow(const EntryRow& row);

// What was done about an interrupted run in a folder, in the command line's words.
std::string FolderRepairWords(const FolderRepair& repair);
// For the commands that read a folder: tidies up after a run that died in it, and says so.
void ReportRecovery(const std::filesystem::path& folder);

}  // namespace quor::cli
