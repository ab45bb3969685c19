// What the command line prints.
#include "cli/report.h"

#include <cstdio>
#include <system_error>

#include "engine/error.h"
#include "engine/format/cmp_format.h"
#include "engine/storage/folder_lock.h"
#include "engine/text/path_text.h"
#include "engine/text/utf8.h"
#include "list/control_characters.h"

namespace quor::cli {

namespace {

// Puts results and faults into the command line's shared wording: complaints go to stderr, table
// rows to stdout, and JSON pieces come back as strings for the caller to print. Names and reasons
// bound for the terminal pass through EscapeControlCharacters, while JsonString does its own
// escaping. The two Refuse functions print their complaint themselves and give true, so the caller
// just stops. ReportRecovery has to run before RefuseFolderWithoutIndex, since a repair can put
// the index back. An absent number stays distinct from zero: a dash in tables, null in JSON.
std::string NumberOrDash(std::optional<std::uint64_t> value) { return value ? std::to_string(*value) : "-"; }

}  // namespace

// Names in messages come from the user, the disk and the indexes read; none of their bytes
// may move the terminal's cursor or start an escape sequence.
void PrintError(const std::string& file, const std::string& reason) {
  std::fprintf(stderr, "quor: %s: %s\n", EscapeControlCharacters(file).c_str(), EscapeControlCharacters(reason).c_str());
}

void PrintError(const std::string& message) {
  std::fprintf(stderr, "quor: %s\n", EscapeControlCharacters(message).c_str());
}

void PrintError(const Error& error) { PrintError(std::string(error.what())); }

void PrintWarning(const std::string& file, const std::string& reason) {
  std::fprintf(stderr, "quor: warning: %s: %s\n", EscapeControlCharacters(file).c_str(),
               EscapeControlCharacters(reason).c_str());
}

bool RefusePathArgument(const std::string& path, PathArgument kind) {
  std::error_code ec;
  // Follows links, so a link whose target is gone counts as not found. The error code keeps a
  // failed query from throwing.
  const std::filesystem::file_status status = std::filesystem::status(PathFromText(path), ec);
  if (status.type() == std::filesystem::file_type::not_found) {
    PrintError(path, "no such file or folder");
    return true;
  }
  // exists(status) is false when the query itself failed, so a path that could not be examined is
  // not called "not a folder"; it passes as fit and is left to the caller's own access.
  if (kind == PathArgument::kFolder && std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
    PrintError(path, "not a folder");
    return true;
  }
  return false;
}

bool RefuseFolderWithoutIndex(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path index = PathFromText(path.empty() ? "." : path) / kIndexFileName;
  // Does not follow a link: a 05.CMP that is a dangling link counts as present. A query that fails
  // for another reason than absence gives a different type too, and so false.
  if (std::filesystem::symlink_status(index, ec).type() != std::filesystem::file_type::not_found) return false;
  PrintError(path, "not an output folder (no " + std::string(kIndexFileName) + ")");
  return true;
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size();) {
    char32_t character = 0;
    const std::size_t length = DecodeUtf8(text, i, character);
    // Length 0 marks bytes that do not decode. Just one byte is skipped, so decoding picks up
    // again at the very next one: "a", 0xFF, "b" gives "a", U+FFFD, "b".
    if (length == 0) {
      AppendUtf8(0xFFFD, out);
      ++i;
      continue;
    }
    if (character == '"' || character == '\\') {
      out += '\\';
      out += static_cast<char>(character);
    } else if (character < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(character));
      out += escaped;
    } else {
      out.append(text, i, length);
    }
    i += length;
  }
  return out + "\"";
}

std::string JsonNumber(std::optional<std::uint64_t> value) { return value ? std::to_string(*value) : "null"; }

std::string TypeName(std::uint16_t code) {
  switch (code) {
    case kTypeStored: return "stored";
    case kType1: return "1.0";
    case kType2: return "2.0";
    case kType2X: return "2.X";
    case kType2XBmp: return "2.X BMP";
    case kType2XIdx: return "2.X IDX";
    default: return "unknown";
  }
}

void PrintEntryTableHeader() {
  std::printf("%-8s %8s %12s %12s %7s  %s\n", "TYPE", "CHUNKS", "BYTES", "PACKED", "RATIO", "ENTRY");
}

void PrintEntryRow(const EntryRow& row) {
  std::string ratio = "-";
  // The share of the source that the packed data takes: 250 bytes from 1000 show as 25.0%. An
  // empty source has no ratio, and the test also keeps the division from a zero.
  if (row.sourceLength && row.dataLength && *row.sourceLength > 0) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f%%",
                  100.0 * static_cast<double>(*row.dataLength) / static_cast<double>(*row.sourceLength));
    ratio = text;
  }
  // The widths must match those of PrintEntryTableHeader. The name stands last and unpadded, so a
  // long one shifts no other column.
  std::printf("%-8s %8s %12s %12s %7s  %s\n", row.type.c_str(), NumberOrDash(row.chunks).c_str(),
              NumberOrDash(row.sourceLength).c_str(), NumberOrDash(row.dataLength).c_str(), ratio.c_str(),
              EscapeControlCharacters(row.name).c_str());
}

std::string FolderRepairWords(const FolderRepair& repair) {
  switch (repair.kind) {
    case FolderRepairKind::kCommitFinished:
      return "finished a commit that was interrupted: the new " + PathText(repair.index) + " and its data files are in place";
    case FolderRepairKind::kCommitUndone:
      return "undid a commit that was interrupted: the old " + PathText(repair.index) + " and its data files are as they were";
    case FolderRepairKind::kUnfinishedFilesRemoved:
      return "removed " + std::to_string(repair.count) + " unfinished file(s) of a run that was interrupted";
    // Leaves the switch for the sentence below, the one that carries the reason.
    case FolderRepairKind::kRepairFailed:
      break;
  }
  return "could not tidy up after an interrupted run: " + repair.reason;
}

void ReportRecovery(const std::filesystem::path& folder) {
  const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
  // Successful repairs go to stderr as well, which keeps them out of a table or JSON document on
  // stdout.
  for (const FolderRepair& repair : RecoverFolderIfIdle(where)) PrintError(PathText(where), FolderRepairWords(repair));
}

}  // namespace quor::cli
